/*
 * Drives the input screen's on-screen keypad through taps and focus changes, then checks key
 * layout, captions, enabled states, the edits' text, the stored values and the dialogs raised. The
 * Keypad fixture opens one screen built from keypadCells with a fixed clock, while the
 * InputScreenTest cases open screens of their own. Tapping only changes the edit or buffer text
 * until Enter commits it to the model. Which keypad shows depends on the header, the focused
 * cell's settings, the orientation and KeyBoardBtnClick toggles.
 */
#include "core/commands/extradata.h"
#include "support/inputscreen.h"
#include "support/primarydisplayscope.h"
#include "support/qstringprinter.h"
#include "ui/controls/xpanel.h"
#include "ui/screens/cellevents.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// A fixed clock makes the date key's output the same on every run.
QDateTime fixedClock()
{
    return QDateTime(QDate(2026, 3, 7), QTime(9, 5));
}

// One row of every keypad kind: the record key, a number of at most three characters, choice
// buttons, a date, an alphanumeric cell; a second row with a cell that keeps the keypad hidden.
QStringList keypadCells()
{
    // The two numbers after each cell's name are its tag and the tag that focus moves to next: the
    // key cell (1, 2) hands on to the number cell tagged 2, and the last cell (6, 1) wraps back to
    // tag 1.
    return {
        inputCell(0, 0, u"C"_s, u"@KEY"_s, 1, 2, {{53, uR"(setkey("@KEY"))"_s}}),
        inputCell(0, 1, u"N"_s, u"@NUM"_s, 2, 3,
                  {{38, u"3"_s}, {52, uR"(putextra("%num","ran"))"_s}}),
        inputCell(0, 2, u"K"_s, u"@CHOICE"_s, 3, 4, {{38, u"5"_s}, {58, u"button:1:OK,2:NG"_s}}),
        inputCell(0, 3, u"D"_s, u"@DAY"_s, 4, 5,
                  {{38, u"8"_s}, {39, uR"("D","yyyy/mm/dd")"_s}, {57, u"@NUM"_s}}),
        inputCell(0, 4, u"C"_s, u"@CODE"_s, 5, 6),
        inputCell(1, 0, u"M"_s, u"@NOTE"_s, 6, 1, {{28, u"off"_s}}),
    };
}

class Keypad : public InputScreenTest
{
protected:
    void SetUp() override
    {
        open({inputHeader(u"L"_s, u"@KEY"_s)}, keypadCells());
        // The clock is replaced only after open, because the keypad belongs to the form that open
        // creates.
        form->keyPad().setClock(&fixedClock);
    }
    // Collects every character key's caption in index order, so one comparison covers the whole
    // page.
    QStringList captions() const
    {
        QStringList texts;
        for (int i = 0; i < KEY_COUNT; ++i)
            texts << form->keyPad().characterKey(i)->text();
        return texts;
    }
    QList<bool> enabled() const
    {
        QList<bool> states;
        for (int i = 0; i < KEY_COUNT; ++i)
            states << form->keyPad().characterKey(i)->isEnabled();
        return states;
    }
};

// Names ending in P are the portrait keypad's keys; the rest belong to the landscape keypad.
TEST_F(Keypad, KeysSitWhereTheLayoutPutsThem)
{
    struct Case {
        const char *name;
        QRect geometry;
        const char *caption;
    } cases[] = {
        {"pb_1", {218, 8, 82, 74}, "1"},           {"pb_0", {570, 88, 82, 74}, "0"},
        {"pb_sp4", {834, 88, 82, 74}, ""},         {"pb_ent", {922, 8, 170, 154}, "Enter"},
        {"pb_ret", {1098, 88, 170, 74}, "Return"}, {"pb_1P", {202, 168, 63, 74}, "1"},
        {"pb_entP", {547, 88, 201, 154}, "Enter"}, {"pb_optionP", {616, 8, 63, 74}, "Opt"},
    };
    for (const Case &c : cases) {
        TColorSpeedButton *key = form->keyPad().key(QString::fromLatin1(c.name));
        ASSERT_NE(key, nullptr) << c.name;
        EXPECT_EQ(key->geometry(), c.geometry) << c.name;
        // Only portrait captions are compared here.
        if (QByteArray(c.name).endsWith("P")) {
            EXPECT_EQ(key->text(), QString::fromUtf8(c.caption)) << c.name;
        }
        // Every key, in either layout, shares one background colour, font colour and pixel size.
        EXPECT_EQ(key->color(), QColor(0x22, 0x22, 0x22));
        EXPECT_EQ(key->fontColor(), QColor(0x00, 0xCC, 0xFF));
        EXPECT_EQ(key->font().pixelSize(), 27);
    }
}

