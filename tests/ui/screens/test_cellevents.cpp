/*
 * Each test drives a real input screen through the InputScreenTest fixture. It opens a header and
 * a set of cells, then types, taps controls and the keypad, and checks four things: the stored
 * value, the extra data a cell's command line writes, the name of the focused cell and the
 * control's colours. ran() gives a cell a command line that writes "ran" under its own extra name,
 * so extra() shows whether that line ran. The dialogs member collects messages, errors and
 * question answers instead of showing them, and each test reads them from there. Focus names read
 * as Cell plus a three-digit row and a three-digit column, so Cell001002 is row 1, column 2.
 */
#include "core/commands/commandrunner.h"
#include "core/commands/extradata.h"
#include "support/inputscreen.h"
#include "support/qstringprinter.h"
#include "ui/controls/xcheckbox.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xinplacelist.h"
#include "ui/controls/xpanel.h"
#include "ui/screens/cellevents.h"

#include <QScrollArea>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// QString::arg fills %1, leaving one percent sign: ran("need") gives putextra("%need","ran"),
// which extra("need") reads back.
QString ran(const char *name)
{
    return uR"(putextra("%%1","ran"))"_s.arg(QString::fromLatin1(name));
}

// Row 0: the record key, a cell whose input waits for the empty "@INSP", "@INSP" itself (no
// focus colours), a date; row 1: three check boxes of one group, one that "@FILLED" holds, and
// "@FILLED"; row 2: two toggles of one group, a list, a button waiting for "@INSP".
QStringList eventCells()
{
    // The fifth and sixth numbers are each cell's tag and the tag the focus moves to after a
    // commit; for example, @DAY (tag 4, next 1) hands the focus back to the key cell. The button
    // has -1.
    return {
        inputCell(0, 0, u"C"_s, u"@KEY"_s, 1, 2, {{53, uR"(setkey("@KEY"))"_s}}),
        inputCell(0, 1, u"M"_s, u"@NEED"_s, 2, 3, {{56, u"@INSP,%nobody"_s}, {52, ran("need")}}),
        inputCell(0, 2, u"M"_s, u"@INSP"_s, 3, 4,
                  {{8, u"検査者"_s}, {29, QString()}, {30, QString()}, {52, ran("insp")}}),
        inputCell(0, 3, u"D"_s, u"@DAY"_s, 4, 1, {{39, uR"("D","yyyy/mm/dd")"_s}}),
        inputCell(1, 0, u"X"_s, u"@X1"_s, 10, 11, {{55, u"g"_s}}),
        inputCell(1, 1, u"X"_s, u"@X2"_s, 11, 12, {{55, u"g"_s}, {52, ran("x2")}}),
        inputCell(1, 2, u"X"_s, u"@X3"_s, 12, 13, {{55, u"g"_s}}),
        inputCell(1, 3, u"X"_s, u"@XC"_s, 13, 14, {{57, u"@FILLED"_s}}),
        inputCell(1, 4, u"M"_s, u"@FILLED"_s, 14, 14, {{8, u"記入欄"_s}}),
        inputCell(2, 0, u"G"_s, u"@G1"_s, 20, 21, {{55, u"t"_s}}),
        inputCell(2, 1, u"G"_s, u"@G2"_s, 21, 20, {{55, u"t"_s}, {52, ran("g2")}}),
        inputCell(2, 2, u"L"_s, u"@LIST"_s, 22, 1, {{58, uR"("A","B")"_s}, {52, ran("list")}}),
        inputCell(2, 3, u"B"_s, u"@BTN"_s, 23, -1, {{56, u"@INSP"_s}, {52, ran("btn")}}),
    };
}

