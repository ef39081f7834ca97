// The input cycle without a screen: every commit path from the worker's action to the record
// table, the conditions, the groups and the colours, watched through the fake screen.
#include "core/input/cellinput.h"

#include "core/commands/commandfixture.h"
#include "support/qstringprinter.h"

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Each test starts from three cells in row 0: the key cell holding k1, @NUM with a format, a line
// run on commit, entered colours and a next tag of 2, and @NEXT carrying tag 2.
class CellInputTest : public test::CommandFixture
{
protected:
    CellInputTest()
    {
        put(0, 0, u"M"_s, u"@KEY"_s, u"k1"_s);
        // With @KEY as the session key, the records written are read back under its value k1.
        session.Key[0] = u"@KEY"_s;
        TCellAttr &number = put(0, 1, u"N"_s, u"@NUM"_s);
        number.Format = u"#,##0.0"_s;
        number.TagID = 1;
        number.TagIDNextPos = 2;
        number.onClick = uR"~(rec("num","[@NUM]","x"))~"_s;
        number.ColorEntered = u"#00FF00"_s;
        number.FontColorEntered = u"#000000"_s;
        put(0, 2, u"M"_s, u"@NEXT"_s).TagID = 2;
        port.unexpectedQuestion = nullptr;
    }

    // Turns a cell name into the row and column the input calls take.
    CellPlace place(const QString &address)
    {
        const TCellAttr &cell = cellAt(address);
        return {cell.Row, cell.Column};
    }

    CellInput &input = document.input();
};

TEST_F(CellInputTest, EnterFormatsStoresWritesRunsTheLineAndMovesOn)
{
    input.enterEdit(place(u"@NUM"_s), QString());
    input.commitEdit(place(u"@NUM"_s), u"1234.5"_s);
    const TCellAttr &cell = cellAt(u"@NUM"_s);
    EXPECT_EQ(cell.Data, u"1234.5"_s);
    EXPECT_EQ(cell.DataFormatted, u"1,234.5"_s);
    EXPECT_EQ(std::get<2>(port.editTexts.back()), u"1,234.5"_s); // the edit shows the format
    // A stored row holds the name, then the raw value, the formatted value and an empty last
    // field, split by = and |.
    EXPECT_EQ(storedRows(u"k1"_s), QStringList{u"@NUM=1234.5|1,234.5|"_s});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (QStringList{u"rec"_s, u"num"_s, u"[@NUM]"_s, u"x"_s}));
    // TagIDNextPos 2 moves focus to @NEXT at row 0, column 2, the cell carrying tag 2.
    EXPECT_EQ(port.focused.back(), (test::FakeScreen::Place{0, 2}));
    EXPECT_FALSE(model.state().startInput);
    EXPECT_TRUE(port.errors.isEmpty());
}

TEST_F(CellInputTest, AnUnmetInputConditionHoldsTheValueBack)
{
    put(1, 0, u"M"_s, u"@INSP"_s);
    // The condition names @INSP, which is still empty, so the commit is refused with a message
    // naming it and nothing is stored, run or focused.
    model.grid().cell(0, 1).CndInp = u"@INSP"_s;
    input.enterEdit(place(u"@NUM"_s), QString());
    input.commitEdit(place(u"@NUM"_s), u"5"_s);
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_TRUE(port.messages[0].contains(u"@INSP"_s)) << port.messages[0].toStdString();
    EXPECT_EQ(cellAt(u"@NUM"_s).Data, QString());
    EXPECT_EQ(std::get<2>(port.editTexts.back()), QString());
    EXPECT_TRUE(storedRows(u"k1"_s).isEmpty());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(port.focused.empty());
}

