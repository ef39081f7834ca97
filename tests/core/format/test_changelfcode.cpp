/*
 * Checks that ChangeLFCode turns each line feed into a backslash-n marker, while carriage returns,
 * text without breaks and markers already written stay as they are.
 */
#include "core/format/changelfcode.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ChangeLFCode, TurnsEveryLineFeedIntoTheMarker)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {u"one line"_s, u"one line"_s},
        {u"a\nb"_s, u"a\\nb"_s},
        {u"\n\nend\n"_s, u"\\n\\nend\\n"_s},
        {u"crlf\r\nkeeps cr"_s, u"crlf\r\\nkeeps cr"_s},
        {u"already \\n marked"_s, u"already \\n marked"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(velmora::ChangeLFCode(c.text), c.expected) << c.text.toStdString();
}

} // namespace
