/*
 * Tests the calculation commands calc, sum, average, str and docalc through CalcFixture, which
 * runs lines with the standard command table. CalcFixture keeps a key cell @KEY holding "k", so
 * stored values can be read back from vmData under key k. Results are read from cells, from extra
 * values with extraValue, and from the fake screen's messages and messageTitles. The cases cover
 * evaluation by SQLite, the shown error texts, negative values, storage by the target's first
 * character, groups matched by substring, str templates, and docalc re-running the calculations
 * held in cell scripts.
 */
#include "core/commands/calccommands.h"
#include "core/commands/calcfixture.h"
#include "core/commands/extradata.h"

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::CalcFixture;

namespace {

// A calculation error message ends with this sentence; the engine's own message comes before it.
const QString kCalcFailed = u"計算に失敗しました。再度実行して下さい。"_s;

struct FormulaCase {
    QString formula;
    QString expected;
};

// Results are SQLite's own, whatever the cells hold.
TEST_F(CalcFixture, LocalEngineGivesSqliteResults)
{
    put(1, 0, u"N"_s, u"@A"_s, u"3"_s);
    put(1, 1, u"N"_s, u"@E"_s);
    put(1, 2, u"N"_s, u"@NA"_s, u"\uFF0D"_s);
    // Cells and extra values read as numbers. ([@A]+4)/2 is 7/2, an integer division giving 3. @E
    // is empty and @NA holds a full-width minus, and these and the unknown %missing all count as
    // 0, so the fifth case is 0.
    const FormulaCase cases[] = {
        {u"([@A]+4)/2"_s, u"3"_s}, // integers divide as integers
        {u"([@A]+4.0)/2"_s, u"3.5"_s},
        {u"[@A]/0"_s, QString()}, // NULL: empty, no message
        {u"1.0/3"_s, u"0.333333333333333"_s},
        {u"[@E]*2+[@NA]+[%missing]"_s, u"0"_s},
        {u"sqrt(16)"_s, u"4.0"_s},
        {u"cbrt(27)"_s, u"3.0"_s},
        {u"sinh(0)+cosh(0)+tanh(0)"_s, u"1.0"_s},
        {u"power(2,10)+ln(1)+exp(0)"_s, u"1025.0"_s},
        {u"round(log10(1000)*pi(),2)"_s, u"9.42"_s},
        {u"CASE WHEN [@A]>2 THEN '合格' ELSE '不合格' END"_s, u"合格"_s},
        {u"CAST([@A] AS REAL)"_s, u"3.0"_s},
    };
    for (const FormulaCase &c : cases) {
        // The ~ delimiter lets the formula's quotes pass through untouched into the command line.
        calc(uR"~(calc("%R","%1","F"))~"_s.arg(c.formula));
        EXPECT_EQ(extraValue(session, u"%R"_s), c.expected) << c.formula.toStdString();
    }
    // No case shows a message, not even the division by zero, whose NULL simply leaves %R empty.
    EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'\n').toStdString();
}

TEST_F(CalcFixture, ErrAndDivZeroTextsShowTheirMessageAndEmptyTheTarget)
{
    put(1, 0, u"N"_s, u"@B"_s, u"0"_s);
    put(1, 1, u"N"_s, u"@OUT"_s, u"9"_s);
    const std::pair<QString, QString> cases[] = {
        {u"err"_s, u"計算式に誤りがあります。画面作成データの計算式を確認してください。"_s},
        {u"divZero"_s, u"ゼロで除算しました。画面作成データの計算式を確認してください。"_s},
    };
    for (const auto &[text, sentence] : cases) {
        port.messages.clear();
        // When the formula yields the text err or divZero, the fixed sentence is shown followed by
        // the formula with values put in ([@B] has become 0), and @OUT is emptied.
        calc(uR"~(calc("@OUT","CASE WHEN [@B]=0 THEN '%1' ELSE 1 END","F"))~"_s.arg(text));
        EXPECT_EQ(port.messages,
                  QStringList{sentence + u"\n\nCASE WHEN 0=0 THEN '"_s + text + u"' ELSE 1 END"_s});
        EXPECT_EQ(cellAt(u"@OUT"_s).Data, QString());
    }
}

