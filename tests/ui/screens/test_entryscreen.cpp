/*
 * Builds real entry screens from header and data lines written into group G1 and checks what
 * FormShow makes of them. It covers one control per cell with its class, name, tag, place and
 * look; form size and keypad from the orientation; the start focus; header height and scroll
 * range; and the errors that stop a build, including a display that cannot be turned. Each test
 * writes its definition through TerminalFixture and opens it with open(), which sets group and
 * screen on the model state before FormShow. A bad definition surfaces as a thrown Error whose
 * message names the place. The MessageBoxes tests drive the real MessageBoxDialogs through zero
 * timers that act on the modal box once askYesNo's loop is running.
 */
#include "core/common/error.h"
#include "support/fakescreen.h"
#include "support/primarydisplayscope.h"
#include "support/terminalfixture.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/controls/xcheckbox.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xedit.h"
#include "ui/controls/xpanel.h"
#include "ui/screens/dialogs.h"
#include "ui/screens/entryscreen.h"
#include "ui/screens/primarydisplay.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// Header for one screen. It holds version 1.5 in column 1, the sides in 6 and 7, the screen id in
// 9, the start cell in 11, the keypad in 12 and the orientation in 13. Columns 15 and 16 hold
// border colours; LookFollowsTheDefinition checks that 16 is the data rows' colour.
QString header(const QString &screen, const QString &orientation, const QString &start,
               const QString &keypad = u"show"_s, const QString &longSide = u"1280"_s,
               const QString &shortSide = u"800"_s)
{
    return headerLine({{0, u"DOC1"_s},
                       {1, u"1.5"_s},
                       {6, longSide},
                       {7, shortSide},
                       {9, screen},
                       {10, u"画面"_s},
                       {11, start},
                       {12, keypad},
                       {13, orientation},
                       {15, u"#102030"_s},
                       {16, u"#405060"_s},
                       {20, u"C"_s}});
}

// One cell line with the columns a look test names.
QString cell(const QString &screen, const QString &rowType, int row, int column,
             const QString &type, const QString &address, QMap<int, QString> more = {})
{
    // Each default is used only when more lacks the key, so a case can set its own tag, place or
    // colours. The defaults are tag row*10+column, X column*110, Y 4, size 100 by 40, a white
    // background and a black font.
    more.insert(11, more.value(11, QString::number(row * 10 + column)));
    more.insert(13, more.value(13, QString::number(column * 110)));
    more.insert(14, more.value(14, QString::number(4)));
    more.insert(15, more.value(15, u"100"_s));
    more.insert(16, more.value(16, u"40"_s));
    more.insert(26, more.value(26, u"#FFFFFF"_s));
    more.insert(27, more.value(27, u"#000000"_s));
    return definitionLine({screen, rowType, row, column, type, address, more});
}

class EntryScreen : public ::testing::Test
{
protected:
    // Each call builds a fresh form on the group as written at that moment. A test that rewrites
    // the group and calls open again sees the new definition.
    std::unique_ptr<Tvelmora02Frm> open(const QString &screen)
    {
        auto form = std::make_unique<Tvelmora02Frm>(terminal.parts(), &dialogs);
        form->model().state().GrpID = u"G1"_s;
        form->model().state().ScrnID = screen;
        form->FormShow();
        return form;
    }

    TerminalFixture terminal;
    FakeScreen dialogs;
};

