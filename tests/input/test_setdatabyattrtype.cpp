/*
 * Tests that SetDataByAttrType puts both texts into the grid cell before the screen is asked to
 * show it, turns the model's cbChange off only while a list cell ("L") is shown, and with no
 * screen only stores. ShowingPort notes each showCellValue call together with the cell's
 * "Data|DataFormatted" and cbChange at that moment, and the fixture's put sets up cells of a given
 * type.
 */
#include "entry/entrymodel.h"
#include "entry/screenport.h"
#include "input/setdatabyattrtype.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Records which cells the core asked the screen to show, and what the model held at that moment.
class ShowingPort : public ScreenPort
{
public:
    explicit ShowingPort(EntryModel &model) : m_model(model) {}

    void showCellValue(int row, int column) override
    {
        // The cell is read when the call arrives, so shownData proves what the model already held
        // before the show.
        const TCellAttr &cell = m_model.grid().cell(row, column);
        shown.push_back({row, column});
        shownData << cell.Data + u"|"_s + cell.DataFormatted;
        // Only the last call's state is kept; it starts true, so a false value means the flag was
        // off during a show.
        cbChangeWhenShown = m_model.state().cbChange;
    }
    void focusCell(int, int) override {}
    void keyPadShow(bool) override {}
    bool askYesNo(const QString &, const QString &, const QString &) override { return false; }
    void showMessage(const QString &) override {}
    void showError(const QString &) override {}
    void switchToScreen(const QString &) override {}
    void setScreenListEnabled(bool) override {}

    std::vector<std::pair<int, int>> shown;
    QStringList shownData;
    bool cbChangeWhenShown = true;

private:
    EntryModel &m_model;
};

class SetDataByAttrTypeTest : public ::testing::Test
{
protected:
    // Fills only the place and type; every other field stays as the grid made it.
    TCellAttr &put(int row, int column, const QString &type)
    {
        TCellAttr &cell = model.grid().cell(row, column);
        cell.Row = row;
        cell.Column = column;
        cell.CellType = type;
        return cell;
    }

    Session session;
    // Declaration order matters: model needs session and port needs model, and members are built
    // in this order.
    EntryModel model{session};
    ShowingPort port{model};
};

TEST_F(SetDataByAttrTypeTest, StoresBothTextsBeforeTheScreenShowsThem)
{
    // A second cell of another type, so the test can check that only the addressed cell was shown.
    put(0, 0, u"N"_s);
    put(3, 2, u"D"_s);
    SetDataByAttrType(model, &port, 3, 2, u"20170305"_s, u"2017/03/05"_s);
    EXPECT_EQ(model.grid().cell(3, 2).Data, u"20170305"_s);
    EXPECT_EQ(model.grid().cell(3, 2).DataFormatted, u"2017/03/05"_s);
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.shown.front(), std::make_pair(3, 2));
    EXPECT_EQ(port.shownData, QStringList{u"20170305|2017/03/05"_s});
    EXPECT_TRUE(model.state().cbChange);
}

TEST_F(SetDataByAttrTypeTest, AListHasItsChangeEventOffOnlyWhileItIsShown)
{
    put(1, 4, u"L"_s);
    SetDataByAttrType(model, &port, 1, 4, u"B"_s, u"B"_s);
    EXPECT_FALSE(port.cbChangeWhenShown);
    EXPECT_TRUE(model.state().cbChange); // the worker's next pick is live again
}

TEST_F(SetDataByAttrTypeTest, WithoutAScreenItOnlyStores)
{
    put(0, 0, u"X"_s);
    SetDataByAttrType(model, nullptr, 0, 0, u"1"_s, u"1"_s);
    EXPECT_EQ(model.grid().cell(0, 0).Data, u"1"_s);
}

} // namespace