TEST_F(Keypad, NumberKeysStopAtTheLimitAndCommitThroughEnter)
{
    enterRecordKey(0, 0, u"A1"_s);
    EXPECT_EQ(focusedName(), u"Cell000001"_s); // the key cell hands on to tag 2
    EXPECT_EQ(captions(),
              (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s,
                           u"0"_s, u"+/-"_s, u"."_s, u"－"_s, QString()}));
    EXPECT_FALSE(form->keyPad().characterKey(KEY_SP1 + 3)->isEnabled());
    EXPECT_EQ(form->kbdDescPanel()->caption(), u"説明 @NUM"_s);

    // With a limit of three characters, 1, 2 and 3 fill the cell, so 4 is dropped and the sign
    // would make a fourth character.
    tap({"pb_1", "pb_2", "pb_3", "pb_4", "pb_sp1"});
    EXPECT_EQ(edit(0, 1)->text(), u"123"_s); // 4 and +/- find no room
    // Backspace leaves "12", and the sign then fits, giving "-12", so the sign counts toward the
    // limit.
    tap({"pb_bs", "pb_sp1"});
    EXPECT_EQ(edit(0, 1)->text(), u"-12"_s);
    tap({"pb_sp1"}); // at the limit: the sign cannot go either
    EXPECT_EQ(edit(0, 1)->text(), u"-12"_s);
    // From "-12", backspace leaves "-1" and the sign key takes the minus off again, giving "1".
    tap({"pb_bs", "pb_sp1"});
    EXPECT_EQ(edit(0, 1)->text(), u"1"_s);
    EXPECT_FALSE(stored(u"@NUM"_s).has_value()); // typing stores nothing

    // Enter stores the value in the record and the grid, runs the cell's putextra command and
    // moves focus to the tag-3 cell.
    tap({"pb_ent"});
    ASSERT_TRUE(stored(u"@NUM"_s).has_value());
    EXPECT_EQ(stored(u"@NUM"_s)->data, u"1"_s);
    EXPECT_EQ(form->model().grid().at(0, 1).Data, u"1"_s);
    EXPECT_EQ(extraValue(form->model().session(), u"%num"_s), u"ran"_s);
    EXPECT_EQ(focusedName(), u"Cell000002"_s);
}

TEST_F(Keypad, ChoiceButtonsReplaceTheText)
{
    focus(0, 2);
    // A choice cell shows only its two listed captions; every other key is blank and disabled.
    QStringList expected(KEY_COUNT, QString());
    expected[0] = u"OK"_s;
    expected[1] = u"NG"_s;
    EXPECT_EQ(captions(), expected);
    QList<bool> onlyTwo(KEY_COUNT, false);
    onlyTwo[0] = onlyTwo[1] = true;
    EXPECT_EQ(enabled(), onlyTwo);
    // Each choice tap replaces the text rather than appending, so after NG, OK, OK the cell holds
    // "OK".
    tap({"pb_2", "pb_1", "pb_1"});
    EXPECT_EQ(edit(0, 2)->text(), u"OK"_s);
}

