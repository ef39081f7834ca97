/*
 * Checks the condition and text commands through the CommandFixture: if with script conditions,
 * ifstr comparing item lists under options, comp warning on numbers, and trim and settext storing
 * text. Each case runs a line that ends in rec probes, then checks which probes ran, what the port
 * collected as messages and errors, and what the cells, extra values and stored rows hold
 * afterwards. A message leaves the rest of the line running, as each ifstr and comp case's
 * trailing probe shows. An error ends the line. The constant texts are the exact messages the
 * commands show.
 */
#include "core/commands/commandfixture.h"
#include "core/commands/extradata.h"
#include "core/commands/scriptcondition.h"
#include "core/commands/textcommands.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::CommandFixture;

namespace {

const QString kIncomplete = u"比較データが入力されていません。"_s;
const QString kWrongItems = u"比較データに誤りがあります。\n\nコマンドの内容を確認してください。"_s;
const QString kMustMatch = u"入力値は、合致する必要があります。"_s;
const QString kMustNotMatch = u"入力値は、合致してはいけません。"_s;

class Conditions : public CommandFixture
{
protected:
    // Every test starts with @V holding 12 in an "N" cell, @T holding abc, @E empty and @OUT as a
    // target, all on row 0.
    Conditions()
    {
        put(0, 0, u"N"_s, u"@V"_s, u"12"_s);
        put(0, 1, u"M"_s, u"@T"_s, u"abc"_s);
        put(0, 2, u"M"_s, u"@E"_s);
        put(0, 3, u"M"_s, u"@OUT"_s);
    }

