// Storing a value into a cell shows it the way the cell's control needs.
#include "support/fakescreen.h"
#include "support/terminalfixture.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/controls/xcheckbox.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xedit.h"
#include "ui/controls/xpanel.h"
#include "ui/screens/entryscreen.h"

#include <QScrollArea>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// The colours a cell shows when it is empty, or when its entered pair is no different from the
// normal one. They match the #FFFFFF and #000000 that every cellLine writes into columns 26 and
// 27.
const QColor kNormalBack(0xFF, 0xFF, 0xFF), kNormalFont(0, 0, 0);
// These match the default enteredBack #E0F0FF and the fixed #102080 that cellLine writes into
// columns 31 and 32. Every test compares a control's colours against these two pairs.
const QColor kEnteredBack(0xE0, 0xF0, 0xFF), kEnteredFont(0x10, 0x20, 0x80);

// Builds one data-row cell of screen S1 in row 0 at the given column. X is column*120, so column 3
// lands at 360; every cell is 110 wide and 40 high. params go to column 58, which holds the list
// items for the L cell.
QString cellLine(int column, const QString &type, const QString &address,
                 const QString &enteredBack = u"#E0F0FF"_s, const QString &params = QString())
{
    return definitionLine({u"S1"_s,
                           u"D"_s,
                           0,
                           column,
                           type,
                           address,
                           {{13, QString::number(column * 120)},
                            {15, u"110"_s},
                            {16, u"40"_s},
                            {26, u"#FFFFFF"_s},
                            {27, u"#000000"_s},
                            {31, enteredBack},
                            {32, u"#102080"_s},
                            {58, params}}});
}

// Each test gets a freshly built screen S1 of group G1 that has one cell per control type in row
// 0.
class CellValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests reach each control through cellControl(0, column), so the types must stay in
        // this order: N, M, A, X, G, L, S at columns 0 to 6.
        const QStringList lines = {
            cellLine(0, u"N"_s, u"@N"_s),
            cellLine(1, u"M"_s, u"@SAME"_s, u"#102080"_s), // entered pair equal: normal colours
            cellLine(2, u"A"_s, u"@A"_s),
            cellLine(3, u"X"_s, u"@X"_s),
            cellLine(4, u"G"_s, u"@G"_s),
            cellLine(5, u"L"_s, u"@L"_s, u"#E0F0FF"_s, u"\"良\",\"可\",\"不可\""_s),
            cellLine(6, u"S"_s, u"@S"_s),
        };
        // A fatal failure here stops SetUp, and gtest then skips the test body, so no test runs on
        // a half-written group.
        ASSERT_TRUE(terminal.writeGroup(
            u"G1"_s, {headerLine({{9, u"S1"_s}, {6, u"1274"_s}, {7, u"739"_s}, {13, u"L"_s}})},
            lines));
        // The form keeps a pointer to dialogs. The members are declared terminal, dialogs, form,
        // so form is destroyed first and the fake outlives it.
        form = std::make_unique<Tvelmora02Frm>(terminal.parts(), &dialogs);
        form->model().state().GrpID = u"G1"_s;
        form->model().state().ScrnID = u"S1"_s;
        // FormShow builds the controls from the group and screen set on the model state just
        // above, so both must be set before it runs.
        form->FormShow();
    }

    // Stores a value through the document, the same path the program uses. It first checks that
    // the grid kept both strings as given, and only then does the test look at the control.
    void set(int column, const QString &data, const QString &formatted)
    {
        form->document().setValue({0, column}, data, formatted);
        EXPECT_EQ(form->model().grid().at(0, column).Data, data);
        EXPECT_EQ(form->model().grid().at(0, column).DataFormatted, formatted);
    }

    TerminalFixture terminal;
    FakeScreen dialogs;
    std::unique_ptr<Tvelmora02Frm> form;

    // Runs after every test, so any error that reached the fake dialogs during the build or a
    // store fails that test even if its own checks passed.
    void TearDown() override
    {
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    }
};

