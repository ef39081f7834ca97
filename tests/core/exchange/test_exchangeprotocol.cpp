// The wire format of the server exchange: the form encoding, the answer framing and the cutting
// of list answers into values.
#include "core/exchange/formencoding.h"
#include "core/exchange/serveranswer.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

TEST(FormEncoding, KeepsOnlyLettersDigitsAndFourMarksAndWritesUpperCaseHex)
{
    const struct {
        QString text;
        QByteArray encoded;
    } cases[] = {
        {u"AZaz09*-._"_s, "AZaz09*-._"},
        {u"a b"_s, "a+b"},
        {u"\x02@A1:code\x03"_s, "%02%40A1%3Acode%03"},
        {u"~!'()/+,&="_s, "%7E%21%27%28%29%2F%2B%2C%26%3D"}, // Qt's encoders keep some of these
        {u"1:2%3"_s, "1%3A2%253"},
        {u"部品"_s, "%E9%83%A8%E5%93%81"},
        {u"\u00ff\n"_s, "%C3%BF%0A"},
        {QString(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(encodeFormField(c.text), c.encoded);
    }
    EXPECT_EQ(keyValueBody(u"k 1"_s, u"v&w"_s), QByteArray("Key=k+1&Value=v%26w"));
}

TEST(AnswerFraming, TakesThePayloadBetweenTheFirstMarksAndNamesEveryFailure)
{
    const struct {
        QString answer;
        int code;
        QString payload;
    } cases[] = {
        {QString(), EXCHANGE_EMPTY_ANSWER, QString()},
        {u"<html>error</html>"_s, EXCHANGE_BROKEN_ANSWER, QString()},
        {u"\x02only a start"_s, EXCHANGE_BROKEN_ANSWER, QString()},
        {u"only an end\x03"_s, EXCHANGE_BROKEN_ANSWER, QString()},
        {u"\x02"
         "E\x03"_s,
         EXCHANGE_BROKEN_ANSWER, u"E"_s},
        {u"\x02"
         "F\x03"_s,
         EXCHANGE_SERVER_FAILED, u"F"_s},
        {u"notice\x02"
         "C\x03\x02"
         "F\x03 trailer"_s,
         0, u"C"_s},
        {u"\x03x\x02y"_s, 0, QString()}, // the end mark first: an empty payload
        {u"\x02\x03"_s, 0, QString()},
        {u"\x02"
         "Ex\x03"_s,
         0, u"Ex"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        const FramedAnswer framed = framedPayload(c.answer);
        EXPECT_EQ(framed.code, c.code);
        EXPECT_EQ(framed.payload, c.payload);
    }
}

TEST(ListAnswer, TakesTheSecondFieldOfEachRecordForEveryRequestedPair)
{
    const struct {
        QString payload;
        int count;
        QStringList values;
    } cases[] = {
        {u"N"_s, 2, {QString(), QString()}},
        {QString(), 1, {QString()}},
        {u"code\tP-100\bname\tBolt"_s, 2, {u"P-100"_s, u"Bolt"_s}},
        {u"code~P-100|name~Bolt"_s, 3, {u"P-100"_s, u"Bolt"_s, QString()}}, // two for three
        {u"a\t1\textra|b"_s, 2, {u"1"_s, QString()}},          // further fields ignored; no second
        {u"a\t1\bb\t2|c\t3"_s, 3, {u"1"_s, u"2"_s, u"3"_s}},   // both record marks in one answer
        {u"name\tTokyo Office"_s, 1, {u"Tokyo"_s}},            // a blank ends the field
        {u"name\t\"Tokyo Office\""_s, 1, {u"Tokyo Office"_s}}, // unless the script quotes it
        {u"a\t1|b\t2"_s, 1, {u"1"_s}},
        {u"a\t1"_s, 0, {}},
        {u"a\t1||c\t3"_s, 3, {u"1"_s, QString(), u"3"_s}}, // an empty record keeps its place
        {u"a\t1\b\bc\t3"_s, 3, {u"1"_s, QString(), u"3"_s}},
        // Separators inside a quoted field, or a quoted record, are text.
        {u"part_name\t\"A|B\"|material\tsteel|qty\t5"_s, 3, {u"A|B"_s, u"steel"_s, u"5"_s}},
        {u"\"n\t\"\"x\by\"\"\"\b\"m\t\"\"p\tq~r\"\"\"\bq\t5"_s,
         3,
         {u"x\by"_s, u"p\tq~r"_s, u"5"_s}},
        {u"n\t\"l1\nl2 \"\"hi\"\"\"\bm\t2"_s, 2, {u"l1\nl2 \"hi\""_s, u"2"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        EXPECT_EQ(listAnswerValues(c.payload, c.count), c.values);
    }
}