    // The rec probes that ran, by their first argument.
    QStringList ran() const
    {
        // A rec probe is named by its first argument, and a call without arguments by its name, so
        // {"fail"} reads as fail.
        QStringList names;
        for (const QStringList &call : calls)
            names << (call.size() > 1 ? call[1] : call[0]);
        return names;
    }
};

struct BranchCase {
    const char *title;
    QString line;
    QStringList ran;
    bool error = false;
};

// The condition is substituted and then evaluated, and only a true result takes the first branch.
// The string 'true ' is not boolean true, so it goes to the false branch. An empty @E leaves
// ">10", which fails as a script error, so nothing runs, not even the trailing probe. Empty
// condition text takes the false branch, and an if with no branch texts runs nothing but lets the
// line continue.
TEST_F(Conditions, IfRunsTheChosenBranch)
{
    const BranchCase cases[] = {
        {"cell above ten", uR"~(if("[@V]>10","rec("t")","rec("f")"))~"_s, {u"t"_s}},
        {"cell not above twenty", uR"~(if("[@V]>20","rec("t")","rec("f")"))~"_s, {u"f"_s}},
        {"text in single quotes", uR"~(if("'[@T]'=='abc'","rec("t")","rec("f")"))~"_s, {u"t"_s}},
        {"two commands joined by a bar",
         uR"~(if("true","rec("t1")|rec("t2")","rec("f")");rec("next"))~"_s,
         {u"t1"_s, u"t2"_s, u"next"_s}},
        {"empty false branch", uR"~(if("false","rec("t")","");rec("next"))~"_s, {u"next"_s}},
        {"non-boolean result", uR"~(if("'true '","rec("t")","rec("f")"))~"_s, {u"f"_s}},
        {"nested if as the last command of the true branch",
         uR"~(if("[@V]>10","rec("outer")|if("[@V]==12","rec("inner t")","rec("inner f")")","rec("f")");rec("next"))~"_s,
         {u"outer"_s, u"inner t"_s, u"next"_s}},
        {"nested if on its false side",
         uR"~(if("[@V]>10","if("[@V]==13","rec("inner t")","rec("inner f")")","rec("f")"))~"_s,
         {u"inner f"_s}},
        {"empty cell leaves a dangling operator",
         uR"~(if("[@E]>10","rec("t")","rec("f")");rec("next"))~"_s,
         {},
         true},
        {"script error", uR"~(if("nosuchname","rec("t")","rec("f")"))~"_s, {}, true},
        {"empty condition text takes the false branch",
         uR"~(if("","rec("t")","rec("f")");rec("next"))~"_s,
         {u"f"_s, u"next"_s}},
        {"no branches at all does nothing", uR"~(if("true");rec("next"))~"_s, {u"next"_s}},
    };
    for (const BranchCase &c : cases) {
        SCOPED_TRACE(c.title);
        calls.clear();
        port.errors.clear();
        run(c.line);
        EXPECT_EQ(ran(), c.ran);
        // Each case expects at most one error.
        EXPECT_EQ(port.errors.size(), c.error ? 1 : 0);
    }
}

// The stopped script is reported with its own text in the error. Neither branch nor the trailing
// probe runs, and the elapsed time falls between the limit minus 50 ms and the limit plus 3000 ms.
TEST_F(Conditions, AConditionThatNeverEndsIsStoppedAndReported)
{
    QElapsedTimer timer;
    timer.start();
    run(uR"~(if("(function(){while(true){}})()","rec("t")","rec("f")");rec("next"))~"_s);
    const qint64 elapsed = timer.elapsed();
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(port.errors.size(), 1);
    EXPECT_TRUE(port.errors[0].contains(u"while(true)"_s)) << port.errors[0].toStdString();
    EXPECT_GE(elapsed, kConditionTimeLimit.count() - 50);
    EXPECT_LT(elapsed, kConditionTimeLimit.count() + 3000);

    run(uR"~(if("[@V]>10","rec("t")",""))~"_s); // the next condition evaluates normally
    EXPECT_EQ(ran(), QStringList{u"t"_s});
}

// Items are separated by commas or blanks and resolved from @cells, %extra values or literals,
// then compared as text, so 1.0 and 1 differ. With no option all items must be equal. With O, 5
// matching @F5 among 5,@F3,@F5 is enough. An empty value shows kIncomplete and runs no branch
// unless the option is I, where empties compare as empty text. A single item shows kWrongItems.
TEST_F(Conditions, IfStrComparesTextWithItsOptions)
{
    put(1, 0, u"M"_s, u"@F5"_s, u"5"_s);
    put(1, 1, u"M"_s, u"@F3"_s, u"3"_s);
    struct Case {
        const char *title;
        QString condition;
        QString option; // written as a fourth argument when not null
        QStringList ran;
        QString message;
    };
    const Case cases[] = {
        {"all equal", u"@F5,5, %five"_s, QString(), {u"t"_s}, {}},
        {"any equal with O", u"5,@F3,@F5"_s, u"O"_s, {u"t"_s}, {}},
        {"not all equal without option", u"5,@F3,@F5"_s, QString(), {u"f"_s}, {}},
        {"none equal with O", u"5,3,4"_s, u"O"_s, {u"f"_s}, {}},
        {"text comparison", u"1.0,1"_s, QString(), {u"f"_s}, {}},
        {"blanks separate items", u"5 5   5"_s, QString(), {u"t"_s}, {}},
        {"empty value stops", u"@F5,@E,@F5"_s, QString(), {}, kIncomplete},
        {"empty value stops with O", u"@F5,@E,@F5"_s, u"O"_s, {}, kIncomplete},
        {"empty value allowed with I", u"@F5,@E,@F5"_s, u"I"_s, {u"f"_s}, {}},
        {"two empty values equal with I", u"@E,@E"_s, u"I"_s, {u"t"_s}, {}},
        {"missing extra reads 0", u"%none,0"_s, QString(), {u"t"_s}, {}},
        {"single item", u"@F5"_s, QString(), {}, kWrongItems},
        {"empty option argument", u"5,5"_s, u""_s, {u"t"_s}, {}},
    };
    // The extra value %five holds 5, so "@F5,5, %five" compares three 5s, with the blank after the
    // comma acting as a separator.
    SetExtraData(session, u"%five"_s, u"5"_s, QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        calls.clear();
        port.messages.clear();
        QString line = u"ifstr(\""_s + c.condition + uR"~(","rec("t")","rec("f")")~"_s;
        // A null option writes no fourth argument, while the empty-string case writes an explicit
        // "".
        if (!c.option.isNull())
            line += u",\""_s + c.option + u'"';
        run(line + u");rec(\"next\")"_s);
        EXPECT_EQ(ran(), c.ran + QStringList{u"next"_s});
        EXPECT_EQ(port.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// With an empty false branch, the true branch still runs for 5,5, and 5,4 runs nothing.
TEST_F(Conditions, IfStrWithAnEmptyFalseBranchStillRunsItsTrueBranch)
{
    run(uR"~(ifstr("5,5","rec("t")",""))~"_s);
    EXPECT_EQ(ran(), QStringList{u"t"_s});
    calls.clear();
    run(uR"~(ifstr("5,4","rec("t")",""))~"_s);
    EXPECT_TRUE(calls.empty());
}

// Branch texts shorter than the empty last argument they seem to end with ("y or "").
TEST_F(Conditions, IfStrWithABranchTextTooShortForBranchesRunsNothing)
{
    // For "a" the item check fails first and shows kWrongItems. For "5,5" the items are fine but
    // there is nothing to run. In every case the line continues and no error is raised.
    const struct {
        QString line;
        QStringList messages;
    } cases[] = {
        {uR"~(ifstr("a",""y))~"_s, {kWrongItems}},
        {uR"~(ifstr("a","""))~"_s, {kWrongItems}},
        {uR"~(ifstr("5,5",""y))~"_s, {}},
        {uR"~(ifstr("5,5","""))~"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        calls.clear();
        port.messages.clear();
        run(c.line + uR"~(;rec("next"))~"_s);
        EXPECT_EQ(ran(), QStringList{u"next"_s});
        EXPECT_EQ(port.messages, c.messages);
        EXPECT_TRUE(port.errors.empty());
    }
}

// Cell values are compared as numbers, as 1.0 against 1 and 1.00 shows. "match" warns with
// kMustMatch when they differ, "unmatch" warns with kMustNotMatch when they are equal, and any
// other condition never warns. A two-value list warns in either order, and the text cell against 0
// gives no warning.
TEST_F(Conditions, CompWarnsOnNumbers)
{
    put(1, 0, u"N"_s, u"@ONE"_s, u"1.0"_s);
    put(1, 1, u"M"_s, u"@TXT"_s, u"abc"_s);
    struct Case {
        QString condition;
        QString addrs;
        QString params;
        QString message;
    };
    const Case cases[] = {
        {u"match"_s, u"@ONE"_s, u"1"_s, {}},
        {u"match"_s, u"@TXT"_s, u"0"_s, {}},
        {u"match"_s, u"@ONE"_s, u"1,2"_s, kMustMatch},
        {u"match"_s, u"@ONE"_s, u"2,1"_s, kMustMatch},
        {u"unmatch"_s, u"@ONE"_s, u"1.00"_s, kMustNotMatch},
        {u"unmatch"_s, u"@ONE"_s, u"2"_s, {}},
        {u"other"_s, u"@ONE"_s, u"2"_s, {}},
    };
    for (const Case &c : cases) {
        port.messages.clear();
        calls.clear();
        run(u"comp(\""_s + c.condition + u"\",\""_s + c.addrs + u"\",\""_s + c.params +
            uR"~(");rec("next"))~"_s);
        EXPECT_EQ(port.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.condition.toStdString() << ' ' << c.params.toStdString();
        EXPECT_EQ(ran(), QStringList{u"next"_s}); // comp never stops the line
    }
}

// Slices are 1-based "start:length" pairs, joined in order: "1:2,5:1" gives AB and E, which is
// ABE. A start of 0 or below counts from the first character ("-4:2" gives AB), a length past the
// end is cut ("2:100" gives BCDEF), and blanks are ignored. When no slice yields text, as with
// "9:2", "3", "3:0,4:-1" or an empty list, the whole text comes back.
TEST(TrimSlices, CutsOneBasedSlices)
{
    const std::pair<QString, QString> cases[] = {
        {u"1:2,5:1"_s, u"ABE"_s},     {u"0:3"_s, u"ABC"_s},          {u"9:2"_s, u"ABCDEF"_s},
        {u"2:100"_s, u"BCDEF"_s},     {u" 2 : 2 , 6:1"_s, u"BCF"_s}, {u"3"_s, u"ABCDEF"_s},
        {u"3:0,4:-1"_s, u"ABCDEF"_s}, {u"-4:2"_s, u"AB"_s},          {QString(), u"ABCDEF"_s},
    };
    for (const auto &[slices, expected] : cases)
        EXPECT_EQ(trimExecSub(u"ABCDEF"_s, slices), expected) << slices.toStdString();
    // A part that is not an integer throws an Error whose message is checked word for word.
    for (const auto &[slices, message] : {std::pair{u"x:1"_s, u"'x' は整数ではありません"_s},
                                          std::pair{u"1:1.5"_s, u"'1.5' は整数ではありません"_s}}) {
        try {
            trimExecSub(u"ABCDEF"_s, slices);
            ADD_FAILURE() << slices.toStdString() << ": no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

// Results go into a cell's Data and DataFormatted, or into an extra value created with CellType M.
// After setkey, cell targets are recorded under key k, one row per cell: the second run's @OUT row
// replaces the first run's, and the %T and %U stores add no row.
TEST_F(Conditions, TrimStoresIntoCellsAndExtraValues)
{
    put(1, 0, u"M"_s, u"@SRC"_s, u"ABCDEF"_s);
    put(1, 1, u"M"_s, u"@KEY"_s, u"k"_s);
    run(uR"~(setkey("@KEY");trim("@SRC","@OUT","1:2,5:1");trim("@SRC","%T","2:3"))~"_s);
    EXPECT_EQ(cellAt(u"@OUT"_s).Data, u"ABE"_s);
    EXPECT_EQ(cellAt(u"@OUT"_s).DataFormatted, u"ABE"_s);
    EXPECT_EQ(extraValue(session, u"%T"_s), u"BCD"_s);
    EXPECT_EQ(session.ExtraData[0].CellType, u"M"_s);

    run(uR"~(trim("%T","%U","2:1");trim("%none","@OUT","1:1");trim("@SRC","","3:2"))~"_s);
    EXPECT_EQ(extraValue(session, u"%U"_s), u"C"_s);
    EXPECT_EQ(cellAt(u"@OUT"_s).Data, QString()); // an unknown source stores an empty result
    EXPECT_EQ(cellAt(u"@SRC"_s).Data, u"CD"_s);   // no target: back into the source
    EXPECT_EQ(storedRows(u"k"_s), (QStringList{u"@OUT=||%none:1:1"_s, u"@SRC=CD|CD|ABCDEF:3:2"_s}));

    calls.clear();
    // A non-integer slice is an error, so the probe after it does not run.
    run(uR"~(trim("@SRC","@OUT","a:1");rec("lost"))~"_s);
    EXPECT_EQ(port.errors.size(), 1);
    EXPECT_TRUE(calls.empty());
}

// Data keeps the real line break, while DataFormatted shows it as a backslash and n. The text is
// stored without substituting [@V]. port.shown records (0,3), the position of @OUT, as the cell
// shown after the change.
TEST_F(Conditions, SetTextKeepsTheLineBreakInTheValueAndMarksItWhenShown)
{
    put(1, 0, u"M"_s, u"@KEY"_s, u"k"_s);
    run(u"setkey(\"@KEY\");settext(\"@OUT\",\"line1\nline2 [@V]\");settext(\"@nosuch\",\"x\")"_s);
    EXPECT_EQ(cellAt(u"@OUT"_s).Data, u"line1\nline2 [@V]"_s);
    EXPECT_EQ(cellAt(u"@OUT"_s).DataFormatted, u"line1\\nline2 [@V]"_s);
    EXPECT_EQ(port.shown, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(storedRows(u"k"_s), QStringList{u"@OUT=line1\nline2 [@V]|line1\\nline2 [@V]|"_s});
}

} // namespace