TEST_F(CalcFixture, EvaluationErrorShowsTheCalcErrorBoxAndTheLineGoesOn)
{
    put(1, 0, u"N"_s, u"@OUT"_s, u"9"_s);
    // The calc fails, but the rest of the line still runs, so putextra sets %after.
    calc(uR"~(calc("@OUT","1+","F");putextra("%after","ran"))~"_s);
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_EQ(port.messageTitles[0], u"計算エラー"_s);
    EXPECT_TRUE(port.messages[0].endsWith(kCalcFailed));
    EXPECT_GT(port.messages[0].size(), kCalcFailed.size()); // the engine's own message first
    EXPECT_EQ(cellAt(u"@OUT"_s).Data, QString());
    // Even a failed calc stores a row for its target, with an empty value, format and parameter.
    EXPECT_EQ(storedRows(u"k"_s), QStringList{u"@OUT=||"_s});
    EXPECT_EQ(extraValue(session, u"%after"_s), u"ran"_s);
    EXPECT_TRUE(port.errors.isEmpty());
}

// SQLite would read "5--3" as 5 followed by a comment: a negative value goes in brackets.
TEST_F(CalcFixture, ANegativeValueAfterAMinusIsSubtracted)
{
    put(1, 0, u"N"_s, u"@A"_s, u"5"_s);
    put(1, 1, u"N"_s, u"@B"_s, u"-3"_s);
    // @B holds -3. Both forms give 8, so the value put in for [@B] cannot run into the minus
    // before it and form "--".
    calc(uR"~(calc("%D","[@A]-[@B]","F");calc("%E","[@A]-([@B])","F"))~"_s);
    EXPECT_TRUE(port.messageTitles.isEmpty());
    EXPECT_EQ(extraValue(session, u"%D"_s), u"8"_s);
    EXPECT_EQ(extraValue(session, u"%E"_s), u"8"_s);
}

TEST_F(CalcFixture, StoresByTheTargetsFirstCharacter)
{
    put(1, 0, u"N"_s, u"@X"_s, u"617.28"_s);
    // put returns the cell, so its Format can be set in place. "#,##0.0" turns 1234.56 into
    // "1,234.6".
    put(1, 1, u"A"_s, u"@PANEL"_s).Format = uR"~("#,##0.0","","R")~"_s;
    put(1, 2, u"M"_s, u"@TEXT"_s).Format = u"#,##0.000"_s;
    // The fifth argument of the second calc is ignored; the line runs without a message.
    calc(uR"~(calc("@PANEL","[@X]*2","F");calc("@TEXT","[@X]","F","","fifth ignored"))~"_s);
    EXPECT_EQ(cellAt(u"@PANEL"_s).DataFormatted, u"1,234.6"_s); // a number by its format
    EXPECT_EQ(cellAt(u"@TEXT"_s).DataFormatted, u"617.280"_s);  // a number whatever its type
    EXPECT_EQ(storedRows(u"k"_s),
              (QStringList{u"@PANEL=1234.56|1,234.6|"_s, u"@TEXT=617.28|617.280|"_s}));

    // Only one message appears, worded for a target that starts with neither @ nor %. The store
    // still holds its 2 rows, so neither target was stored.
    calc(uR"~(calc("@NONE","1","F");calc("X1","1","F"))~"_s);
    EXPECT_EQ(port.messages, QStringList{u"計算結果を保管する値が、@文字で始まるアドレスか%で始まる"
                                         u"変数ではありません。"_s});
    EXPECT_EQ(storedRows(u"k"_s).size(), 2);
}

TEST_F(CalcFixture, PercentTargetServesLaterFormulasAlsoOnAnotherScreen)
{
    put(1, 0, u"N"_s, u"@A"_s, u"21"_s);
    // %W becomes 42 and the next formula reads it, so %V is 43.
    calc(uR"~(calc("%W","[@A]*2","F");calc("%V","[%W]+1","F"))~"_s);
    EXPECT_EQ(extraValue(session, u"%V"_s), u"43"_s);

    // Clearing the grid stands for moving to the next screen. %W is kept in the session, so [%W]/2
    // gives 21.
    model.grid().clear(); // the next screen
    put(0, 0, u"N"_s, u"@OUT"_s);
    calc(uR"~(calc("@OUT","[%W]/2","F"))~"_s);
    EXPECT_EQ(cellAt(u"@OUT"_s).Data, u"21"_s);
}

