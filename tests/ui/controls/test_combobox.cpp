// TxComboBox with its drop-down list: where the list opens, picking with the finger, and the
// rules that keep the list and the text apart.

#include "pixels.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xinplacelist.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Row 2 is the text expected after picking the third row, and row 3 the one picked by the drag
// test.
const QStringList Items = {QStringLiteral("合格"), QStringLiteral("不合格"), QStringLiteral("保留"),
                           QStringLiteral("再検査")};

// A form of 400 x 300 holding one combo box at the given height.
struct Form {
    QWidget window;
    TxComboBox *combo;

    // The window is 400x300 at the origin and holds a 200x30 combo at x=50. processEvents lets the
    // layout settle before screen positions are read.
    explicit Form(int comboTop, TxComboBoxStyle style = cxsDropDownList)
        : combo(new TxComboBox(&window))
    {
        window.resize(400, 300);
        window.move(0, 0);
        combo->setGeometry(50, comboTop, 200, 30);
        combo->setStyle(style);
        combo->setItems(Items);
        window.show();
        QApplication::processEvents();
    }

    // One font height for each visible row plus 2. For example, a font height of 20 with 4 rows
    // gives 82.
    int listHeight() const { return combo->fontHeight() * combo->dropDownCount() + 2; }
    // The list is a top-level window, so its geometry is in screen coordinates and can be compared
    // with comboOnScreen.
    QRect listOnScreen() const { return combo->list()->geometry(); }
    QPoint comboOnScreen() const { return combo->mapToGlobal(QPoint(0, 0)); }
};

TEST(ComboList, OpensBelowWhenItFitsAndAboveOtherwise)
{
    struct Case {
        int comboTop;
        int dropDownCount;
        bool below;
    };
    for (const Case c :
         {Case{10, 4, true}, Case{150, 4, true}, Case{250, 4, false}, Case{10, 40, false}}) {
        Form form(c.comboTop);
        form.combo->setDropDownCount(c.dropDownCount);
        const int height = form.listHeight();
        // Each case must agree with the rule: the list opens below only when the combo bottom (top
        // + 30) plus the list height stays strictly below 300.
        EXPECT_EQ(c.below, c.comboTop + 30 + height < 300) << "case matches the rule";
        form.combo->ShowList();
        ASSERT_TRUE(form.combo->isListVisible());
        const QRect list = form.listOnScreen();
        const QPoint combo = form.comboOnScreen();
        EXPECT_EQ(list.height(), height);
        EXPECT_EQ(list.width(), 200);
        EXPECT_EQ(list.left(), combo.x());
        // Below, the list starts at the combo's bottom; above, its bottom meets the combo's top.
        EXPECT_EQ(list.top(), c.below ? combo.y() + 30 : combo.y() - height) << c.comboTop;
        EXPECT_TRUE(list.isValid());
        EXPECT_TRUE(form.combo->list()->isWindow()) << "the list is a window of its own";
    }
}

TEST(ComboList, ListEndingExactlyAtTheBottomOpensAbove)
{
    // A throwaway form measures the list height once; its value is then used for every top.
    const int listHeight = Form(10).listHeight();
    for (const int offset : {-1, 0}) {
        // Offset -1 puts the list bottom at 299, so the list opens below. Offset 0 puts it at
        // exactly 300, which the strict rule sends above.
        Form form(300 - 30 - listHeight + offset); // list bottom one short of, or at, the bottom
        form.combo->ShowList();
        // The list counts as below when its top lies below the combo's top.
        const bool below = form.listOnScreen().top() > form.comboOnScreen().y();
        EXPECT_EQ(below, offset < 0) << "offset " << offset;
    }
}

