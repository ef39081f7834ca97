// The real terminal under a window manager, driven by real X input: what happens around modal
// boxes (the exit of the cell the focus leaves while the box closes, the leave question's place
// among the windows).

#include "support/packagebuilder.h"
#include "support/xsession.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// Colours no other part of the screen has, one per cell and state, so a screenshot tells which
// cell shows which state.
constexpr QRgb kAFocused = 0xFFF2A8;
constexpr QRgb kAEntered = 0xE3F1FF;
constexpr QRgb kBFocused = 0xFFF2A9;
constexpr QRgb kBEntered = 0xE3F1FE;
constexpr QRgb kBOutOfRange = 0xFFD6D6;
constexpr QRgb kCFocused = 0xFFF2AA;
constexpr QRgb kCNormal = 0xF1F7F3;
constexpr QRgb kDFocused = 0xFFF2AB;

QString hex(QRgb colour)
{
    return u'#' + QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

class WindowSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.failure().isEmpty()) << qPrintable(session.failure());
    }

    // Writes the package, starts the terminal and opens the document on its entry screen.
    void open(const QString &start, const QStringList &cells)
    {
        ASSERT_TRUE(writeLines(terminal.groupFolder(u"G1"_s) + u"/header.txt"_s,
                               {inputHeader(u"L"_s, start)}));
        ASSERT_TRUE(writeLines(terminal.groupFolder(u"G1"_s) + u"/data.txt"_s, cells));
        ASSERT_TRUE(terminal.start()) << "the title screen did not come up";
        ASSERT_TRUE(terminal.openFirstDocument(&windows)) << "the entry screen did not come up";
    }

    // Waits until a window of that name is the active one.
    bool activeIs(const QString &name, int timeoutMs = 5000)
    {
        return waitFor([&] { return session.windowName(session.activeWindow()) == name; },
                       timeoutMs);
    }

    XSession session;
    TerminalProgram terminal{session};
    TerminalProgram::Windows windows;
};