TEST_F(EntryScreen, EveryCellGetsItsControlNameTagAndPlace)
{
    const QStringList data = {
        cell(u"S1"_s, u"H"_s, 0, 0, u"S"_s, QString(), {{40, u"品番\\n(部品)"_s}, {16, u"60"_s}}),
        cell(u"S1"_s, u"H"_s, 0, 1, u"N"_s, u"@N"_s, {{11, u"7"_s}, {13, u"120"_s}, {14, u"10"_s}}),
        cell(u"S1"_s, u"D"_s, 1, 0, u"A"_s, u"@A"_s),
        cell(u"S1"_s, u"D"_s, 1, 1, u"B"_s, u"@B"_s, {{40, u"クリア"_s}}),
        cell(u"S1"_s, u"D"_s, 1, 2, u"G"_s, u"@G"_s, {{40, u"再検"_s}}),
        cell(u"S1"_s, u"D"_s, 1, 3, u"X"_s, u"@X"_s, {{58, u"\"RED\""_s}}),
        cell(u"S1"_s, u"D"_s, 1, 4, u"L"_s, u"@L"_s, {{58, u"\"A\",\"B\",\"C\""_s}}),
        cell(u"S1"_s, u"D"_s, 2, 0, u"J"_s, u"@J"_s, {{14, u"300"_s}, {16, u"50"_s}}),
        cell(u"S1"_s, u"D"_s, 2, 1, u"E"_s, u"@E"_s),
        cell(u"S1"_s, u"X"_s, 2, 2, u"M"_s, u"@M"_s, {{14, u"900"_s}}),
        cell(u"S2"_s, u"D"_s, 3, 0, u"M"_s, u"@other"_s),
    };
    // The header names @N as the start cell.
    ASSERT_TRUE(terminal.writeGroup(u"G1"_s, {header(u"S1"_s, u"L"_s, u"@N"_s)}, data));
    const auto form = open(u"S1"_s);

    // header selects the expected parent: the header area sH for "H" rows, and the data area sV
    // for every other row type.
    struct Expect {
        int row, column;
        const char *className;
        bool header;
    } expected[] = {
        {0, 0, "velmora::TxPanel", true},
        {0, 1, "velmora::TxEdit", true},
        {1, 0, "velmora::TxPanel", false},
        {1, 1, "velmora::TColorSpeedButton", false},
        {1, 2, "velmora::TColorSpeedButton", false},
        {1, 3, "velmora::TxCheckBox", false},
        {1, 4, "velmora::TxComboBox", false},
        {2, 0, "velmora::TxEdit", false},
        {2, 1, "velmora::TxEdit", false},
        {2, 2, "velmora::TxEdit", false},
    };
    for (const Expect &e : expected) {
        QWidget *control = form->cellControl(e.row, e.column);
        ASSERT_NE(control, nullptr) << e.row << "," << e.column;
        EXPECT_STREQ(control->metaObject()->className(), e.className);
        EXPECT_EQ(control->objectName(),
                  u"Cell%1%2"_s.arg(e.row, 3, 10, QChar(u'0')).arg(e.column, 3, 10, QChar(u'0')));
        EXPECT_EQ(control->parentWidget(), e.header ? form->sH()->widget() : form->sV()->widget());
        // The tag defaults to row*10+column. Only cell (0, 1) was given 7 in its line, so only
        // that cell differs.
        EXPECT_EQ(control->property("tag").toInt(),
                  e.row * 10 + e.column == 1 ? 7 : e.row * 10 + e.column);
    }
    // The S2 line is skipped when S1 is built.
    EXPECT_EQ(form->cellControl(3, 0), nullptr); // another screen's line
    // X 120 and Y 10 come from the line; width 100 and height 40 are the defaults.
    EXPECT_EQ(form->cellControl(0, 1)->geometry(), QRect(120, 10, 100, 40));
    // The backslash and n in the caption stay two characters; the text is not split into lines.
    EXPECT_EQ(qobject_cast<TxPanel *>(form->cellControl(0, 0))->caption(), u"品番\\n(部品)"_s);
    EXPECT_EQ(qobject_cast<TColorSpeedButton *>(form->cellControl(1, 1))->text(), u"クリア"_s);
    // The G cell is built as a checkable button, the B cell as a plain one.
    EXPECT_TRUE(qobject_cast<TColorSpeedButton *>(form->cellControl(1, 2))->isCheckable());
    EXPECT_EQ(qobject_cast<TxComboBox *>(form->cellControl(1, 4))->items(),
              (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    // "RED" in column 58 sets the check colour of the X cell.
    EXPECT_EQ(qobject_cast<TxCheckBox *>(form->cellControl(1, 3))->checkColor(), cxbcRed);
    EXPECT_TRUE(form->cellControl(2, 0)->testAttribute(Qt::WA_InputMethodEnabled));
    // The J cell takes the input method; the E cell does not.
    EXPECT_FALSE(form->cellControl(2, 1)->testAttribute(Qt::WA_InputMethodEnabled));

    // Header height from the "H" cells; scroll range from the "D" cells only.
    EXPECT_EQ(form->sH()->height(), 64); // Y 4 + height 60
    // The D cells reach down to row 2's J at Y 300 plus height 50, which gives 350. The M cell of
    // row type X, at Y 900, is left out.
    EXPECT_EQ(form->scrollRange(), 350);
    // The data area starts under the top bar and the 64-high header. Its height is whatever
    // remains of the 800 short side.
    EXPECT_EQ(form->sV()->geometry().top(), Tvelmora02Frm::TopBarHeight + 64);
    EXPECT_EQ(form->sV()->height(), 800 - Tvelmora02Frm::TopBarHeight - 64);
    EXPECT_EQ(form->model().state().DocVer, u"1.5"_s);
}

TEST_F(EntryScreen, LookFollowsTheDefinition)
{
    const QStringList data = {
        cell(u"S1"_s, u"D"_s, 0, 0, u"M"_s, u"@F40"_s,
             {{25, u"40"_s},
              {24, u"F"_s},
              {26, u"#102030"_s},
              {27, u"#A0B0C0"_s},
              {37, u"6"_s},
              {38, u"5"_s}}),
        cell(u"S1"_s, u"D"_s, 0, 1, u"M"_s, u"@F41"_s,
             {{25, u"41"_s}, {24, u"a"_s}, {21, u"R"_s}, {22, u"B"_s}}),
        cell(u"S1"_s, u"D"_s, 0, 2, u"S"_s, QString(), {{24, u"5"_s}, {22, u"T"_s}}),
        cell(u"S1"_s, u"D"_s, 0, 3, u"L"_s, u"@L"_s, {{21, u"X"_s}}),
    };
    ASSERT_TRUE(terminal.writeGroup(u"G1"_s, {header(u"S1"_s, u"L"_s, QString())}, data));
    const auto form = open(u"S1"_s);

    auto *edit40 = qobject_cast<TxEdit *>(form->cellControl(0, 0));
    auto *edit41 = qobject_cast<TxEdit *>(form->cellControl(0, 1));
    auto *panel = qobject_cast<TxPanel *>(form->cellControl(0, 2));
    auto *list = qobject_cast<TxComboBox *>(form->cellControl(0, 3));
    // The test expects 34 points from 40 in column 25 and 31 from 41, so the column value is not
    // taken as the point size itself.
    EXPECT_EQ(edit40->font().pointSize(), 34);
    EXPECT_EQ(edit41->font().pointSize(), 31);
    EXPECT_EQ(edit40->color(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(edit40->fontColor(), QColor(0xA0, 0xB0, 0xC0));
    // The border colour comes from header column 16, not from the cell line.
    EXPECT_EQ(edit40->borderColor(), QColor(0x40, 0x50, 0x60)); // data rows' border colour
    // Column 24's upper-case F comes out as pattern 15, and the panel's 5 as pattern 5.
    EXPECT_EQ(edit40->borderPattern(), 15);
    EXPECT_EQ(edit41->borderPattern(), 0); // lower-case "a" draws nothing
    EXPECT_EQ(panel->borderPattern(), 5);
    // Margin comes from column 37, and maximum length from column 38.
    EXPECT_EQ(edit40->margin(), 6);
    EXPECT_EQ(edit40->maxLength(), 5);
    EXPECT_EQ(edit40->hLayout(), taLeftJustify); // edits default to the left
    EXPECT_EQ(edit40->vLayout(), cxbvCenter);
    // R and B in columns 21 and 22 give right and bottom.
    EXPECT_EQ(edit41->hLayout(), taRightJustify);
    EXPECT_EQ(edit41->vLayout(), cxbvBottom);
    EXPECT_EQ(panel->hLayout(), taCenter); // panels default to the centre
    EXPECT_EQ(panel->vLayout(), cxbvTop);
    // The list's X in column 21 leaves it at the left justification, and with no column 58 it has
    // no items.
    EXPECT_EQ(list->hLayout(), taLeftJustify);
    EXPECT_TRUE(list->items().isEmpty());
}

TEST_F(EntryScreen, OrientationDecidesFormSizeAndKeypad)
{
    struct Case {
        const char *name;
        QString orientation;
        QSize size;
        bool landscapePad;
        bool portraitPad;
    } cases[] = {
        {"portrait", u"P"_s, {800, 1280}, false, true},
        {"landscape", u"L"_s, {1280, 800}, true, false},
        {"no orientation", QString(), {1280, 800}, false, false},
    };
    // The fake display takes the place of the primary display for the scope's lifetime. Here only
    // the form sizes and keypads are checked, not the turns.
    FakeDisplay display;
    const PrimaryDisplayScope turning(display);
    for (const Case &c : cases) {
        // The group is rewritten in each pass, and the form from the previous pass has already
        // been destroyed at the end of its iteration.
        ASSERT_TRUE(terminal.writeGroup(u"G1"_s, {header(u"S1"_s, c.orientation, QString())},
                                        {cell(u"S1"_s, u"D"_s, 0, 0, u"M"_s, u"@M"_s)}));
        const auto form = open(u"S1"_s);
        // P swaps the sides to 800 by 1280. With no orientation the landscape size is kept, but
        // neither keypad shows.
        EXPECT_EQ(form->size(), c.size) << c.name;
        EXPECT_EQ(!form->l_keyPad()->isHidden(), c.landscapePad) << c.name;
        EXPECT_EQ(!form->l_keyPadP()->isHidden(), c.portraitPad) << c.name;
        EXPECT_EQ(form->sH()->height(), 0) << c.name; // no "H" rows
        // With no header rows the data area starts right under the top bar, so 41 here is
        // Tvelmora02Frm::TopBarHeight.
        EXPECT_EQ(form->sV()->geometry(), QRect(0, 41, c.size.width(), c.size.height() - 41));
        // Both keypads keep their fixed heights whether they are shown or hidden.
        EXPECT_EQ(form->l_keyPad()->height(), 170);
        EXPECT_EQ(form->l_keyPadP()->height(), 250);
        // The keyboard button toggles the keypad of the orientation.
        form->KeyBoardBtnClick();
        // The first click hides the keypad that was showing. In the no-orientation case both were
        // hidden and stay that way.
        EXPECT_FALSE(!form->l_keyPad()->isHidden() || !form->l_keyPadP()->isHidden()) << c.name;
        form->KeyBoardBtnClick();
        EXPECT_EQ(!form->l_keyPad()->isHidden(), c.landscapePad) << c.name;
        // The keyboard button is centred: 1280 wide gives x 614, and 800 wide gives 374.
        EXPECT_EQ(form->KeyBoardBtn()->x(), c.size.width() / 2 - 26);
        // The lock panel sits 237 from the right edge, at 1043 on a 1280-wide form.
        EXPECT_EQ(form->LockPanel()->x(), c.size.width() - 237);
    }
}

TEST_F(EntryScreen, StartCellTakesTheFocusUnlessItCannot)
{
    const QStringList data = {cell(u"S1"_s, u"D"_s, 0, 0, u"N"_s, u"@N"_s),
                              cell(u"S1"_s, u"D"_s, 0, 1, u"X"_s, u"@X"_s),
                              cell(u"S1"_s, u"D"_s, 0, 2, u"M"_s, u"@M"_s)};
    struct Case {
        QString start;
        QString keypad;
        const char *focused; // object name, or empty for none of the cells
        bool keypadShown;
    } cases[] = {
        {u"@M"_s, u"SHOW"_s, "Cell000002", true},
        {u"@X"_s, u"show"_s, "", true}, // a check box never takes the start focus
        {u"@nowhere"_s, u"off"_s, "", false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(
            terminal.writeGroup(u"G1"_s, {header(u"S1"_s, u"L"_s, c.start, c.keypad)}, data));
        const auto form = open(u"S1"_s);
        QWidget *focus = form->focusWidget();
        // Only a focused cell control counts, so focus elsewhere or no focus at all reads as
        // empty.
        const QString focusName =
            focus && focus->objectName().startsWith(u"Cell"_s) ? focus->objectName() : QString();
        EXPECT_EQ(focusName, QString::fromLatin1(c.focused)) << c.start.toStdString();
        // The keypad follows the keypad column even when the start cell takes no focus or does not
        // exist.
        EXPECT_EQ(!form->l_keyPad()->isHidden(), c.keypadShown) << c.start.toStdString();
    }
}

TEST_F(EntryScreen, BorderColoursCountOnlyForCellsWithABorder)
{
    // Buttons, toggles, check boxes and lists draw no border: a border colour that is no colour
    // does not stop a screen made of them.
    QString noBorders = header(u"S1"_s, u"L"_s, QString());
    // Both header border colours are replaced with "none" in the written line, the quotes
    // included.
    noBorders.replace(u"\"#102030\""_s, u"\"none\""_s).replace(u"\"#405060\""_s, u"\"none\""_s);
    const QStringList buttons = {
        cell(u"S1"_s, u"H"_s, 0, 0, u"B"_s, u"@B"_s), cell(u"S1"_s, u"D"_s, 1, 0, u"G"_s, u"@G"_s),
        cell(u"S1"_s, u"D"_s, 1, 1, u"X"_s, u"@X"_s), cell(u"S1"_s, u"D"_s, 1, 2, u"L"_s, u"@L"_s)};
    ASSERT_TRUE(terminal.writeGroup(u"G1"_s, {noBorders}, buttons));
    // The list at (1, 2) exists, which shows the build finished despite the colours.
    EXPECT_NE(open(u"S1"_s)->cellControl(1, 2), nullptr);

    // An edit or a panel uses it, so there the bad colour stops the build.
    for (const QString &type : {u"M"_s, u"S"_s}) {
        ASSERT_TRUE(
            terminal.writeGroup(u"G1"_s, {noBorders},
                                buttons + QStringList{cell(u"S1"_s, u"D"_s, 2, 0, type, u"@E"_s)}));
        try {
            // open has to throw; if it returns, the type is reported as built.
            open(u"S1"_s);
            ADD_FAILURE() << type.toStdString() << ": built";
        } catch (const Error &e) {
            // The message quotes the bad value as written in the header.
            EXPECT_TRUE(e.message().contains(u"'none' は色ではありません"_s))
                << e.message().toStdString();
        }
    }
}

TEST_F(EntryScreen, BadDefinitionsStopTheBuildWithThePlace)
{
    struct Case {
        const char *name;
        QStringList headerLines;
        QStringList dataLines;
        QString expectedPart;
    } cases[] = {
        {"short header line", {headerLine({{9, u"S1"_s}}, 14)}, {}, u"header.txt の 1 行目"_s},
        {"bad colour",
         {header(u"S1"_s, u"L"_s, QString())},
         {cell(u"S1"_s, u"D"_s, 0, 0, u"M"_s, u"@M"_s, {{26, u"#12XY56"_s}})},
         u"'#12XY56' は色ではありません"_s},
        {"bad integer",
         {header(u"S1"_s, u"L"_s, QString())},
         {cell(u"S1"_s, u"D"_s, 0, 0, u"M"_s, u"@M"_s, {{13, u"left"_s}})},
         u"data.txt の 1 行目: 13 列目 (X)"_s},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(terminal.writeGroup(u"G1"_s, c.headerLines, c.dataLines));
        try {
            open(u"S1"_s);
            ADD_FAILURE() << c.name << ": built";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(c.expectedPart))
                << c.name << ": " << e.message().toStdString();
        }
    }
    // A group that was never written makes FormShow itself throw.
    auto form = std::make_unique<Tvelmora02Frm>(terminal.parts(), &dialogs);
    form->model().state().GrpID = u"missing"_s;
    EXPECT_THROW(form->FormShow(), Error);
}

} // namespace

namespace {

TEST_F(EntryScreen, PortraitScreenTurnsTheDisplayAndTurnsItBackAtTheEnd)
{
    FakeDisplay display;
    const PrimaryDisplayScope turning(display);
    ASSERT_TRUE(terminal.writeGroup(u"G1"_s, {header(u"S1"_s, u"P"_s, QString())},
                                    {cell(u"S1"_s, u"D"_s, 0, 0, u"M"_s, u"@M"_s)}));
    // The form is built and destroyed at once. The display records a turn to 90 degrees at the
    // build and a turn back to the default when the form goes.
    open(u"S1"_s).reset();
    EXPECT_EQ(display.turns(),
              (std::vector<std::uint32_t>{ScreenRotation::DMDO_90, ScreenRotation::DMDO_DEFAULT}));
}

// A form of the other orientation would lie partly off the screen, keypad included: the build
// stops with a message naming the orientation the document needs.
TEST_F(EntryScreen, DisplayThatDoesNotTurnStopsTheBuildUnlessItStandsRight)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The "no turn needed" case relies on this landscape screen to build without turning.
    ASSERT_LE(screen.height(), screen.width()); // the test platform's screen is not portrait
    struct Case {
        const char *name;
        std::optional<ScreenRotation::DisplaySettings> settings; // none: cannot be read
        bool refuses;
        QString orientation;
        QString expectedPart; // empty: the screen is built
    } cases[] = {
        {"turn refused", ScreenRotation::DisplaySettings{1280, 800, 0}, true, u"P"_s,
         u"縦向きの画面が必要ですが、画面の向きを変えられませんでした。\n\nBadMatch"_s},
        {"no turn, landscape screen", std::nullopt, false, u"P"_s,
         u"この文書には縦向きの画面が必要ですが、この端末の画面は向きを変えられません。"_s},
        {"no turn needed", std::nullopt, false, u"L"_s, QString()},
    };
    for (const Case &c : cases) {
        // A case without settings makes a display whose settings cannot be read. refuse makes an
        // attempted turn fail, and BadMatch appears in the message.
        FakeDisplay display(c.settings);
        display.refuse = c.refuses;
        const PrimaryDisplayScope scope(display);
        ASSERT_TRUE(terminal.writeGroup(u"G1"_s, {header(u"S1"_s, c.orientation, QString())},
                                        {cell(u"S1"_s, u"D"_s, 0, 0, u"M"_s, u"@M"_s)}));
        try {
            const auto form = open(u"S1"_s);
            EXPECT_TRUE(c.expectedPart.isEmpty()) << c.name << ": built";
            EXPECT_NE(form->cellControl(0, 0), nullptr) << c.name;
        } catch (const Error &e) {
            EXPECT_TRUE(!c.expectedPart.isEmpty() && e.message().contains(c.expectedPart))
                << c.name << ": " << e.message().toStdString();
        }
        // Build failures arrive as thrown errors, never through the dialogs, in every case.
        EXPECT_TRUE(dialogs.errors.isEmpty()) << c.name;
    }
}

// Rows other than "H" and "D" lie in the data area without making it scroll further.
TEST_F(EntryScreen, CellsOfOtherRowsStayVisibleWhereTheyFall)
{
    struct Case {
        const char *name;
        QStringList data;
        int scrollRange;
    } cases[] = {
        {"below the last data cell",
         {cell(u"S1"_s, u"D"_s, 0, 0, u"M"_s, u"@D"_s),
          cell(u"S1"_s, u"E"_s, 1, 0, u"M"_s, u"@E"_s, {{14, u"300"_s}})},
         44},
        {"no data rows at all",
         {cell(u"S1"_s, u"E"_s, 0, 0, u"S"_s, QString(), {{14, u"200"_s}})},
         0},
        {"data rows scroll",
         {cell(u"S1"_s, u"D"_s, 0, 0, u"M"_s, u"@D"_s, {{14, u"1000"_s}}),
          cell(u"S1"_s, u"E"_s, 1, 0, u"M"_s, u"@E"_s, {{14, u"300"_s}}),
          cell(u"S1"_s, u"E"_s, 2, 0, u"M"_s, u"@F"_s, {{14, u"1300"_s}})},
         1040},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(terminal.writeGroup(u"G1"_s, {header(u"S1"_s, u"L"_s, QString())}, c.data));
        const auto form = open(u"S1"_s);
        // The form is shown so the viewport has its real height before the scroll bar is read.
        form->show();
        EXPECT_EQ(form->scrollRange(), c.scrollRange) << c.name;
        const int viewport = form->sV()->viewport()->height();
        // The scroll bar's maximum is the range minus the viewport height, and never below 0.
        EXPECT_EQ(form->sV()->verticalScrollBar()->maximum(), std::max(0, c.scrollRange - viewport))
            << c.name;
        // The E cell is row 1 when a case has two or three lines, and row 0 in the single-line
        // case.
        QWidget *other = form->cellControl(c.data.size() == 1 ? 0 : 1, 0);
        ASSERT_NE(other, nullptr) << c.name;
        // Inside the content (nothing clips it) and inside the shown part of the area.
        EXPECT_TRUE(form->sV()->widget()->rect().contains(other->geometry())) << c.name;
        const QRect shown(other->mapTo(form->sV()->viewport(), QPoint(0, 0)), other->size());
        // The E cell must also be inside the visible part of the viewport at the starting scroll
        // position.
        EXPECT_TRUE(form->sV()->viewport()->rect().contains(shown)) << c.name;
    }
}

} // namespace

namespace {

TEST(MessageBoxes, ScreenQuestionsAreWarningsWithTheirCaptions)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString yes, no, focused;
    // The timer fires once askYesNo's modal loop is running, reads the box, and presses Yes so the
    // call returns.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        // An empty string means the box has no default button.
        focused = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(QMessageBox::Yes)->click();
    });
    MessageBoxDialogs dialogs(nullptr);
    // The second and third arguments become the captions of Yes and No, as the checks below
    // confirm.
    EXPECT_EQ(dialogs.askYesNo(u"入力画面を切り替えます。"_s, u"切替"_s, u"保存"_s),
              QuestionAnswer::Yes);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(yes, u"切替"_s);
    EXPECT_EQ(no, u"保存"_s);
    EXPECT_EQ(focused, u"切替"_s);
}