TEST_F(CellValues, EditsShowTheFormattedTextInEnteredColours)
{
    auto *edit = qobject_cast<TxEdit *>(form->cellControl(0, 0));
    set(0, u"1234.5"_s, u"1,234.50"_s);
    EXPECT_EQ(edit->text(), u"1,234.50"_s);
    EXPECT_EQ(edit->color(), kEnteredBack);
    EXPECT_EQ(edit->fontColor(), kEnteredFont);
    set(0, QString(), QString());
    EXPECT_EQ(edit->text(), QString());
    // Emptying both strings takes the edit back to its normal background.
    EXPECT_EQ(edit->color(), kNormalBack);

    // Column 1's line wrote #102080 as the entered background, the same as the entered font. A
    // value there therefore keeps the normal colours.
    auto *same = qobject_cast<TxEdit *>(form->cellControl(0, 1));
    set(1, u"x"_s, u"x"_s);
    EXPECT_EQ(same->text(), u"x"_s);
    EXPECT_EQ(same->color(), kNormalBack);
    EXPECT_EQ(same->fontColor(), kNormalFont);
}

TEST_F(CellValues, PanelsShowTextAndDropAPictureOnlyOutsideTheEnteredColours)
{
    auto *panel = qobject_cast<TxPanel *>(form->cellControl(0, 2));
    // A widget named TempA is placed in the panel's parent, which is where the screen keeps cell
    // @A's picture.
    QWidget *area = panel->parentWidget();
    // The lambda searches again on each call, because the widget can be deleted and a held pointer
    // would then dangle.
    const auto picture = [area] { return area->findChild<QWidget *>(u"TempA"_s); };
    (new QWidget(area))->setObjectName(u"TempA"_s);

    // A value shown in the entered colours keeps the cell's picture, whatever its kind.
    set(2, u"7"_s, u"7.0"_s);
    EXPECT_EQ(panel->caption(), u"7.0"_s);
    EXPECT_EQ(panel->color(), kEnteredBack);
    EXPECT_NE(picture(), nullptr);

    // Emptied, the cell is back in its normal colours and the picture goes.
    set(2, QString(), QString());
    EXPECT_EQ(panel->color(), kNormalBack);
    // No events are processed between set and this check, so the picture has to leave the parent
    // during set itself.
    EXPECT_EQ(picture(), nullptr);
}

TEST_F(CellValues, CheckBoxesAndTogglesShowTheirState)
{
    auto *box = qobject_cast<TxCheckBox *>(form->cellControl(0, 3));
    set(3, u"1"_s, u"1"_s);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->color(), kEnteredBack);
    set(3, u"0"_s, u"0"_s);
    EXPECT_FALSE(box->isChecked());
    // "0" is not empty, yet it is shown in the normal background, not the entered one.
    EXPECT_EQ(box->color(), kNormalBack);

    auto *toggle = qobject_cast<TColorSpeedButton *>(form->cellControl(0, 4));
    set(4, u"1"_s, u"1"_s);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->color(), kEnteredBack);
    EXPECT_EQ(toggle->fontColor(), kEnteredFont);
    set(4, u"0"_s, u"0"_s);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(toggle->color(), kNormalBack);
}

TEST_F(CellValues, ListsSelectByPositionWithoutAChangeEvent)
{
    auto *list = qobject_cast<TxComboBox *>(form->cellControl(0, 5));
    // The spy only counts emissions made after this line, so only the stores below are measured.
    QSignalSpy changes(list, &TxComboBox::changed);
    set(5, u"可"_s, u"formatted text is not shown"_s);
    EXPECT_EQ(changes.count(), 0); // a program's value is no pick of the worker's
    // 可 is the second of the items 良, 可, 不可 from column 58, hence index 1. The formatted string
    // passed in plays no part for a list.
    EXPECT_EQ(list->itemIndex(), 1);
    EXPECT_EQ(list->text(), u"可"_s);
    EXPECT_EQ(list->color(), kEnteredBack);
    set(5, u"保留"_s, u"保留"_s); // not an item: shown, nothing selected
    EXPECT_EQ(list->itemIndex(), -1);
    EXPECT_EQ(list->text(), u"保留"_s);
    set(5, QString(), QString());
    EXPECT_EQ(list->color(), kNormalBack);
}

TEST_F(CellValues, FixedCaptionsOnlyStoreTheValue)
{
    auto *caption = qobject_cast<TxPanel *>(form->cellControl(0, 6));
    // The caption is read after the build, so the check compares against whatever the S cell was
    // given rather than a fixed text.
    const QString before = caption->caption();
    set(6, u"v"_s, u"v"_s);
    // set has already confirmed that the grid holds "v"; only the caption stays as it was.
    EXPECT_EQ(caption->caption(), before);
}

} // namespace
