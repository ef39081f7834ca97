/*
 * Checks how a command line is split into commands and dispatched, running each line through the
 * CommandFixture and comparing the recorded calls (name, then the arguments as the handler got
 * them) with the expected list. The fixture's port collects errors. Parameterized cases cover case
 * folding of names, the ';' and '|' separators, empty, missing and surplus arguments, skipped
 * pieces and the order around if. The fixed tests check four things: an error ends every enclosing
 * run and is reported once; whole-screen runs visit cells in scan order; self-recursion stops at
 * CommandRunner::MaxRunDepth; and getCommand refills Cmd while leaving CmdTemp alone.
 */
#include "core/commands/commandfixture.h"
#include "core/commands/commandparser.h"
#include "core/entry/entrydocument.h"

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::CommandFixture;

namespace {

// One parameter row. Every recorded rec call has three arguments and every calc call four, padded
// with empty strings, so the rows show the counts the handlers are passed rather than the counts
// written in the line.
struct DispatchCase {
    const char *title;
    QString line;
    std::vector<QStringList> calls; // each: name, then the arguments as passed
};

// Joins the fixture with gtest's parameter interface so that each row of dispatchCases runs as a
// separate test instance.
class Dispatch : public CommandFixture, public ::testing::WithParamInterface<DispatchCase>
{};

TEST_P(Dispatch, RunsTheCommandsOfALine)
{
    // The instance names are only indices, so the title is what identifies a failing case.
    SCOPED_TRACE(GetParam().title);
    run(GetParam().line);
    EXPECT_EQ(calls, GetParam().calls);
    // Any collected error is printed so a case that stopped early shows why.
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join(u'\n').toStdString();
}

// Traced examples: in `rec("1"); rec("2");rec("3")` the piece starting with a blank is dropped, so
// only 1 and 3 run. In `rec("a|b","c","d")` the bar acts as an argument boundary, which pushes "d"
// past rec's three. In `rec("a","bc"` the final character is taken as the closing parenthesis,
// leaving "b".
const DispatchCase dispatchCases[] = {
    {"lower case", uR"~(rec("a","b","c"))~"_s, {{u"rec"_s, u"a"_s, u"b"_s, u"c"_s}}},
    {"upper case name",
     uR"~(REC("a","b","c");Rec("d","e","f"))~"_s,
     {{u"rec"_s, u"a"_s, u"b"_s, u"c"_s}, {u"rec"_s, u"d"_s, u"e"_s, u"f"_s}}},
    {"blank after semicolon skips that command",
     uR"~(rec("1"); rec("2");rec("3"))~"_s,
     {{u"rec"_s, u"1"_s, u""_s, u""_s}, {u"rec"_s, u"3"_s, u""_s, u""_s}}},
    {"bar inside an argument splits it",
     uR"~(rec("a|b","c","d"))~"_s,
     {{u"rec"_s, u"a"_s, u"b"_s, u"c"_s}}},
    {"empty parentheses give empty arguments", uR"~(rec())~"_s, {{u"rec"_s, u""_s, u""_s, u""_s}}},
    {"missing closing parenthesis loses the last real character",
     uR"~(rec("a","bc")~"_s,
     {{u"rec"_s, u"a"_s, u"b"_s, u""_s}}},
    {"lone quote and blanks stay in the argument",
     uR"~(rec("a "b" c"))~"_s,
     {{u"rec"_s, uR"~(a "b" c)~"_s, u""_s, u""_s}}},
    {"unknown names and pieces without parenthesis are skipped",
     uR"~(nosuch("x");rec;;rec("y"))~"_s,
     {{u"rec"_s, u"y"_s, u""_s, u""_s}}},
    {"empty line", QString(), {}},
    {"arguments beyond the largest count are ignored",
     uR"~(calc("@A","1+2","F1","t","extra"))~"_s,
     {{u"calc"_s, u"@A"_s, u"1+2"_s, u"F1"_s, u"t"_s}}},
    {"command after an if runs after the chosen branch",
     uR"~(if("1==1","rec("t1")|rec("t2")","rec("f")");calc("@A","[@B]","F1"))~"_s,
     {{u"rec"_s, u"t1"_s, u""_s, u""_s},
      {u"rec"_s, u"t2"_s, u""_s, u""_s},
      {u"calc"_s, u"@A"_s, u"[@B]"_s, u"F1"_s, u""_s}}},
    {"command after an if runs after the false branch",
     uR"~(if("1==2","rec("t")","rec("f")");rec("after"))~"_s,
     {{u"rec"_s, u"f"_s, u""_s, u""_s}, {u"rec"_s, u"after"_s, u""_s, u""_s}}},
};

INSTANTIATE_TEST_SUITE_P(Lines, Dispatch, ::testing::ValuesIn(dispatchCases));

using DispatchErrors = CommandFixture;

// The if's true branch runs rec("in") and then fail(). The error skips the branch's remaining
// rec("lost") and the outer line's rec("lost") alike, and the message is shown once, not once per
// run level.
TEST_F(DispatchErrors, AnErrorEndsTheRunAndEveryEnclosingRunAndIsShownOnce)
{
    // settext needs an existing cell named @A to write into.
    put(0, 0, u"M"_s, u"@A"_s);
    run(uR"~(settext("@A","before");if("true","rec("in")|fail()|rec("lost")","");rec("lost"))~"_s);
    EXPECT_EQ(calls, (std::vector<QStringList>{{u"rec"_s, u"in"_s, u""_s, u""_s}, {u"fail"_s}}));
    EXPECT_EQ(port.errors, QStringList{u"probe failed"_s});
    EXPECT_EQ(cellAt(u"@A"_s).Data, u"before"_s); // nothing done is undone

    run(uR"~(rec("usable"))~"_s); // the next run starts afresh
    EXPECT_EQ(calls.back(), (QStringList{u"rec"_s, u"usable"_s, u""_s, u""_s}));
}

// ExecCommandOnLoad walks rows from 0 and cells left to right, running every command of a cell
// before moving to the next cell. Row 2 is left empty, and the expected calls show that the cell
// on row 3 is never reached. onClose commands run only from ExecCommandOnClose.
TEST_F(DispatchErrors, WholeScreenRunVisitsCellsInScanOrderAndStopsAtAnError)
{
    put(0, 0, u"M"_s, u"@A"_s).onLoad = uR"~(rec("0,0"))~"_s;
    put(0, 1, u"M"_s, u"@B"_s).onLoad = uR"~(rec("0,1");rec("0,1 again"))~"_s;
    put(1, 0, u"M"_s, u"@C"_s).onLoad = uR"~(rec("1,0"))~"_s;
    put(3, 0, u"M"_s, u"@D"_s).onLoad = uR"~(rec("behind a gap"))~"_s;
    put(1, 1, u"M"_s, u"@E"_s).onClose = uR"~(rec("close"))~"_s;

    runner.ExecCommandOnLoad();
    EXPECT_EQ(calls, (std::vector<QStringList>{{u"rec"_s, u"0,0"_s, u""_s, u""_s},
                                               {u"rec"_s, u"0,1"_s, u""_s, u""_s},
                                               {u"rec"_s, u"0,1 again"_s, u""_s, u""_s},
                                               {u"rec"_s, u"1,0"_s, u""_s, u""_s}}));
    calls.clear();
    runner.ExecCommandOnClose();
    EXPECT_EQ(calls, (std::vector<QStringList>{{u"rec"_s, u"close"_s, u""_s, u""_s}}));

    calls.clear();
    // Making the second cell fail stops the scan there, so the cell at (1,0) does not run.
    model.grid().cell(0, 1).onLoad = uR"~(fail())~"_s;
    runner.ExecCommandOnLoad();
    EXPECT_EQ(calls, (std::vector<QStringList>{{u"rec"_s, u"0,0"_s, u""_s, u""_s}, {u"fail"_s}}));
    EXPECT_EQ(port.errors, QStringList{u"probe failed"_s});
}

// The handler calls ExecCommand from inside a run, so each call nests one level deeper. At
// MaxRunDepth the nesting ends with a single error, ExecCommand returns false and the trailing
// rec("lost") never runs.
TEST_F(DispatchErrors, ALineThatKeepsRunningItselfEndsWithAnError)
{
    int depth = 0;
    // Same entry shape as the table's entries: name, argument count, whole-parameter-text flag and
    // handler.
    registry.add({u"again"_s, 0, false, [&depth](CommandContext &context, const QStringList &) {
                      ++depth;
                      context.runner.ExecCommand(u"again()"_s);
                  }});
    EXPECT_FALSE(runner.ExecCommand(uR"~(again();rec("lost"))~"_s));
    EXPECT_EQ(depth, CommandRunner::MaxRunDepth);
    ASSERT_EQ(port.errors.size(), 1);
    EXPECT_TRUE(port.errors[0].contains(u"32 段を超えました"_s)) << port.errors[0].toStdString();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(runner.ExecCommand(uR"~(rec("usable"))~"_s)); // the next run starts afresh
}

// Uses a real EntryDocument over a temporary SQLite file, so runner() is the document's own runner
// and needs no fixture.
TEST(CommandTables, GetCommandParsesIntoCmdAndResetsWhatWasThere)
{
    Session session;
    test::FakeScreen port = test::strictScreen();
    QTemporaryDir dir;
    SqliteDatabase db{dir.filePath(u"vm.db"_s)};
    EntryDocument document{session, db, port};
    CommandRunner &runner = document.runner();

    // Pieces without "(" (such as b) are dropped, giving 3. Param is the text after the first "("
    // minus the piece's last character: `c()x` gives ")x" minus "x", which is ")"; `a("1")` gives
    // `"1"`.
    EXPECT_EQ(runner.getCommand(uR"~(a("1");b;c()x;d("2"))~"_s), 3);
    EXPECT_EQ(runner.Cmd[0].Name, u"a"_s);
    EXPECT_EQ(runner.Cmd[0].Param, uR"~("1")~"_s);
    EXPECT_EQ(runner.Cmd[1].Name, u"c"_s);
    EXPECT_EQ(runner.Cmd[1].Param, u")"_s);
    EXPECT_EQ(runner.Cmd[2].Name, u"d"_s);

    // getCommandTemp fills CmdTemp. A later one-command getCommand then clears Cmd[1] to an empty
    // Name and No -1.
    EXPECT_EQ(runner.getCommandTemp(uR"~(z())~"_s), 1);
    EXPECT_EQ(runner.getCommand(uR"~(e())~"_s), 1);
    EXPECT_EQ(runner.Cmd[0].Name, u"e"_s);
    EXPECT_TRUE(runner.Cmd[1].Name.isEmpty());
    EXPECT_EQ(runner.Cmd[1].No, -1);
    EXPECT_EQ(runner.CmdTemp[0].Name, u"z"_s); // the other table is left alone

    // An empty line yields 0 commands and still clears the first entry.
    EXPECT_EQ(runner.getCommand(QString()), 0);
    EXPECT_TRUE(runner.Cmd[0].Name.isEmpty());
}

} // namespace