class CellEventsTest : public InputScreenTest
{
protected:
    void SetUp() override
    {
        // Enters R1 in the key cell, so each test starts on a record with the focus on the next
        // tag, Cell000001.
        open({inputHeader(u"L"_s, u"@KEY"_s)}, eventCells());
        enterRecordKey(0, 0, u"R1"_s);
    }
    QString extra(const char *name) const
    {
        // Extra names carry a % prefix, matching what ran() writes.
        return extraValue(form->model().session(), u"%"_s + QString::fromLatin1(name));
    }
    const TCellAttr &cell(int row, int column) const
    {
        // Data shows what the cell holds even when no value has been stored.
        return form->model().grid().at(row, column);
    }
    void typeAndEnter(int row, int column, const QString &text) const
    {
        // Focusing first makes the keystrokes and the Enter go to that cell's edit, so the commit
        // happens on it.
        focus(row, column);
        QTest::keyClicks(edit(row, column), text);
        QTest::keyClick(edit(row, column), Qt::Key_Return);
    }
    void tapControl(int row, int column) const
    {
        // Clicks the centre of the control so the tap lands inside it whatever its size.
        QWidget *w = form->cellControl(row, column);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
};

TEST_F(CellEventsTest, EnterCommitsAndFollowsTheTagChain)
{
    EXPECT_EQ(stored(u"@KEY"_s)->data, u"R1"_s);
    EXPECT_EQ(focusedName(), u"Cell000001"_s);
    // @INSP has tag 3 and next tag 4, so after Enter the focus moves to the date cell, Cell000003.
    typeAndEnter(0, 2, u"yamada"_s);
    EXPECT_EQ(focusedName(), u"Cell000003"_s);
    typeAndEnter(0, 3, u"20260115"_s);
    // The date cell's format attribute shows separators, while the stored data keeps the plain
    // digits.
    EXPECT_EQ(edit(0, 3)->text(), u"2026/01/15"_s);
    EXPECT_EQ(stored(u"@DAY"_s)->data, u"20260115"_s);
    EXPECT_EQ(stored(u"@DAY"_s)->formatted, u"2026/01/15"_s);
    EXPECT_EQ(focusedName(), u"Cell000000"_s); // tag 4 hands back to tag 1, the key cell
    // Back in the date cell, its separators are gone for editing.
    focus(0, 3);
    EXPECT_EQ(edit(0, 3)->text(), u"20260115"_s);
}

TEST_F(CellEventsTest, InputConditionBlocksAndEmptiesTheEdit)
{
    // @NEED waits for @INSP and %nobody; @INSP is still empty, so the Enter is refused with one
    // message listing both.
    typeAndEnter(0, 1, u"abc"_s);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0],
              u"以下の入力項目が、入力条件として登録されています。\r\n\r\n検査者\r\n%nobody\r\n"_s);
    EXPECT_EQ(edit(0, 1)->text(), QString());
    EXPECT_EQ(cell(0, 1).Data, QString());
    EXPECT_FALSE(stored(u"@NEED"_s).has_value());
    EXPECT_EQ(extra("need"), QString());
    EXPECT_EQ(focusedName(), u"Cell000001"_s);

    // An empty value passes: it is stored and the command line runs.
    QTest::keyClick(edit(0, 1), Qt::Key_Return);
    // No second message appears, because the condition applies only to a non-empty value.
    EXPECT_EQ(dialogs.messages.size(), 1);
    ASSERT_TRUE(stored(u"@NEED"_s).has_value());
    EXPECT_EQ(stored(u"@NEED"_s)->data, QString());
    EXPECT_EQ(extra("need"), u"ran"_s);
}