// Group members by substring: "G12" lies in the groups "G1" and "G", not the other way round.
class Groups : public CalcFixture
{
protected:
    Groups()
    {
        // Membership is by substring. "G1" covers @A to @E and also @F's "xG12", "G12" covers only
        // @F, and "G" covers every member. @D has type M and is not summed.
        put(1, 0, u"N"_s, u"@A"_s, u"4"_s).CheckBoxGroupID = u"G1"_s;
        put(1, 1, u"N"_s, u"@B"_s).CheckBoxGroupID = u"G1"_s;
        put(1, 2, u"T"_s, u"@C"_s, u"6"_s).CheckBoxGroupID = u"G1"_s;
        put(2, 0, u"M"_s, u"@D"_s, u"100"_s).CheckBoxGroupID = u"G1"_s; // not summed
        put(2, 1, u"A"_s, u"@E"_s, u"\uFF0D"_s).CheckBoxGroupID = u"G1"_s;
        put(2, 2, u"N"_s, u"@F"_s, u"50"_s).CheckBoxGroupID = u"xG12"_s;
        put(3, 0, u"N"_s, u"@OUT"_s, u"9"_s);
    }
};

TEST_F(Groups, SumAndAverageFormulas)
{
    struct Case {
        QString group, sum, average;
    };
    // The sum lists every member, empty ones included. The average lists only members holding a
    // number (@A, @C, @F) and divides by their count as a real, so empty @B and @E, with its
    // full-width minus, are left out. "g1" matches nothing, so matching is case-sensitive.
    const Case cases[] = {
        {u"G1"_s, u"[@A]+[@B]+[@C]+[@E]+[@F]"_s, u"([@A]+[@C]+[@F])/3.0"_s},
        {u"G12"_s, u"[@F]"_s, u"([@F])/1.0"_s},
        {u"G"_s, u"[@A]+[@B]+[@C]+[@E]+[@F]"_s, u"([@A]+[@C]+[@F])/3.0"_s},
        {u"g1"_s, QString(), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(getSumElements(model, c.group), c.sum) << c.group.toStdString();
        EXPECT_EQ(getAverageElements(model, c.group), c.average) << c.group.toStdString();
    }
}

TEST_F(Groups, SumCountsEmptyCellsAsZeroAndAverageLeavesThemOut)
{
    put(3, 1, u"N"_s, u"@AVG"_s);
    // The sum is 4+0+6+0+50 = 60, and the average is (4+6+50)/3.0 = 20.0.
    calc(uR"~(sum("@OUT","G1","F");average("@AVG","G1","","F"))~"_s);
    EXPECT_EQ(cellAt(u"@OUT"_s).Data, u"60"_s);
    EXPECT_EQ(cellAt(u"@AVG"_s).Data, u"20.0"_s);
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(Groups, AnAverageOfWholeNumbersIsExact)
{
    put(3, 1, u"N"_s, u"@AVG"_s);
    put(4, 0, u"N"_s, u"@W1"_s, u"3"_s).CheckBoxGroupID = u"W"_s;
    put(4, 1, u"N"_s, u"@W2"_s, u"4"_s).CheckBoxGroupID = u"W"_s;
    // (3+4)/2.0 gives exactly 3.5; whole numbers are not divided as integers.
    calc(uR"~(average("@AVG","W","","F"))~"_s);
    EXPECT_EQ(cellAt(u"@AVG"_s).Data, u"3.5"_s);
}

TEST_F(Groups, GroupsWithoutMembersOrValues)
{
    // With no members, average shows its message and writes nothing.
    calc(uR"~(average("@OUT","none","","F"))~"_s);
    EXPECT_EQ(port.messages, QStringList{u"入力値が無いため、式を生成できません。\n\n"
                                         u"平均値を求める値を入力してください。"_s});
    EXPECT_EQ(cellAt(u"@OUT"_s).Data, u"9"_s); // left as it was

    port.messages.clear();
    port.messageTitles.clear();
    // With no members, sum builds an empty formula. That fails in the calc error box and empties
    // @OUT.
    calc(uR"~(sum("@OUT","none","F"))~"_s); // an empty formula fails
    ASSERT_EQ(port.messageTitles, QStringList{u"計算エラー"_s});
    EXPECT_EQ(cellAt(u"@OUT"_s).Data, QString());
}

TEST_F(CalcFixture, StrFillsTheTemplateWithoutEvaluating)
{
    put(1, 0, u"M"_s, u"@P"_s, u"ab"_s);
    put(1, 1, u"M"_s, u"@Q"_s);
    put(1, 2, u"N"_s, u"@OUT"_s, u"9"_s).Format = u"0.00"_s;
    struct Case {
        QString option, expected;
    };
    // With an empty option or "x", @OUT stays empty; "I" or "i" fills the template. [@P] becomes
    // ab and the empty [@Q] becomes nothing, giving "ab-1+1", and @OUT's "0.00" format is not
    // applied.
    const Case cases[] = {
        {QString(), QString()}, {u"x"_s, QString()}, {u"I"_s, u"ab-1+1"_s}, {u"i"_s, u"ab-1+1"_s}};
    for (const Case &c : cases) {
        calc(uR"~(str("@OUT","[@P]-[@Q]1+1","F","%1");str("%S","[@P]","F"))~"_s.arg(c.option));
        EXPECT_EQ(cellAt(u"@OUT"_s).Data, c.expected) << c.option.toStdString();
        EXPECT_EQ(cellAt(u"@OUT"_s).DataFormatted, c.expected) << c.option.toStdString();
    }
    // Without a fourth argument, str still fills %S with ab.
    EXPECT_EQ(extraValue(session, u"%S"_s), u"ab"_s);
    // The store holds a single row for @OUT, carrying the text of the last run.
    EXPECT_EQ(storedRows(u"k"_s), QStringList{u"@OUT=ab-1+1|ab-1+1|"_s});
}

TEST_F(CalcFixture, DocalcRerunsTheLeadingCalculationsOfOneCellPerRow)
{
    put(1, 0, u"N"_s, u"@A"_s, u"2"_s);
    put(1, 1, u"N"_s, u"@B"_s, u"3"_s);
    put(2, 0, u"N"_s, u"@R1"_s).onClick = uR"~(calc("@R1","[@A]+[@B]","F1"))~"_s;
    put(2, 1, u"N"_s, u"@R1b"_s).onClick = uR"~(calc("@R1b","[@A]*10","F1"))~"_s;
    put(3, 0, u"N"_s, u"@R2"_s).onClick = uR"~(sum("@R2","G","F2"))~"_s;
    put(3, 1, u"M"_s, u"@R3"_s).onClick =
        uR"~(str("@R3","[@A]x","F1");putextra("%notrun","1");calc("%R3","[@B]*2","F1");)~"_s;
    put(4, 0, u"N"_s, u"@R4"_s).onLoad = uR"~(average("@R4","G","","F1"))~"_s;
    put(4, 1, u"N"_s, u"@R5"_s).onClick = uR"~(Calc("@R5","7","F1"))~"_s;
    put(4, 2, u"N"_s, u"@R6"_s).onClick = uR"~(settext("@R6","7"))~"_s;

    // The event name matches regardless of case, and onEnter runs the lines kept in onClick. Only
    // the first cell of a row with a matching formula ID runs, so @R1 gets 2+3 = 5 while @R1b and
    // F2's @R2 stay empty. In @R3's line, str and calc re-run but putextra does not.
    calc(uR"~(docalc("onEnter.F1 onenter.F1"))~"_s);
    EXPECT_EQ(cellAt(u"@R1"_s).Data, u"5"_s);
    EXPECT_EQ(cellAt(u"@R1b"_s).Data, QString()); // a second cell of its row
    EXPECT_EQ(cellAt(u"@R2"_s).Data, QString());  // another formula ID
    EXPECT_EQ(cellAt(u"@R3"_s).Data, u"2x"_s);
    EXPECT_EQ(extraValue(session, u"%R3"_s), u"6"_s);
    EXPECT_EQ(SearchExtraData(session, u"%notrun"_s), -1); // only calculations re-run
    EXPECT_EQ(cellAt(u"@R4"_s).Data, QString());           // an onLoad line
    EXPECT_EQ(cellAt(u"@R5"_s).Data, QString());           // only lower-case names lead
    EXPECT_EQ(cellAt(u"@R6"_s).Data, QString());

    put(1, 0, u"N"_s, u"@A"_s, u"4"_s).CheckBoxGroupID = u"G"_s;
    // onLoad now runs too, so @R4 averages group G, which holds only @A = 4, giving 4.0. @R1
    // becomes 4+3 = 7, and onClose and the unknown other show no message.
    calc(uR"~(docalc("onEnter.F1,onLoad.F1,onClose.F1,other.F1"))~"_s);
    EXPECT_EQ(cellAt(u"@R1"_s).Data, u"7"_s);
    EXPECT_EQ(cellAt(u"@R4"_s).Data, u"4.0"_s);
    EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'\n').toStdString();
}

TEST_F(CalcFixture, DocalcCutsEntriesAtCommasAndBlanksOnly)
{
    // An ideographic space and a no-break space are part of a formula ID.
    put(1, 0, u"N"_s, u"@A"_s).onClick = u"calc(\"@A\",\"1+1\",\"検査\u30001\")"_s;
    put(2, 0, u"N"_s, u"@B"_s).onClick = u"calc(\"@B\",\"2+2\",\"F\u00a0B\")"_s;
    put(3, 0, u"N"_s, u"@C"_s).onClick = u"calc(\"@C\",\"3+3\",\"C\")"_s;
    // Entries are cut only at commas and ASCII blanks, and the empty pieces from ",," and the runs
    // of spaces are skipped. The ideographic and no-break spaces stay inside the IDs.
    calc(u"docalc(\" onEnter.検査\u30001 ,, onEnter.F\u00a0B  onEnter.C\")"_s);
    EXPECT_EQ(cellAt(u"@A"_s).Data, u"2"_s);
    EXPECT_EQ(cellAt(u"@B"_s).Data, u"4"_s);
    EXPECT_EQ(cellAt(u"@C"_s).Data, u"6"_s);
}

// Formulas and their cells are worked out once and kept: a value written since, a cell defined
// since and a value that is no number all reach the next run as they are now.
TEST_F(CalcFixture, KeptFormulasReadTheValuesOfNow)
{
    put(1, 0, u"N"_s, u"@A"_s, u"2"_s);
    put(1, 1, u"N"_s, u"@B"_s, u"3"_s);
    put(2, 0, u"N"_s, u"@R"_s).onClick = uR"~(calc("@R","[@A]*10+[@B]+[@C]","F"))~"_s;
    put(3, 0, u"M"_s, u"@T"_s).onClick = uR"~(calc("%T","printf('<%s>%s', '[@B]', [@B])","F"))~"_s;
    const QString docalc = uR"~(docalc("onEnter.F"))~"_s;
    calc(docalc);
    // @R reads 2*10+3, with the missing @C as 0. %T shows @B both quoted and as a number.
    EXPECT_EQ(cellAt(u"@R"_s).Data, u"23"_s); // no cell @C: it reads 0
    EXPECT_EQ(extraValue(session, u"%T"_s), u"<3>3"_s);

    // Written by the document, as a worker's entry is: the definitions stay the same.
    const quint64 definitions = model.grid().definitionVersion();
    const struct {
        QString a;
        QString b;
        QString result;
        QString text;
    } cases[] = {
        {u"7"_s, u"-1"_s, u"69"_s, u"<-1>-1"_s},
        {u"7"_s, QString(), u"70"_s, u"<0>0"_s},
        {u"x"_s, u"it's"_s, u"0"_s, u"<it's>it's"_s},
        {u"2"_s, u"3"_s, u"23"_s, u"<3>3"_s},
    };
    // Values are changed through the document, which leaves the definitions untouched, so each run
    // reuses the kept formulas and must still read the values of now. For example, a=7 and b=-1
    // give 70-1 = 69, and an empty @B reads 0 in both places in %T. A non-number a and the quote
    // in it's give 0 and survive in the text.
    for (const auto &c : cases) {
        document.setValue(*findCellByAddress(model, u"@A"_s), c.a, c.a);
        document.setValue(*findCellByAddress(model, u"@B"_s), c.b, c.b);
        calc(docalc);
        EXPECT_EQ(cellAt(u"@R"_s).Data, c.result) << c.a.toStdString() << c.b.toStdString();
        EXPECT_EQ(extraValue(session, u"%T"_s), c.text) << c.b.toStdString();
    }
    EXPECT_EQ(model.grid().definitionVersion(), definitions);

    // @C is defined only after the formulas were worked out, yet the next run reads it: 20+3+100 =
    // 123.
    put(4, 0, u"N"_s, u"@C"_s, u"100"_s);
    calc(docalc);
    EXPECT_EQ(cellAt(u"@R"_s).Data, u"123"_s);
    EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'\n').toStdString();
}

} // namespace