TEST(ComboList, PointerSelectsTheRowBeneathAndReleaseCopiesItAndHides)
{
    Form form(10);
    QSignalSpy changed(form.combo, &TxComboBox::changed);
    form.combo->ShowList();
    TxInPlaceList *list = form.combo->list();
    QWidget *rows = list->viewport();
    const auto rowCentre = [list](int row) {
        return list->visualItemRect(list->item(row)).center();
    };
    // A move with no button held, sent straight to the rows viewport, stands for a mouse hovering
    // over row 1.
    QMouseEvent hover(QEvent::MouseMove, rowCentre(1), rows->mapToGlobal(rowCentre(1)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rows, &hover);
    EXPECT_EQ(form.combo->itemIndex(), 1) << "hovering selects";
    QTest::mousePress(rows, Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(form.combo->itemIndex(), 2);
    // A press selects row 2 but copies nothing into the text until the button is released.
    EXPECT_EQ(form.combo->text(), QString()) << "pointing only selects";
    EXPECT_TRUE(form.combo->isListVisible());
    // 40 pixels below the viewport's bottom lies outside every row.
    const QPoint outside(rowCentre(2).x(), rows->height() + 40);
    QTest::mouseMove(rows, outside);
    EXPECT_EQ(form.combo->itemIndex(), 2) << "outside every row the selection stays";
    QTest::mouseRelease(rows, Qt::LeftButton, {}, outside);
    EXPECT_EQ(form.combo->text(), QStringLiteral("保留"));
    EXPECT_FALSE(form.combo->isListVisible());
    // The hover, press and release together are expected to send changed only once, on release.
    EXPECT_EQ(changed.count(), 1);
}

TEST(ComboList, FingerDraggedOverTheRowsPicksWhereItIsLifted)
{
    Form form(10);
    form.combo->ShowList();
    TxInPlaceList *list = form.combo->list();
    QWidget *rows = list->viewport();
    const auto rowCentre = [list](int row) {
        return list->visualItemRect(list->item(row)).center();
    };
    // The press on row 0 starts the drag. The moves below carry the held left button, so each row
    // passed over becomes the selection.
    QTest::mousePress(rows, Qt::LeftButton, {}, rowCentre(0));
    for (int row = 1; row <= 3; ++row) {
        QMouseEvent move(QEvent::MouseMove, rowCentre(row), rows->mapToGlobal(rowCentre(row)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows, &move);
        EXPECT_EQ(form.combo->itemIndex(), row);
    }
    QTest::mouseRelease(rows, Qt::LeftButton, {}, rowCentre(3));
    EXPECT_EQ(form.combo->text(), QStringLiteral("再検査"));
}

TEST(ComboList, TapOnAChoiceOnlyComboTogglesTheList)
{
    Form form(10);
    EXPECT_TRUE(form.combo->isReadOnly());
    // (20,15) lies in the text area of a pick-only combo, where each tap toggles the list.
    QTest::mouseClick(form.combo, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_TRUE(form.combo->isListVisible());
    QTest::mouseClick(form.combo, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_FALSE(form.combo->isListVisible());

    Form editable(10, cxsDropDown);
    EXPECT_FALSE(editable.combo->isReadOnly());
    QTest::mouseClick(editable.combo, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_FALSE(editable.combo->isListVisible()) << "an editable combo opens by its button";
    editable.combo->setText(QStringLiteral("abc"));
    editable.combo->setCursorPosition(1);
    // The tap on the button opens the list but must keep the focus and leave the caret at 1.
    QTest::mouseClick(editable.combo, Qt::LeftButton, {}, editable.combo->buttonRect().center());
    EXPECT_TRUE(editable.combo->isListVisible());
    EXPECT_TRUE(editable.combo->hasFocus());
    EXPECT_EQ(editable.combo->cursorPosition(), 1) << "a tap on the button leaves the caret";
}

// The drop button sinks while the finger holds it and opens the list only when released on it.
TEST(ComboList, ButtonOpensOnlyWhenReleasedOnIt)
{
    Form form(10, cxsDropDown);
    form.combo->setText(QStringLiteral("abc def"));
    const QRect button = form.combo->buttonRect();
    const QImage up = form.combo->grab(button).toImage();
    // The pressed button must look different from the captured up image.
    QTest::mousePress(form.combo, Qt::LeftButton, {}, button.center());
    EXPECT_NE(form.combo->grab(button).toImage(), up) << "held down it looks sunk";
    QMouseEvent away(QEvent::MouseMove, QPointF(20, 15), form.combo->mapToGlobal(QPointF(20, 15)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(form.combo, &away);
    EXPECT_EQ(form.combo->grab(button).toImage(), up) << "slid off it comes up again";
    // Released away from the button, so the list stays shut.
    QTest::mouseRelease(form.combo, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_FALSE(form.combo->isListVisible());
    EXPECT_TRUE(form.combo->selectedText().isEmpty()) << "the slide selected no text";

    // A double tap is two presses: the first opens the list and the second shuts it, so the list
    // ends hidden.
    QTest::mouseDClick(form.combo, Qt::LeftButton, {}, button.center());
    EXPECT_FALSE(form.combo->isListVisible()) << "a double tap is two presses of the button";
    EXPECT_TRUE(form.combo->selectedText().isEmpty()) << "and selects no word";
}

TEST(ComboList, EscapeEnableAndVisibleChangesHideTheList)
{
    Form form(10);
    form.combo->setFocus();
    form.combo->ShowList();
    // Escape with the list open closes it.
    QTest::keyClick(form.combo, Qt::Key_Escape);
    EXPECT_FALSE(form.combo->isListVisible());

    const QImage enabledButton = form.combo->grab(form.combo->buttonRect()).toImage();
    form.combo->ShowList();
    // Disabling closes the list and changes the button's look.
    form.combo->setEnabled(false);
    EXPECT_FALSE(form.combo->isListVisible());
    EXPECT_NE(form.combo->grab(form.combo->buttonRect()).toImage(), enabledButton)
        << "the glyph fades";
    // Enabled again so DropDown below can open the list.
    form.combo->setEnabled(true);

    form.combo->DropDown();
    EXPECT_TRUE(form.combo->isListVisible());
    // Hiding the combo alone must also hide the list window.
    form.combo->setVisible(false);
    EXPECT_FALSE(form.combo->isListVisible());
    form.combo->setVisible(true);

    form.combo->ShowList();
    form.window.hide();
    EXPECT_FALSE(form.combo->isListVisible()) << "the list goes with its window";
}

TEST(ComboList, KeysReachTheOpenListWhileTheFocusStays)
{
    Form form(10);
    form.combo->setFocus();
    form.combo->setItemIndex(0);
    form.combo->ShowList();
    // Two Down keys from row 0 reach the open list and select row 2, while the focus stays on the
    // combo.
    QTest::keyClick(form.combo, Qt::Key_Down);
    QTest::keyClick(form.combo, Qt::Key_Down);
    EXPECT_EQ(form.combo->itemIndex(), 2);
    QTest::keyClick(form.combo, Qt::Key_Return);
    EXPECT_EQ(form.combo->text(), QStringLiteral("保留"));
    EXPECT_FALSE(form.combo->isListVisible());
    EXPECT_TRUE(form.combo->hasFocus());
}

TEST(ComboText, ItemIndexNeverChangesTheText)
{
    Form form(10);
    form.combo->setText(QStringLiteral("手入力"));
    QSignalSpy changed(form.combo, &TxComboBox::changed);
    // Selecting row 3 changes only the selection: the typed text stays and no changed signal is
    // sent.
    form.combo->setItemIndex(3);
    EXPECT_EQ(form.combo->itemIndex(), 3);
    EXPECT_EQ(form.combo->text(), QStringLiteral("手入力"));
    // -1 is accepted and means no selection.
    form.combo->setItemIndex(-1);
    EXPECT_EQ(form.combo->itemIndex(), -1);
    EXPECT_EQ(changed.count(), 0);
}

// The list window is made only when it is first needed; rows and the selection set before that
// are the ones it opens with, and reading them back never makes it.
TEST(ComboList, RowsAndSelectionSetBeforeTheListExistsCarryIntoIt)
{
    Form form(10);
    // Counts list windows that are children of the combo; the list is both a window and a child.
    const auto windows = [&form] { return form.combo->findChildren<TxInPlaceList *>().size(); };
    // Index 7 is outside the four rows, so the selection becomes -1.
    form.combo->setItemIndex(7); // no such row
    EXPECT_EQ(form.combo->itemIndex(), -1);
    form.combo->setItemIndex(2);
    // Appending a row keeps the selection at 2.
    form.combo->addItem(QStringLiteral("廃棄"));
    EXPECT_EQ(form.combo->itemIndex(), 2);
    EXPECT_EQ(form.combo->items(), Items + QStringList{QStringLiteral("廃棄")});
    EXPECT_FALSE(form.combo->isListVisible());
    // Neither setting rows nor reading them back has made a list yet.
    EXPECT_EQ(windows(), 0);

    form.combo->ShowList();
    ASSERT_EQ(windows(), 1);
    EXPECT_EQ(form.combo->list()->count(), 5);
    // The list opens with the five rows and the selection set beforehand.
    EXPECT_EQ(form.combo->list()->currentRow(), 2);
    // Each row is exactly one font height, matching listHeight.
    EXPECT_EQ(form.combo->list()->visualItemRect(form.combo->list()->item(0)).height(),
              form.combo->fontHeight());
    form.combo->setItems(Items);
    EXPECT_EQ(form.combo->itemIndex(), -1) << "new rows select nothing, open or not";
}

TEST(ComboText, EditableStyleClearsTheTextAndCtrlASelectsAll)
{
    Form form(10);
    form.combo->setText(QStringLiteral("abc"));
    // Switching the style to editable empties the text.
    form.combo->setStyle(cxsDropDown);
    EXPECT_EQ(form.combo->text(), QString());
    form.combo->setText(QStringLiteral("xyz"));
    form.combo->setFocus();
    form.combo->setCursorPosition(1);
    // The caret is at 1 first, so Ctrl+A must select the whole text rather than move the caret.
    QTest::keyClick(form.combo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form.combo->selectedText(), QStringLiteral("xyz"));
    EXPECT_EQ(form.combo->text(), QStringLiteral("xyz"));
}

// Keys reach the text only where it can be typed; a pick-only cell leaves the rest to the form
// and never makes an editor, however it is reached.
TEST(ComboText, TypingGoesIntoAnEditableTextOnly)
{
    Form editable(10, cxsDropDown);
    QSignalSpy changed(editable.combo, &TxComboBox::changed);
    editable.combo->setFocus();
    QTest::keyClicks(editable.combo, QStringLiteral("ab"));
    EXPECT_EQ(editable.combo->text(), QStringLiteral("ab"));
    // One changed signal for each typed key.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(editable.combo->cursorPosition(), 2);

    Form pickOnly(10);
    pickOnly.combo->setText(QStringLiteral("保留"));
    pickOnly.combo->setFocus();
    // Two taps open the list and close it again, so the keys below meet a closed list.
    for (int tap = 0; tap < 2; ++tap) // opens the list and closes it again
        QTest::mouseClick(pickOnly.combo, Qt::LeftButton, {}, QPoint(20, 15));
    ASSERT_FALSE(pickOnly.combo->isListVisible());
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Up}) {
        // Each key carries a printable "a", so even Return and Up would type something if they
        // reached a text.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(pickOnly.combo, &press);
        // An event the combo does not accept goes on to its parent form.
        EXPECT_FALSE(press.isAccepted()) << "key " << key << " goes on to the form";
    }
    EXPECT_EQ(pickOnly.combo->text(), QStringLiteral("保留"));
    // No QLineEdit child was ever made for the pick-only combo.
    EXPECT_TRUE(pickOnly.combo->findChildren<QLineEdit *>().isEmpty());
}

TEST(ComboText, ReachedByTabAPickOnlyTextIsSelectedUntilLeft)
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *combo = new TxComboBox(&window);
    combo->setStyle(cxsDropDownList);
    combo->setText(QStringLiteral("合格"));
    combo->setGeometry(0, 40, 200, 30);
    window.show();
    before->setFocus();
    QApplication::processEvents();
    const QImage plain = combo->grab().toImage();
    // Tab from the line edit moves the focus to the combo.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(combo->hasFocus());
    // Reached by Tab, the whole pick-only text is selected and drawn as selected.
    EXPECT_EQ(combo->selectedText(), QStringLiteral("合格"));
    EXPECT_NE(combo->grab().toImage(), plain) << "the selection shows";
    before->setFocus();
    // Moving the focus away clears the selection.
    EXPECT_TRUE(combo->selectedText().isEmpty());
}

TEST(ComboParts, ButtonAtTheRightEdgeAndTextLeftOfIt)
{
    struct Case {
        TxVAlignment layout;
        int height;
    };
    // Top, centre and bottom layouts at height 40, and a centred layout at height 10, where the
    // box may be shorter than the font.
    for (const Case c :
         {Case{cxbvTop, 40}, Case{cxbvCenter, 40}, Case{cxbvBottom, 40}, Case{cxbvCenter, 10}}) {
        Form form(10);
        form.combo->resize(200, c.height);
        form.combo->setVLayout(c.layout);
        const int fh = form.combo->fontHeight();
        // The button is 20 wide at x=180 and inset 1 pixel at the top and bottom.
        EXPECT_EQ(form.combo->buttonRect(), QRect(180, 1, 20, c.height - 2));
        // The text ends 2 pixels left of the button: 200-20-2-1 = 177 is the last column.
        EXPECT_EQ(form.combo->editRect().right(), 200 - 20 - 2 - 1);
        // Top puts the text 4 from the top, bottom puts it 4 from the bottom, and centre uses (h -
        // fh) / 2. For example, h = 40 and fh = 16 give a top of 12.
        const int top = c.layout == cxbvTop      ? 4
                        : c.layout == cxbvCenter ? (c.height - fh) / 2
                                                 : c.height - fh - 4;
        EXPECT_EQ(form.combo->editRect().top(), top) << c.layout << " " << c.height;
        EXPECT_EQ(form.combo->editRect().height(), fh);
        // The ink check runs only when the box has room for the line plus 4 pixels above and
        // below.
        if (c.height >= fh + 8) { // the ink of the text lies on its line
            form.combo->setText(QStringLiteral("Hg"));
            const QImage image = form.combo->grab().toImage();
            // Only columns up to the text rectangle's right edge are scanned, so the button's
            // glyph is left out.
            const auto ink = velmora::test::inkRows(image, 0, form.combo->editRect().right());
            ASSERT_TRUE(ink.has_value());
            EXPECT_GE(ink->first, top);
            EXPECT_LT(ink->last, top + fh);
        }
    }
}

} // namespace