TEST_F(Keypad, DateKeyAndClearFollowTheirRules)
{
    focus(0, 3);
    tap({"pb_9", "pb_sp2"}); // "日付" replaces whatever was typed
    EXPECT_EQ(edit(0, 3)->text(), u"20260307"_s);
    tap({"pb_clr"});
    EXPECT_EQ(edit(0, 3)->text(), QString());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // Once @NUM holds a value, the date is its cancel condition and cannot be cleared.
    tap({"pb_sp2"});
    // The value is written straight into the grid, bypassing the keypad, so only the model's state
    // decides whether clearing is allowed.
    form->model().grid().cell(0, 1).Data = u"12"_s;
    tap({"pb_clr"});
    EXPECT_EQ(edit(0, 3)->text(), u"20260307"_s);
    // The refusal is one message that names the depending cell by its description caption.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], u"以下の入力項目が、入力条件として登録されています。\r\n\r\n"
                                   u"説明 @NUM\r\n\r\n"
                                   u"先に、上記の入力条件のデータを取消してください。"_s);
}

TEST_F(Keypad, AlphanumericPagesRestartOnEntry)
{
    focus(0, 4);
    tap({"pb_sp2", "pb_3", "pb_sp4", "pb_0", "pb_sp1", "pb_1"});
    EXPECT_EQ(edit(0, 4)->text(), u"C 0"_s);
    // The page key moves the first key's caption on to the next page of letters.
    tap({"pb_sp3"});
    EXPECT_EQ(form->keyPad().characterKey(0)->text(), u"K"_s);
    focus(1, 0); // a free-text cell: every key blank
    EXPECT_EQ(captions(), QStringList(KEY_COUNT, QString()));
    // Coming back to the cell starts again from the digit page, whatever page was last shown.
    focus(0, 4);
    EXPECT_EQ(form->keyPad().characterKey(0)->text(), u"0"_s);
    EXPECT_EQ(form->keyPad().characterKey(9)->text(), u"9"_s);
}

TEST_F(Keypad, KeypadFollowsTheCellsWish)
{
    // The keypad is hidden by hand first, so the later checks show which cells bring it back.
    form->KeyBoardBtnClick();
    ASSERT_TRUE(form->l_keyPad()->isHidden());
    focus(1, 0); // KbdShowFocused "off": the keypad stays hidden
    EXPECT_TRUE(form->l_keyPad()->isHidden());
    // Even a tap on a cell whose setting keeps the keypad hidden leaves it hidden.
    QTest::mouseClick(edit(1, 0), Qt::LeftButton);
    EXPECT_TRUE(form->l_keyPad()->isHidden());
    focus(0, 4);
    EXPECT_FALSE(form->l_keyPad()->isHidden());
    EXPECT_TRUE(form->l_keyPadP()->isHidden());
    form->KeyBoardBtnClick();
    QTest::mouseClick(edit(0, 4), Qt::LeftButton); // a tap on the cell brings it back
    EXPECT_FALSE(form->l_keyPad()->isHidden());
}

TEST_F(Keypad, ReturnAsksAndLeavesOnlyOnYes)
{
    focus(0, 1);
    tap({"pb_5"});
    // With the default "no" answer, Return leaves the screen, the typed text and the focus
    // unchanged.
    tap({"pb_ret"});
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0].title, u"終了前の確認"_s);
    EXPECT_EQ(dialogs.questions[0].message,
              u"入力画面を終了しメニューに戻ります。よろしいですか"_s);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(edit(0, 1)->text(), u"5"_s);
    EXPECT_EQ(focusedName(), u"Cell000001"_s);

    // With a "yes" answer the form closes and reports that it went back to the lists.
    dialogs.answer = true;
    form->docNameClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), Tvelmora02Frm::ResultBackToLists);
}