// A box shown by a cell's command line closes, and the line moves the focus on while the window
// is still waiting for the window manager to give it back the activation: the cell left behind
// must still be left properly (its entered or out-of-range colours, no focus colours), for an
// edit after "comp", after the range check's "受領", and for a list after "comp".
TEST_F(WindowSystem, TheCellLeftAfterABoxTakesItsColours)
{
    const auto colours = [](QRgb focused, QRgb entered, QMap<int, QString> more = {}) {
        more.insert(29, hex(focused));
        more.insert(31, hex(entered));
        return more;
    };
    QMap<int, QString> rangeChecked = colours(kBFocused, kBEntered, rangeLimits());
    rangeChecked.insert(33, hex(kBOutOfRange));
    rangeChecked.insert(52, uR"(checkdatarange("@B","規格外"))"_s);
    QMap<int, QString> list = colours(kCFocused, kCFocused);
    list.insert(26, hex(kCNormal));
    list.insert(52, uR"(comp("unmatch","@C","@C"))"_s);
    list.insert(58, u"甲,乙"_s);
    ASSERT_NO_FATAL_FAILURE(
        open(u"@KEY"_s,
             {inputCell(1, 0, u"C"_s, u"@KEY"_s, 10, 1, {{53, uR"(setkey("@KEY"))"_s}}),
              inputCell(0, 0, u"N"_s, u"@A"_s, 1, 2,
                        colours(kAFocused, kAEntered, {{52, uR"(comp("unmatch","@A","@A"))"_s}})),
              inputCell(0, 1, u"N"_s, u"@B"_s, 2, 3, rangeChecked),
              inputCell(0, 2, u"L"_s, u"@C"_s, 3, 4, list),
              inputCell(0, 3, u"N"_s, u"@D"_s, 4, 1, colours(kDFocused, kDFocused))}));

    session.keys({u"7"_s, u"Return"_s}); // the record key
    ASSERT_TRUE(waitFor([&] { return pixelsOf(session.screenshot(), kAFocused) > 0; }));

    // "comp" on an edit: 5 and 5 are the same, the box says so; OK, and the focus moves on.
    session.keys({u"5"_s, u"Return"_s});
    // The entry screen bears the same name: wait for a window of that name that is not it.
    ASSERT_TRUE(waitFor([&] {
        const auto active = session.activeWindow();
        return active != windows.entry && session.windowName(active) == u"VELMORA"_s;
    })) << "no box";
    session.keys({u"Return"_s});
    ASSERT_TRUE(waitFor([&] { return pixelsOf(session.screenshot(), kBFocused) > 0; }));
    QImage shot = session.screenshot();
    EXPECT_EQ(pixelsOf(shot, kAFocused), 0) << "@A kept the focus colours";
    EXPECT_GT(pixelsOf(shot, kAEntered), 0) << "@A did not take the entered colours";

    // The range check: 24 is outside the warning limits; "受領" (the button left of the focused
    // "取消") accepts it, and @B must show the out-of-range colours once the focus has moved.
    session.keys({u"2"_s, u"4"_s, u"Return"_s});
    ASSERT_TRUE(waitFor([&] { return session.activeWindow() != windows.entry; }));
    session.keys({u"shift+Tab"_s, u"Return"_s});
    ASSERT_TRUE(waitFor([&] { return pixelsOf(session.screenshot(), kCFocused) > 0; }));
    ASSERT_TRUE(terminal.stored(u"@B"_s).has_value());
    EXPECT_EQ(terminal.stored(u"@B"_s)->paramId, 3);
    shot = session.screenshot();
    EXPECT_EQ(pixelsOf(shot, kBFocused), 0) << "@B kept the focus colours";
    EXPECT_GT(pixelsOf(shot, kBOutOfRange), 0) << "@B did not take the out-of-range colours";

    // "comp" on a list cell (nothing picked, so it goes back to its normal colours).
    session.keys({u"Return"_s});
    ASSERT_TRUE(waitFor([&] { return session.activeWindow() != windows.entry; })) << "no box";
    session.keys({u"Return"_s});
    ASSERT_TRUE(waitFor([&] { return pixelsOf(session.screenshot(), kDFocused) > 0; }));
    shot = session.screenshot();
    EXPECT_EQ(pixelsOf(shot, kCFocused), 0) << "@C kept the focus colours";
    EXPECT_GT(pixelsOf(shot, kCNormal), 0);
}

// The keypad's Return asks whether to leave; the question stands over the entry screen it asks
// about, with the entry screen still above the selection screen, and "いいえ" (Escape) goes
// back to it.
TEST_F(WindowSystem, TheLeaveQuestionStandsOverTheEntryScreen)
{
    ASSERT_NO_FATAL_FAILURE(open(u"@A"_s, {inputCell(0, 0, u"N"_s, u"@A"_s, 1, 1)}));
    session.tap(windows.entry, {1183, 754}); // the keypad's Return
    ASSERT_TRUE(activeIs(u"終了前の確認"_s)) << "no leave question";
    const QString box = session.activeWindow();
    pause(300);
    const QStringList stack = session.stacking();
    ASSERT_TRUE(stack.contains(windows.entry) && stack.contains(windows.selection) &&
                stack.contains(box))
        << qPrintable(stack.join(u' '));
    EXPECT_EQ(stack.last(), box);
    EXPECT_GT(stack.indexOf(windows.entry), stack.indexOf(windows.selection))
        << "the selection screen stands over the entry screen while the question is up";
    EXPECT_GT(stack.indexOf(windows.entry), stack.indexOf(windows.title));

    session.keys({u"Escape"_s});
    ASSERT_TRUE(waitFor([&] { return session.activeWindow() == windows.entry; }));
    const QStringList after = session.stacking();
    EXPECT_GT(after.indexOf(windows.entry), after.indexOf(windows.selection));
}

} // namespace
