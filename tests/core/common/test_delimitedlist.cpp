/*
 * Tests splitDelimited, the quote-aware list splitter, against a table of texts, and splitPlain,
 * which cuts at every delimiter. In the quote-aware split, quotes group text and a doubled quote
 * inside them is one quote, while an unquoted blank ends an item. A trailing delimiter adds one
 * empty item unless only blanks follow it or the delimiter is TAB. An optional second delimiter
 * cuts exactly as the first does.
 */
#include "core/common/delimitedlist.h"

#include <gtest/gtest.h>

using velmora::splitDelimited;
using namespace Qt::StringLiterals;

namespace {

// One table row; the name labels a failure and also selects the NUL case for special building.
struct Case {
    const char16_t *name;
    const char16_t *text;
    char16_t delimiter;
    QStringList expected;
};

// Reads a NUL-terminated UTF-16 literal, which is why text with an embedded NUL has to be built
// another way.
QString t(const char16_t *s)
{
    return QString::fromUtf16(s);
}

TEST(DelimitedList, FollowsTheListRule)
{
    // With TAB as the delimiter the cases show TAB also acting as a blank, so empty unquoted
    // fields vanish and only quoted empty fields survive.
    const Case cases[] = {
        {u"plain items", u"a,b,c", u',', {u"a"_s, u"b"_s, u"c"_s}},
        {u"empty text", u"", u',', {}},
        {u"blanks only", u"  \t ", u',', {}},
        {u"quoted item keeps comma and blank", u"\"a, b\",c", u',', {u"a, b"_s, u"c"_s}},
        {u"doubled quote is one quote", u"\"say \"\"hi\"\"\",x", u',', {u"say \"hi\""_s, u"x"_s}},
        {u"blank ends an unquoted item", u"one two,three", u',', {u"one"_s, u"two"_s, u"three"_s}},
        {u"blanks around delimiters skipped", u"  a ,  b  ", u',', {u"a"_s, u"b"_s}},
        {u"empty item between delimiters", u"a,,b", u',', {u"a"_s, u""_s, u"b"_s}},
        {u"leading delimiter gives empty item", u",a", u',', {u""_s, u"a"_s}},
        {u"trailing delimiter adds one empty item", u"a,b,", u',', {u"a"_s, u"b"_s, u""_s}},
        {u"trailing delimiter and blank", u"a, ", u',', {u"a"_s}},
        {u"quoted empty item", u"\"\",a", u',', {u""_s, u"a"_s}},
        {u"unclosed quote takes the rest", u"\"abc,def", u',', {u"abc,def"_s}},
        {u"text after closing quote starts a new item",
         u"\"ab\"cd,e",
         u',',
         {u"ab"_s, u"cd"_s, u"e"_s}},
        {u"other delimiter", u"a:b:\"c:d\"", u':', {u"a"_s, u"b"_s, u"c:d"_s}},
        {u"pipe delimiter", u"x|y", u'|', {u"x"_s, u"y"_s}},
        {u"NUL ends the text", u"a,b\0,c", u',', {u"a"_s, u"b"_s}},
        // Header lines: TAB-separated quoted fields.
        {u"tab: empty unquoted field disappears", u"\"a\"\t\t\"c\"", u'\t', {u"a"_s, u"c"_s}},
        {u"tab: quoted empty field survives",
         u"\"a\"\t\"\"\t\"c\"",
         u'\t',
         {u"a"_s, u""_s, u"c"_s}},
        {u"tab: quoted words stay one field",
         u"\"two words\"\t\"x\"",
         u'\t',
         {u"two words"_s, u"x"_s}},
        {u"tab: unquoted words become two fields",
         u"two words\tx",
         u'\t',
         {u"two"_s, u"words"_s, u"x"_s}},
        {u"tab: trailing tab adds nothing", u"\"a\"\t", u'\t', {u"a"_s}},
    };
    for (const Case &c : cases) {
        // QString::fromUtf16 stops at NUL; build the NUL case by hand.
        QString text = t(c.text);
        if (QStringView(c.name) == u"NUL ends the text")
            text = QStringLiteral("a,b") + QChar(u'\0') + QStringLiteral(",c");
        EXPECT_EQ(splitDelimited(text, QChar(c.delimiter)), c.expected) << t(c.name).toStdString();
    }
}

// Server answers separate fields by "~" or TAB: the TAB cuts exactly where a "~" would, though
// it is a control character, and is text inside quotes.
TEST(DelimitedList, ASecondDelimiterCutsAsTheFirstOutsideQuotes)
{
    const struct {
        QString text;
        QStringList items;
    } cases[] = {
        {u"a\tb~c"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {u"a\t\tb"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"\ta"_s, {u""_s, u"a"_s}},
        {u"a\t"_s, {u"a"_s, u""_s}},
        {u" a \t b "_s, {u"a"_s, u"b"_s}},
        {u"\"a\tb~c\"\tx y"_s, {u"a\tb~c"_s, u"x"_s, u"y"_s}},
    };
    // Here TAB is a second delimiter rather than a blank, so "a\t\tb" keeps the empty item between
    // the two tabs.
    for (const auto &c : cases)
        EXPECT_EQ(splitDelimited(c.text, u'~', u'\t'), c.items) << c.text.toStdString();
}

TEST(DelimitedList, PlainSplitKnowsNoQuotes)
{
    // Quotes and blanks stay in the items, and the two trailing delimiters give two empty items,
    // where splitDelimited would give one.
    EXPECT_EQ(velmora::splitPlain(QStringLiteral("\"a,b\", c,,"), u','),
              (QStringList{u"\"a"_s, u"b\""_s, u" c"_s, u""_s, u""_s}));
}

} // namespace