TEST_F(CellInputTest, AnErrorInTheLineEndsTheCommitOnTheCell)
{
    // When the line fails, the value already stored stays, focus does not move and the cell stays
    // in input mode.
    model.grid().cell(0, 1).onClick = u"fail()"_s;
    input.enterEdit(place(u"@NUM"_s), QString());
    input.commitEdit(place(u"@NUM"_s), u"7"_s);
    EXPECT_EQ(port.errors, QStringList{u"probe failed"_s});
    EXPECT_EQ(storedRows(u"k1"_s), QStringList{u"@NUM=7|7.0|"_s}); // what was done stays
    EXPECT_TRUE(port.focused.empty());
    EXPECT_TRUE(model.state().startInput);
}

TEST_F(CellInputTest, LeavingWithoutEnterKeepsTheValueButRunsNothing)
{
    // Leaving stores the value and applies the entered colours, but runs no line and does not move
    // to the next tag.
    input.enterEdit(place(u"@NUM"_s), QString());
    input.leaveEdit(place(u"@NUM"_s), u"3"_s);
    EXPECT_EQ(storedRows(u"k1"_s), QStringList{u"@NUM=3|3.0|"_s});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(port.focused.empty());
    const ColorPair entered = *port.lastColors(0, 1);
    EXPECT_EQ(entered.background, u"#00FF00"_s);
    // Leaving again without a new entry stores nothing more.
    input.leaveEdit(place(u"@NUM"_s), u"4"_s);
    EXPECT_EQ(storedRows(u"k1"_s), QStringList{u"@NUM=3|3.0|"_s});
}

TEST_F(CellInputTest, ChoiceGroupsKeepOneMarked)
{
    // Three X boxes in row 1 and three G toggles in row 2 share group g. After two box taps the
    // rows hold all three boxes' final state and the line has run once per tap.
    for (int column = 0; column < 3; ++column) {
        TCellAttr &box = put(1, column, u"X"_s, u"@X%1"_s.arg(column));
        box.CheckBoxGroupID = u"g"_s;
        box.onClick = uR"~(rec("box","n","x"))~"_s;
        TCellAttr &toggle = put(2, column, u"G"_s, u"@G%1"_s.arg(column), u"0"_s);
        toggle.CheckBoxGroupID = u"g"_s;
    }
    input.tapCheckBox({1, 0}, true);
    input.tapCheckBox({1, 2}, true);
    EXPECT_EQ(cellAt(u"@X0"_s).Data, u"0"_s);
    EXPECT_EQ(cellAt(u"@X2"_s).Data, u"1"_s);
    EXPECT_EQ(storedRows(u"k1"_s), (QStringList{u"@X0=0||"_s, u"@X1=0||"_s, u"@X2=1||"_s}));
    EXPECT_EQ(calls.size(), 2u);

    // Marking a toggle releases the others in its group, and tapping a marked one unmarks it.
    input.tapToggle({2, 1});
    input.tapToggle({2, 0});
    EXPECT_EQ(cellAt(u"@G0"_s).Data, u"1"_s);
    EXPECT_EQ(cellAt(u"@G1"_s).Data, u"0"_s);
    const auto &lastMark = port.checked.back(); // the group's other toggle released last
    EXPECT_EQ(lastMark, std::make_tuple(2, 1, false));
    input.tapToggle({2, 0}); // a second tap turns it off
    EXPECT_EQ(cellAt(u"@G0"_s).Data, u"0"_s);
}

TEST_F(CellInputTest, AListPickIsStoredAndRunsTheLine)
{
    TCellAttr &list = put(1, 0, u"L"_s, u"@LIST"_s);
    list.onClick = uR"~(rec("list","y","x"))~"_s;
    list.TagIDNextPos = 2;
    // The picked item is stored with an empty formatted part, then the cell's line runs and focus
    // moves to tag 2.
    input.enterList({1, 0});
    input.pickListItem({1, 0}, u"可"_s);
    EXPECT_EQ(storedRows(u"k1"_s), QStringList{u"@LIST=可||"_s});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][1], u"list"_s);
    EXPECT_EQ(port.focused.back(), (test::FakeScreen::Place{0, 2}));
}

} // namespace