TEST_F(InputScreenTest, BufferPanelCarriesTheTextInKeypadMode)
{
    // The header's third argument puts this screen in the mode where typed keys fill the KbdData
    // panel rather than the edit.
    open({inputHeader(u"L"_s, u"@KEY"_s, u"K"_s)},
         {inputCell(0, 0, u"C"_s, u"@KEY"_s, 1, 2, {{53, uR"(setkey("@KEY"))"_s}}),
          inputCell(0, 1, u"N"_s, u"@NUM"_s, 2, 3, {{40, QString()}}),
          inputCell(0, 2, u"N"_s, u"@NEXT"_s, 3, 2)});
    enterRecordKey(0, 0, u"K9"_s);
    ASSERT_EQ(focusedName(), u"Cell000001"_s);
    tap({"pb_4", "pb_2"});
    EXPECT_EQ(form->KbdData()->caption(), u"42"_s);
    EXPECT_EQ(edit(0, 1)->text(), QString());
    tap({"pb_ent"});
    EXPECT_EQ(stored(u"@NUM"_s)->data, u"42"_s);
    EXPECT_EQ(focusedName(), u"Cell000002"_s);
    EXPECT_EQ(form->KbdData()->caption(), QString()); // emptied on leaving

    // Coming back loads the buffer from the cell; leaving without Enter keeps the cell's text.
    focus(0, 1);
    EXPECT_EQ(form->KbdData()->caption(), u"42"_s);
    tap({"pb_7"});
    focus(0, 2);
    EXPECT_EQ(form->KbdData()->caption(), QString());
    EXPECT_EQ(edit(0, 1)->text(), u"42"_s);
}

TEST_F(InputScreenTest, ScreenSettingDecidesTheKeypadAtTheStartCell)
{
    // The header asks for no keypad; the start cell would want one, but the screen's word holds
    // until the worker moves on.
    QString header = inputHeader(u"L"_s, u"@A"_s);
    // Turning the header's "show" into "off" asks for no keypad at the start cell.
    header.replace(u"\"show\""_s, u"\"off\""_s);
    open({header},
         {inputCell(0, 0, u"N"_s, u"@A"_s, 1, 2), inputCell(0, 1, u"N"_s, u"@B"_s, 2, 1)});
    EXPECT_EQ(focusedName(), u"Cell000000"_s);
    EXPECT_TRUE(form->l_keyPad()->isHidden());
    EXPECT_EQ(form->KbdDesc()->caption(), u"説明 @A"_s);
    focus(0, 1);
    EXPECT_FALSE(form->l_keyPad()->isHidden());
}

TEST_F(InputScreenTest, OrientationChoosesTheKeypad)
{
    struct Case {
        QString orientation;
        bool landscape;
        bool portrait;
    } cases[] = {
        {u"P"_s, false, true},
        {u"X"_s, false, false},
    };
    FakeDisplay display;
    // The scope keeps the fake display as the primary display for the whole loop.
    const PrimaryDisplayScope turning(display);
    for (const Case &c : cases) {
        open({inputHeader(c.orientation, u"@NUM"_s)}, {inputCell(0, 0, u"N"_s, u"@NUM"_s, 1, 1)});
        EXPECT_EQ(!form->l_keyPad()->isHidden(), c.landscape);
        EXPECT_EQ(!form->l_keyPadP()->isHidden(), c.portrait);
        // Two toggles must restore the portrait keypad's state while the landscape one stays
        // hidden.
        form->KeyBoardBtnClick();
        form->KeyBoardBtnClick();
        EXPECT_EQ(!form->l_keyPadP()->isHidden(), c.portrait);
        EXPECT_FALSE(!form->l_keyPad()->isHidden());
        if (c.portrait) {
            tap({"pb_3P", "pb_entP"});
            EXPECT_EQ(form->model().grid().at(0, 0).Data, u"3"_s);
            EXPECT_EQ(form->KbdDescP()->caption(), u"説明 @NUM"_s);
        }
        // The form is dropped so the next case opens a fresh screen.
        form.reset();
    }
}

} // namespace
