/*
 * Checks that SetDataByAttrType writes both the raw and the formatted text into the model's cell
 * and, when it is given a screen, asks that screen to show exactly the cell it wrote. The fake
 * screen records each shown position together with the cell's texts at that moment. Its single
 * "raw|formatted" entry therefore proves that storing happens before showing.
 */
#include "core/model/entrymodel.h"
#include "core/model/screenport.h"
#include "core/model/setdatabyattrtype.h"

#include "support/fakescreen.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Records which cells the core asked the screen to show, and what the model held at that moment.
class SetDataByAttrTypeTest : public ::testing::Test
{
protected:
    // Sets Row and Column to the grid position as well as the type, so the cell reports the same
    // place it is stored at.
    TCellAttr &put(int row, int column, const QString &type)
    {
        TCellAttr &cell = model.grid().cell(row, column);
        cell.Row = row;
        cell.Column = column;
        cell.setCellType(type);
        return cell;
    }

    Session session;
    EntryModel model{session};
    test::FakeScreen port{model};
};

TEST_F(SetDataByAttrTypeTest, StoresBothTextsBeforeTheScreenShowsThem)
{
    put(0, 0, u"N"_s);
    put(3, 2, u"D"_s);
    SetDataByAttrType(model, &port, 3, 2, u"20170305"_s, u"2017/03/05"_s);
    EXPECT_EQ(model.grid().cell(3, 2).Data, u"20170305"_s);
    EXPECT_EQ(model.grid().cell(3, 2).DataFormatted, u"2017/03/05"_s);
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.shown.front(), std::make_pair(3, 2));
    EXPECT_EQ(port.shownData, QStringList{u"20170305|2017/03/05"_s});
}

TEST_F(SetDataByAttrTypeTest, WithoutAScreenItOnlyStores)
{
    put(0, 0, u"X"_s);
    // A null screen is accepted: the call still stores the text and simply has nothing to show it
    // on.
    SetDataByAttrType(model, nullptr, 0, 0, u"1"_s, u"1"_s);
    EXPECT_EQ(model.grid().cell(0, 0).Data, u"1"_s);
}

} // namespace