TEST_F(CellEventsTest, LeavingWithoutEnterStoresButRunsNothing)
{
    focus(0, 3);
    QTest::keyClicks(edit(0, 3), u"20260301"_s);
    focus(0, 2);
    // Leaving stores the value and shows it formatted, but Enter was never pressed, so no command
    // line runs.
    EXPECT_EQ(edit(0, 3)->text(), u"2026/03/01"_s);
    EXPECT_EQ(stored(u"@DAY"_s)->formatted, u"2026/03/01"_s);
    EXPECT_EQ(edit(0, 3)->color(), QColor(0xE3, 0xF1, 0xFF)); // entered colours
    // The @INSP cell has equal (empty) focus colours: it keeps its normal ones.
    EXPECT_EQ(edit(0, 2)->color(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(edit(0, 2)->fontColor(), QColor(0, 0, 0));
    focus(0, 3);
    // Yellow is the focus colour; the light blue shown after leaving marks a cell that holds a
    // value.
    EXPECT_EQ(edit(0, 3)->color(), QColor(0xFF, 0xF2, 0xA8));
    // Keys go straight to the @INSP edit while another cell is focused; leaving afterwards still
    // runs none of @INSP's line.
    QTest::keyClicks(edit(0, 2), u"x"_s);
    focus(0, 1);
    EXPECT_EQ(extra("insp"), QString());
}

TEST_F(CellEventsTest, HeldRangeKeepsTheFocusAndTheLeaveWritesAgain)
{
    focus(0, 2);
    QTest::keyClicks(edit(0, 2), u"99"_s);
    // Set before Enter, as a held range check leaves it: the value is stored and the line runs,
    // but the focus stays on the cell and input stays open.
    form->model().state().outOfRange = true; // as a held range check leaves it
    QTest::keyClick(edit(0, 2), Qt::Key_Return);
    EXPECT_EQ(stored(u"@INSP"_s)->data, u"99"_s);
    EXPECT_EQ(extra("insp"), u"ran"_s);
    EXPECT_EQ(focusedName(), u"Cell000002"_s);
    EXPECT_TRUE(form->model().state().startInput);

    form->model().state().outOfRange = false;
    // With the out-of-range state accepted on the cell, the typed 5 is appended to 99 and leaving
    // writes 995 again, with paramId 0.
    form->model().grid().cell(0, 2).cmdID = ENTRY_OUT_OF_RANGE_ACCEPTED;
    QTest::keyClicks(edit(0, 2), u"5"_s);
    focus(0, 1);
    EXPECT_EQ(stored(u"@INSP"_s)->data, u"995"_s);
    EXPECT_EQ(stored(u"@INSP"_s)->paramId, 0);
    EXPECT_EQ(edit(0, 2)->color(), QColor(0xFF, 0xD6, 0xD6)); // out of range 1
}

TEST_F(CellEventsTest, CheckBoxGroupOfThree)
{
    tapControl(1, 0);
    tapControl(1, 2);
    // Only one box of group g stays set: checking @X3 stored 0 for @X1.
    EXPECT_EQ(stored(u"@X1"_s)->data, u"0"_s);
    EXPECT_EQ(stored(u"@X3"_s)->data, u"1"_s);
    tapControl(1, 1);
    auto *x1 = control<TxCheckBox>(1, 0);
    auto *x2 = control<TxCheckBox>(1, 1);
    auto *x3 = control<TxCheckBox>(1, 2);
    EXPECT_FALSE(x1->isChecked());
    EXPECT_TRUE(x2->isChecked());
    EXPECT_FALSE(x3->isChecked());
    EXPECT_EQ(stored(u"@X3"_s)->data, u"0"_s);
    EXPECT_EQ(stored(u"@X2"_s)->data, u"1"_s);
    EXPECT_EQ(x1->color(), QColor(0xFF, 0xFF, 0xFF));
    // @X2's next tag is 12, which is row 1, column 2.
    EXPECT_EQ(focusedName(), u"Cell001002"_s); // on to tag 12
    EXPECT_EQ(extra("x2"), u"ran"_s);
    EXPECT_TRUE(form->l_keyPad()->isHidden()); // a check box hides the keypad

    // Clearing the extra data means any later "ran" must come from a new run.
    form->model().session().ExtraData = {};
    tapControl(1, 1); // unchecking leaves the group alone and runs nothing
    EXPECT_EQ(stored(u"@X2"_s)->data, u"0"_s);
    EXPECT_EQ(stored(u"@X1"_s)->data, u"0"_s);
    EXPECT_EQ(extra("x2"), QString());
    // The keypad's Enter runs the click again on the unchanged state.
    focus(1, 0);
    // The box is set directly, without a click; the keypad's Enter then commits that state as 1.
    x1->setChecked(true);
    tap({"pb_ent"});
    EXPECT_EQ(stored(u"@X1"_s)->data, u"1"_s);
}

TEST_F(CellEventsTest, CancelConditionKeepsTheBoxChecked)
{
    // The first check passes because @FILLED is still empty; once it holds a value, unchecking is
    // refused and the box stays checked.
    tapControl(1, 3);
    EXPECT_EQ(stored(u"@XC"_s)->data, u"1"_s);
    typeAndEnter(1, 4, u"memo"_s);
    tapControl(1, 3);
    EXPECT_TRUE(control<TxCheckBox>(1, 3)->isChecked());
    EXPECT_EQ(stored(u"@XC"_s)->data, u"1"_s);
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The message names the @FILLED cell's caption from its attribute and asks for the condition
    // data to be cleared first.
    EXPECT_EQ(dialogs.messages[0],
              u"以下の入力項目が、入力条件として登録されています。\r\n\r\n記入欄\r\n\r\n"
              u"先に、上記の入力条件のデータを取消してください。"_s);
}

TEST_F(CellEventsTest, TogglesInAGroup)
{
    auto *g1 = control<TColorSpeedButton>(2, 0);
    auto *g2 = control<TColorSpeedButton>(2, 1);
    tapControl(2, 0);
    EXPECT_TRUE(g1->isChecked());
    EXPECT_EQ(cell(2, 0).Data, u"1"_s);
    // A checked toggle takes the entered colour; once switched off it goes back to white.
    EXPECT_EQ(g1->color(), QColor(0xE3, 0xF1, 0xFF));
    tapControl(2, 1);
    EXPECT_FALSE(g1->isChecked());
    EXPECT_TRUE(g2->isChecked());
    EXPECT_EQ(stored(u"@G1"_s)->data, u"0"_s);
    EXPECT_EQ(stored(u"@G2"_s)->data, u"1"_s);
    EXPECT_EQ(extra("g2"), u"ran"_s);
    form->model().session().ExtraData = {};
    tapControl(2, 1); // off: the other stays off, nothing runs
    EXPECT_FALSE(g1->isChecked());
    EXPECT_FALSE(g2->isChecked());
    EXPECT_EQ(stored(u"@G2"_s)->data, u"0"_s);
    EXPECT_EQ(g2->color(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(extra("g2"), QString());
}

TEST_F(CellEventsTest, ListsAndButtons)
{
    auto *list = control<TxComboBox>(2, 2);
    focus(2, 2);
    // The accepted out-of-range state alone does not colour the list: with nothing picked, leaving
    // keeps the normal colours.
    form->model().grid().cell(2, 2).cmdID = ENTRY_OUT_OF_RANGE_ACCEPTED;
    focus(0, 2);
    EXPECT_EQ(list->color(), QColor(0xFF, 0xFF, 0xFF)); // nothing picked: normal colours

    focus(2, 2);
    list->setItemIndex(1);
    // A pick stores B, runs the line and moves the focus to the next tag, 1, which is the key
    // cell.
    list->setText(u"B"_s); // what a pick from the drop-down list does
    EXPECT_EQ(stored(u"@LIST"_s)->data, u"B"_s);
    EXPECT_EQ(extra("list"), u"ran"_s);
    EXPECT_EQ(focusedName(), u"Cell000000"_s);
    EXPECT_EQ(list->color(), QColor(0xFF, 0xD6, 0xD6)); // picked and held: out of range 1

    // The button waits for @INSP, which is still empty, so the tap gives one message and runs
    // nothing.
    tapControl(2, 3); // the button waits for @INSP
    EXPECT_EQ(extra("btn"), QString());
    ASSERT_EQ(dialogs.messages.size(), 1);
    typeAndEnter(0, 2, u"yamada"_s);
    tapControl(2, 3);
    EXPECT_EQ(extra("btn"), u"ran"_s);
    EXPECT_EQ(control<TColorSpeedButton>(2, 3)->color(), QColor(0xFF, 0xFF, 0xFF));
}

TEST_F(CellEventsTest, ErrorsAreShownAndTheScreenGoesOn)
{
    focus(0, 3);
    // The x makes the date unreadable: an error is shown, nothing is stored, and input stays open
    // on the same cell.
    QTest::keyClicks(edit(0, 3), u"2026x015"_s);
    QTest::keyClick(edit(0, 3), Qt::Key_Return);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_FALSE(stored(u"@DAY"_s).has_value());
    EXPECT_TRUE(form->model().state().startInput);
    EXPECT_EQ(focusedName(), u"Cell000003"_s);
    // The keypad's clear empties the bad text so the digits typed next form a valid date.
    tap({"pb_clr"});
    tap({"pb_2", "pb_0", "pb_2", "pb_6", "pb_0", "pb_4", "pb_0", "pb_1", "pb_ent"});
    EXPECT_EQ(stored(u"@DAY"_s)->formatted, u"2026/04/01"_s);
}

TEST_F(CellEventsTest, APickAfterTheProgramSetTheListIsStored)
{
    auto *list = control<TxComboBox>(2, 2);
    focus(2, 2);
    // A value set by a command line keeps the focus on the list and runs none of the list's line.
    form->runner().ExecCommand(uR"(settext("@LIST","A"))"_s); // the list keeps the focus
    EXPECT_EQ(list->text(), u"A"_s);
    EXPECT_EQ(extra("list"), QString()); // a value the program set runs no line
    list->setItemIndex(1);
    list->setText(u"B"_s); // the worker's pick
    EXPECT_EQ(stored(u"@LIST"_s)->data, u"B"_s);
    EXPECT_EQ(extra("list"), u"ran"_s);
}

TEST_F(CellEventsTest, UnlockCommitsTheCheckedCellAgain)
{
    focus(0, 2);
    QTest::keyClicks(edit(0, 2), u"7"_s);
    // The @INSP text is typed but not committed; the unlock click below is what stores it and runs
    // its line.
    form->model().GetCellInfo(u"@INSP"_s, -2);
    form->LockScreen();
    // Locking disables the scroll area and shows the lock panel; unlocking reverses both.
    EXPECT_FALSE(form->sV()->isEnabled());
    EXPECT_TRUE(form->LockPanel()->isVisibleTo(form.get()));
    QTest::mouseClick(form->UnLockbtn(), Qt::LeftButton);
    EXPECT_TRUE(form->sV()->isEnabled());
    EXPECT_FALSE(form->LockPanel()->isVisibleTo(form.get()));
    EXPECT_EQ(stored(u"@INSP"_s)->data, u"7"_s);
    EXPECT_EQ(extra("insp"), u"ran"_s);
}

TEST_F(InputScreenTest, OnScreenKeyboardFollowsFreeTextCells)
{
    struct Case {
        const char *setting;
        bool opens;
    } cases[] = {
        {"sleep 30", true},                  // stands in for the keyboard program
        {"no-such-keyboard-program", false}, // skipped without a word
    };
    for (const Case &c : cases) {
        // Each case writes its own setting and opens a new screen, so the keyboard program is read
        // afresh.
        ASSERT_TRUE(terminal.writeConfig(
            u"MYSUSE=OFF\nTOUCHKEYBOARD=%1\n"_s.arg(QString::fromLatin1(c.setting))));
        open({inputHeader(u"L"_s, u"@NUM"_s)},
             {inputCell(0, 0, u"N"_s, u"@NUM"_s, 1, 2), inputCell(0, 1, u"J"_s, u"@NAME"_s, 2, 1)});
        TouchKeyboard &keyboard = form->cellInput().touchKeyboard();
        EXPECT_FALSE(keyboard.isOpen());
        // Only the J cell (@NAME) opens the keyboard; moving to the N cell closes it, and a
        // program that cannot start gives no error.
        focus(0, 1);
        if (c.opens) {
            EXPECT_TRUE(keyboard.isOpen()) << c.setting;
        }
        focus(0, 0);
        EXPECT_FALSE(keyboard.isOpen()) << c.setting;
        EXPECT_TRUE(dialogs.errors.isEmpty());
        // Resetting the form closes the screen, so the next case's open starts clean.
        form.reset();
    }
}

// Each kind of cell with a line that fails: the error is shown and the worker stays on the
// cell (the value already taken stays).
TEST_F(InputScreenTest, AnErrorInTheCellsLineKeepsTheWorkerOnTheCell)
{
    // A command line the runner fails on; every cell's next tag is 9, the @NEXT cell, Cell001000,
    // so a commit that went through would move the focus there.
    const QString failing = uR"~(if("(","",""))~"_s;
    open({inputHeader(u"L"_s, u"@E"_s)},
         {inputCell(0, 0, u"M"_s, u"@E"_s, 1, 9, {{52, failing}}),
          inputCell(0, 1, u"L"_s, u"@L"_s, 2, 9, {{52, failing}, {58, uR"("A","B")"_s}}),
          inputCell(0, 2, u"X"_s, u"@X"_s, 3, 9, {{52, failing}}),
          inputCell(0, 3, u"G"_s, u"@G"_s, 4, 9, {{52, failing}}),
          inputCell(1, 0, u"M"_s, u"@NEXT"_s, 9, 9)});
    auto tapCell = [this](int column) {
        QWidget *w = form->cellControl(0, column);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    };
    struct Case {
        const char *name;
        int column;
        std::function<void()> act;
        QString stored;
    } cases[] = {
        {"edit", 0,
         [&] {
             QTest::keyClicks(edit(0, 0), u"5"_s);
             QTest::keyClick(edit(0, 0), Qt::Key_Return);
         },
         u"5"_s},
        {"list", 1,
         [&] {
             control<TxComboBox>(0, 1)->setItemIndex(1);
             control<TxComboBox>(0, 1)->setText(u"B"_s); // a pick from the drop-down list
         },
         u"B"_s},
        {"check box", 2, [&] { tapCell(2); }, u"1"_s},
        {"toggle", 3, [&] { tapCell(3); }, u"1"_s},
    };
    for (const Case &c : cases) {
        // Errors are counted from this point, so each case must add exactly one.
        focus(0, c.column);
        const QString before = focusedName();
        const qsizetype errors = dialogs.errors.size();
        c.act();
        EXPECT_EQ(dialogs.errors.size(), errors + 1) << c.name;
        EXPECT_EQ(focusedName(), before) << c.name;
        EXPECT_NE(focusedName(), u"Cell001000"_s) << c.name;
        EXPECT_EQ(form->model().grid().at(0, c.column).Data, c.stored) << c.name; // kept
        // Only the edit case keeps input open; the list, check box and toggle commit as soon as
        // they are acted on.
        if (c.column == 0) {
            EXPECT_TRUE(form->model().state().startInput); // the edit is not committed yet
        }
    }
}

TEST_F(InputScreenTest, TheScreenIsLeftOnlyThroughItsQuestion)
{
    open({inputHeader(u"L"_s, u"@NUM"_s)}, {inputCell(0, 0, u"N"_s, u"@NUM"_s, 1, 1)});
    // Escape neither leaves the screen nor asks anything.
    QTest::keyClick(edit(0, 0), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(dialogs.questions.empty());

    dialogs.answer = false;
    // The first close is answered no, so the screen stays up; the second is answered yes and ends
    // with ResultBackToLists.
    form->close(); // what the window system's close button does
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0].title, u"終了前の確認"_s);
    EXPECT_EQ(dialogs.questions[0].message,
              u"入力画面を終了しメニューに戻ります。よろしいですか"_s);
    dialogs.answer = true;
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), Tvelmora02Frm::ResultBackToLists);
}

TEST_F(InputScreenTest, ScreenListSwitchesToThePickedScreen)
{
    open({inputHeader(u"L"_s, u"@NUM"_s)}, {inputCell(0, 0, u"N"_s, u"@NUM"_s, 1, 1)});
    TxComboBox *names = form->scrnList();
    names->setItems({u"入力"_s, u"測定"_s});
    form->scrnIDList()->setItems({u"S1"_s, u"S2"_s});
    // The two lists run in parallel: picking name index 1 switches to the ID at the same index,
    // S2.
    names->setItemIndex(1);
    names->setText(u"測定"_s); // what a pick from its drop-down list does
    EXPECT_EQ(form->result(), Tvelmora02Frm::ResultSwitchScreen);
    EXPECT_EQ(form->switchedScreen(), u"S2"_s);
}

} // namespace