// Each way out of a Yes/No box tells apart: a button, or neither (Escape, the close box), which
// the screen-change question takes as going straight on rather than as "保存".
TEST(MessageBoxes, AQuestionClosedWithoutAButtonSaysSo)
{
    const struct {
        const char *name;
        std::function<void(QMessageBox *)> close;
        QuestionAnswer expected;
    } cases[] = {
        {"yes", [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); },
         QuestionAnswer::Yes},
        {"no", [](QMessageBox *box) { box->button(QMessageBox::No)->click(); }, QuestionAnswer::No},
        {"escape", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); },
         QuestionAnswer::Closed},
        {"close box", [](QMessageBox *box) { box->close(); }, QuestionAnswer::Closed},
    };
    for (const auto &c : cases) {
        // Each failure is labelled with its case name, since all four cases ask the same question.
        SCOPED_TRACE(c.name);
        // Reset in each pass; the lambda counts the buttons the box shows before it closes the
        // box.
        int visibleButtons = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *button : box->buttons())
                visibleButtons += button->isVisible() ? 1 : 0;
            c.close(box);
        });
        MessageBoxDialogs dialogs(nullptr);
        EXPECT_EQ(dialogs.askYesNo(u"入力画面を切り替えます。"_s, u"切替"_s, u"保存"_s),
                  c.expected);
        // Only Yes and No are shown, even though Escape and the close box also end the question.
        EXPECT_EQ(visibleButtons, 2);
    }
}

} // namespace
