/*
 * Tests how command arguments are resolved from the screen and the session: bracket substitution
 * per mode, "value:label" parameter sequences, the extra-value slots written by putextra and read
 * by getextra, the record key built by setkey, condition checks and keyword lookup in Params. The
 * fixture grid holds a value, an empty cell, the not-applicable mark and two numeric cells, plus
 * one extra value %X in slot 0. Tests drive commands through the fixture's run and check cells,
 * session.ExtraData, stored rows and what the fake screen showed.
 */
#include "core/commands/commandfixture.h"
#include "core/commands/conditions.h"
#include "core/commands/extradata.h"
#include "core/commands/substitution.h"

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::CommandFixture;

namespace {

// A screen with a value, an empty cell, the not-applicable mark and two numeric cells, and one
// extra value.
class References : public CommandFixture
{
protected:
    References()
    {
        put(0, 0, u"M"_s, u"@A"_s, u"2"_s);
        put(0, 1, u"M"_s, u"@E"_s);
        put(0, 2, u"N"_s, u"@NA"_s, u"\uFF0D"_s);
        put(1, 0, u"N"_s, u"@NEG"_s, u"-.5"_s);
        put(1, 1, u"N"_s, u"@THOUSAND"_s, u"1,234"_s);
        put(1, 2, u"M"_s, u"@LOT"_s, u"123"_s);
        // Takes slot 0, so the first putextra name in a test lands in slot 1.
        SetExtraData(session, u"%X"_s, u"7"_s, u"N"_s);
    }
};

struct SubstitutionCase {
    QString templ;
    QString mode;
    QString expected;
};

TEST_F(References, BracketSubstitutionByMode)
{
    // In calc mode empty and not-applicable values become 0, "-.5" becomes -0.5 and the thousands
    // comma is dropped; in str mode an empty cell empties the whole result while a missing extra
    // name becomes 0; "if" and an empty mode drop empty values; brackets around text naming no
    // cell are removed; in "if" mode a quoted "[@A]" is replaced but a bare @A is not.
    const SubstitutionCase cases[] = {
        {u"[@A]+[@A]"_s, u"calc"_s, u"2+2"_s},
        {u"[@E]*2"_s, u"calc"_s, u"0*2"_s},
        {u"[@E]*2"_s, u"str"_s, QString()},
        {u"[@E]*2"_s, u"if"_s, u"*2"_s},
        {u"[@E]*2"_s, QString(), u"*2"_s},
        {u"[@NA]+1"_s, u"calc"_s, u"0+1"_s},
        {u"[@NA]+1"_s, u"str"_s, u"\uFF0D+1"_s},
        {u"[%missing]+[%X]"_s, u"str"_s, u"0+7"_s},
        {u"[abc]-[5]"_s, u"calc"_s, u"abc-5"_s},
        {uR"~("[@A]" and "x" @A)~"_s, u"if"_s, uR"~("2" and "x" @A)~"_s},
        {u"[@NEG]|[@THOUSAND]"_s, u"calc"_s, u"-0.5|1234"_s},
        {u"[@nosuch]"_s, u"calc"_s, u"0"_s},
        {u"[@A] [@LOT]"_s, u"str"_s, u"2 123"_s},
    };
    for (const SubstitutionCase &c : cases) {
        EXPECT_EQ(ReplaceDataByAddress(model, -1, c.templ, 0, c.mode, QString()), c.expected)
            << c.templ.toStdString() << " mode " << c.mode.toStdString();
    }
}

TEST_F(References, ParameterSequence)
{
    // Items are separated by commas and end at a blank, so "@LOT @A:two" yields "123:" and
    // "2:two"; quotes keep the blank in "Lot No"; references resolve with or without brackets.
    const std::pair<QString, QString> cases[] = {
        {u"[@LOT]:LotNo,[%missing]:Line"_s, u"123:LotNo,:Line"_s},
        {u"@LOT:LotNo, %X:Count"_s, u"123:LotNo,7:Count"_s},
        {u"@LOT @A:two"_s, u"123:,2:two"_s}, // a blank ends an item
        {u"literal:a:dropped,:skipped,@E"_s, u"literal:a,:"_s},
        {uR"~("@LOT:Lot No")~"_s, u"123:Lot No"_s},
        {QString(), QString()},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(ReplaceDataByParamSequence(model, input, u':'), expected) << input.toStdString();
}

// putextra reuses a name's slot, a literal clears its CellType, a cell source copies its
// normalised value and type (1234, N), and unknown sources give an empty value.
TEST_F(References, ExtraValuesKeepOneSlotPerNameAndDropThe258th)
{
    run(uR"~(putextra("%P","@LOT");putextra("%P","second");putextra("%Q","%P"))~"_s);
    EXPECT_EQ(SearchExtraData(session, u"%P"_s), 1); // %X holds slot 0
    EXPECT_EQ(session.ExtraData[1].Value, u"second"_s);
    EXPECT_EQ(session.ExtraData[1].CellType, QString());
    EXPECT_EQ(session.ExtraData[2].Id, u"%Q"_s);
    EXPECT_EQ(session.ExtraData[2].Value, u"second"_s);

    run(uR"~(putextra("%C","@THOUSAND");putextra("%G","@nosuch");putextra("%H","%nosuch"))~"_s);
    EXPECT_EQ(session.ExtraData[3].Value, u"1234"_s);
    EXPECT_EQ(session.ExtraData[3].CellType, u"N"_s);
    EXPECT_EQ(session.ExtraData[4].Value, QString());
    EXPECT_EQ(session.ExtraData[5].Value, QString());

    // Filling slots 6 to MAX_EXTRA_DATA leaves none free; the last Id, "%n256", makes that 257
    // slots, so a new name is dropped while an existing one is still updated.
    for (int i = 6; i <= MAX_EXTRA_DATA; ++i)
        SetExtraData(session, u"%n"_s + QString::number(i), QString::number(i), QString());
    run(uR"~(putextra("%lost","x");putextra("%P","kept"))~"_s);
    EXPECT_EQ(SearchExtraData(session, u"%lost"_s), -1);
    EXPECT_EQ(extraValue(session, u"%P"_s), u"kept"_s);
    EXPECT_EQ(session.ExtraData[MAX_EXTRA_DATA].Id, u"%n256"_s);
}

// "hide" puts the value in Data only, without showing or storing; "show" also sets DataFormatted,
// shows the cell and stores a row under the key; a % target copies into an extra slot, and an
// unknown source leaves the target cell alone.
TEST_F(References, GetExtraShowsAndStoresOnlyWithShow)
{
    put(2, 0, u"M"_s, u"@K"_s, u"k1"_s);
    run(uR"~(setkey("@K");putextra("%V","hello"))~"_s);

    run(uR"~(getextra("%V","@E","hide"))~"_s);
    EXPECT_EQ(cellAt(u"@E"_s).Data, u"hello"_s);
    EXPECT_EQ(cellAt(u"@E"_s).DataFormatted, QString());
    EXPECT_TRUE(port.shown.empty());
    EXPECT_TRUE(storedRows(u"k1"_s).isEmpty());

    run(uR"~(getextra("%V","@A","show");getextra("%V","%W","");getextra("%none","@LOT","show"))~"_s);
    EXPECT_EQ(cellAt(u"@A"_s).DataFormatted, u"hello"_s);
    EXPECT_EQ(port.shown, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(storedRows(u"k1"_s), QStringList{u"@A=hello|hello|"_s});
    EXPECT_EQ(extraValue(session, u"%W"_s), u"hello"_s);
    EXPECT_EQ(cellAt(u"@LOT"_s).Data, u"123"_s);
}

// While @K2 is empty the key is incomplete: askKeyValue is empty and nothing is stored under any
// partial value; once filled, the key values join with ';' into "L7;B".
TEST_F(References, SetKeyMakesTheRecordKeyAndAnIncompleteKeyStoresNothing)
{
    put(2, 0, u"M"_s, u"@K1"_s, u"L7"_s);
    put(2, 1, u"M"_s, u"@K2"_s);
    run(uR"~(setkey("@K1,@K2");settext("@A","v1"))~"_s);
    EXPECT_EQ(session.Key[0], u"@K1"_s);
    EXPECT_EQ(session.Key[1], u"@K2"_s);
    EXPECT_EQ(model.askKeyValue(), QString());
    EXPECT_EQ(cellAt(u"@A"_s).Data, u"v1"_s);
    EXPECT_TRUE(storedRows(u"L7;"_s).isEmpty());
    EXPECT_TRUE(storedRows(u"L7"_s).isEmpty());

    run(uR"~(settext("@K2","B");settext("@A","v2"))~"_s);
    EXPECT_EQ(model.askKeyValue(), u"L7;B"_s);
    EXPECT_EQ(storedRows(u"L7;B"_s), (QStringList{u"@A=v2|v2|"_s, u"@K2=B|B|"_s}));

    run(uR"~(setkey("@LOT"))~"_s); // a new key replaces the whole list
    EXPECT_EQ(model.askKeyValue(), u"123"_s);
    EXPECT_TRUE(session.Key[1].isEmpty());
}

TEST_F(References, ConditionsListEveryUnmetItem)
{
    struct Case {
        QString mode;
        QString items;
        bool unmet;
        QString message;
    };
    const Case cases[] = {
        {u"I"_s, u"@E,%empty"_s, true, u"desc @E\r\n%empty\r\n"_s},
        {u"I"_s, u"@A,%X,other"_s, false, QString()},
        {u"I"_s, u"@nosuch"_s, true, u"@nosuch\r\n"_s},
        {u"C"_s, u"@A,@E,%X"_s, true, u"desc @A\r\n%X\r\n"_s},
        {u"C"_s, u"@E"_s, false, QString()},
        {u"I"_s, QString(), false, u"left alone"_s},
    };
    for (const Case &c : cases) {
        model.state().MESSAGE_CONDITION = u"left alone"_s;
        EXPECT_EQ(checkCondition(model, c.mode, c.items), c.unmet) << c.items.toStdString();
        EXPECT_EQ(model.state().MESSAGE_CONDITION, c.message) << c.items.toStdString();
    }
}

// The part may be set off by ';' or a blank and may be quoted; the keyword must start the part, so
// "xbutton:" does not match.
TEST(ParamKeyword, FindsThePartThatBeginsWithTheKeyword)
{
    const QString keyword = u"button:"_s;
    EXPECT_EQ(getCommandFromParam(keyword, 0, uR"~(mode:1;"button:OK,NG";x)~"_s), u"OK,NG"_s);
    EXPECT_EQ(getCommandFromParam(keyword, 0, u"mode:1 button:A,B"_s), u"A,B"_s);
    EXPECT_EQ(getCommandFromParam(keyword, 0, u"xbutton:1;mode:2"_s), QString());
}

} // namespace
