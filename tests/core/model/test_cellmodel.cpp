/*
 * Tests the lookups an EntryModel makes over its grid of cells. Cells are placed with
 * test::putCell, and a lookup walks the grid row by row, stopping at the first missing cell of a
 * row and at the first row without a column-0 cell. GetCellInfo writes its result into
 * session.CellInfo, GetCellInfoTemp into session.CellInfoTemp, and GetDataByAddress returns a
 * value converted as calculation reads it. The later tests cover record keys, grid memory, and
 * colour text.
 */
#include "core/common/error.h"
#include "core/model/cellrules.h"
#include "core/model/color.h"
#include "core/model/entrymodel.h"
#include "support/gridcells.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

class CellModel : public ::testing::Test
{
protected:
    // Returns the placed cell by reference, so a test can set further fields such as TagID or
    // RowCtrl after placing it.
    TCellAttr &put(int row, int column, const QString &type, const QString &address,
                   const QString &data = QString())
    {
        return test::putCell(model, row, column, type, address, data);
    }

    Session session;
    // session is declared first so that it exists when model is built from it.
    EntryModel model{session};
};

TEST_F(CellModel, ScanStopsAtTheFirstGap)
{
    put(0, 0, u"M"_s, u"@A"_s);
    put(0, 1, u"M"_s, u"@B"_s);
    put(0, 3, u"M"_s, u"@behind-column-gap"_s);
    put(1, 0, u"M"_s, u"@C"_s);
    // Row 0 stops at its missing column 2, and row 2 has no column-0 cell, so rows 3 and later are
    // never reached.
    put(3, 0, u"M"_s, u"@behind-row-gap"_s); // row 2 has no column-0 cell
    QStringList visited;
    model.grid().forEachCell([&](const TCellAttr &cell) { visited << cell.Address; });
    EXPECT_EQ(visited, (QStringList{u"@A"_s, u"@B"_s, u"@C"_s}));
    EXPECT_FALSE(model.GetCellInfo(u"@behind-row-gap"_s, kNoTag));
    EXPECT_FALSE(model.GetCellInfo(u"@behind-column-gap"_s, kNoTag));
    EXPECT_EQ(model.GetDataByAddress(-1, u"@behind-row-gap"_s), QString());
}

// Two cells share an address. The row-7 cell wins, and its RowCtrl becomes CurrRow. A failed
// lookup clears Row, CurrAddress and Width, but CurrRow keeps the 42 from the last success.
TEST_F(CellModel, LaterRowWinsAndFailedLookupKeepsCurrRow)
{
    for (int r = 0; r <= 7; ++r)
        put(r, 0, u"M"_s, u"@R"_s + QString::number(r));
    TCellAttr &early = put(2, 1, u"M"_s, u"@SAME"_s, u"early"_s);
    early.RowCtrl = 11;
    TCellAttr &late = put(7, 1, u"N"_s, u"@SAME"_s, u"late"_s);
    late.RowCtrl = 42;
    late.TagID = 9;
    late.CheckBoxGroupID = u"g1"_s;

    ASSERT_TRUE(model.GetCellInfo(u"@SAME"_s, kNoTag));
    EXPECT_EQ(session.CellInfo.Row, 7);
    EXPECT_EQ(session.CellInfo.Column, 1);
    EXPECT_EQ(session.CellInfo.Data, u"late"_s);
    EXPECT_EQ(session.CellInfo.TagID, 9);
    EXPECT_EQ(session.CellInfo.GroupID, u"g1"_s);
    EXPECT_EQ(session.CellInfo.CurrRow, 42);
    EXPECT_EQ(model.GetDataByAddress(-1, u"@SAME"_s), u"late"_s);
    // A successful lookup by address also sets the condition description in the model state.
    EXPECT_EQ(model.state().MESSAGE_CONDITION_DESC, u"desc @SAME"_s);
    // A row window of two rows sees only the early cell.
    EXPECT_EQ(model.GetDataByAddress(1, u"@SAME"_s), u"early"_s);
    // Argument 1 reaches the cell on row 2, while argument 3 reaches neither row 2 nor row 7; -1
    // looks at every reachable row.
    EXPECT_EQ(model.GetDataByAddress(3, u"@SAME"_s), QString());

    EXPECT_FALSE(model.GetCellInfo(u"@NONE"_s, kNoTag));
    EXPECT_EQ(session.CellInfo.Row, -1);
    EXPECT_EQ(session.CellInfo.CurrAddress, QString());
    EXPECT_EQ(session.CellInfo.Width, -1);
    EXPECT_EQ(session.CellInfo.CurrRow, 42);
    // The temporary record is separate.
    EXPECT_TRUE(model.GetCellInfoTemp(u"@R3"_s, kNoTag));
    EXPECT_EQ(session.CellInfoTemp.Row, 3);
    EXPECT_EQ(session.CellInfo.Row, -1);
}

// Lookups by address, tag and group go through the grid's index: it must answer as a walk in
// scan order would, and follow a definition changed after an earlier lookup.
TEST_F(CellModel, IndexedLookupsAnswerAsTheScanOrderAndFollowDefinitionChanges)
{
    // Tag 7 sits on (0,1) and (1,0); address @A sits on rows 0 and 1; group g has X cells at (1,1)
    // and (2,0) and a G cell at (2,1).
    put(0, 0, u"M"_s, u"@A"_s).TagID = 5;
    put(0, 1, u"N"_s, u"@T"_s).TagID = 7;
    put(1, 0, u"N"_s, u"@A"_s).TagID = 7;
    put(1, 1, u"X"_s, u"@B"_s).CheckBoxGroupID = u"g"_s;
    put(2, 0, u"X"_s, u"@C"_s).CheckBoxGroupID = u"g"_s;
    put(2, 1, u"G"_s, u"@D"_s).CheckBoxGroupID = u"g"_s;
    struct Case {
        const char16_t *address;
        int tag;
        int row;
        int column;
    } cases[] = {
        {u"@A", kNoTag, 1, 0}, // a later row wins
        {u"@T", 5, 0, 0},      // address and tag in one row: the first of the row
        {u"@NONE", 7, 1, 0},   // by tag alone, the later row
        {u"@T", kNoTag, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.address).toStdString() + " " + std::to_string(c.tag));
        ASSERT_TRUE(model.GetCellInfo(QString::fromUtf16(c.address), c.tag));
        EXPECT_EQ(std::make_pair(session.CellInfo.Row, session.CellInfo.Column),
                  std::make_pair(c.row, c.column));
    }
    CellPlace place;
    // findCellByTag returns the first cell in scan order, (0,1), whereas GetCellInfo by tag alone
    // returned the later row, (1,0).
    ASSERT_TRUE(findCellByTag(model.grid(), 7, &place));
    EXPECT_EQ(place, (CellPlace{0, 1})); // the first in scan order
    // Only cells of the checkbox kind in group g are listed, so the G cell at (2,1) is left out,
    // and the place passed in, (1,1), is not listed either.
    EXPECT_EQ(groupMembers(model.grid(), CellKind::CheckBox, u"g"_s, {1, 1}),
              (std::vector<CellPlace>{{2, 0}}));

    // A definition changed after those lookups is seen by the next one.
    model.grid().cell(0, 1).Address = u"@RENAMED"_s;
    model.grid().cell(0, 0).CheckBoxGroupID = u"g"_s;
    // Changing (0,0) to type X with group g makes it a member, and the next listing reports it
    // first.
    model.grid().cell(0, 0).setCellType(u"X"_s);
    EXPECT_FALSE(model.GetCellInfo(u"@T"_s, kNoTag));
    EXPECT_TRUE(model.GetCellInfo(u"@RENAMED"_s, kNoTag));
    EXPECT_EQ(groupMembers(model.grid(), CellKind::CheckBox, u"g"_s, {1, 1}),
              (std::vector<CellPlace>{{0, 0}, {2, 0}}));
    // A cell put behind a gap stays out, as it does for a walk.
    put(4, 0, u"M"_s, u"@BEHIND"_s);
    EXPECT_FALSE(model.GetCellInfo(u"@BEHIND"_s, kNoTag));
    EXPECT_EQ(model.GetDataByAddress(-1, u"@BEHIND"_s), QString());
}

// GetCellInfo never matches an empty address, but GetDataByAddress does.
TEST_F(CellModel, EmptyAddressMatchesOnlyInValueLookups)
{
    put(0, 0, u"M"_s, QString(), u"first"_s);
    put(1, 0, u"M"_s, QString(), u"row1-a"_s);
    put(1, 1, u"M"_s, QString(), u"row1-b"_s);
    EXPECT_FALSE(model.GetCellInfo(QString(), kNoTag));
    // The last row that has an empty address wins; within the row, the last match.
    EXPECT_EQ(model.GetDataByAddress(-1, QString()), u"row1-b"_s);
}

// For types X and G, "0" reads as empty. For N, a leading point gains a 0, thousands commas are
// dropped, and a non-number is kept as written. For M, the text is kept unchanged.
TEST_F(CellModel, ValuesReadTheWayCalculationSeesThem)
{
    struct Case {
        const char16_t *type;
        const char16_t *data;
        const char16_t *expected;
    } cases[] = {
        {u"X", u"0", u""},     {u"X", u"1", u"1"},      {u"G", u"0", u""},
        {u"N", u".5", u"0.5"}, {u"N", u"-.5", u"-0.5"}, {u"N", u"1,234.5", u"1234.5"},
        {u"N", u"", u""},      {u"M", u".5", u".5"},    {u"N", u"－", u"－"},
    };
    // Each case uses its own row, so the two-row window starting at that row finds only this
    // case's cell, since the next row is not filled yet.
    int row = 0;
    for (const Case &c : cases) {
        put(row, 0, QString::fromUtf16(c.type), u"@V"_s, QString::fromUtf16(c.data));
        EXPECT_EQ(model.GetDataByAddress(row, u"@V"_s), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.type).toStdString() << " "
            << QString::fromUtf16(c.data).toStdString();
        ++row;
    }
}

// The key value joins the key cells' values with ";" in the order setKey names them, N values
// converted (.5 becomes 0.5). No key, or any empty key cell, gives an empty value.
TEST_F(CellModel, RecordKeyNeedsEveryKeyCell)
{
    put(0, 0, u"M"_s, u"@LOT"_s, u"L-7"_s);
    put(0, 1, u"N"_s, u"@NO"_s, u".5"_s);
    put(0, 2, u"M"_s, u"@EMPTY"_s);
    EXPECT_EQ(model.askKeyValue(), QString()); // no key cells
    model.setKey(u"@LOT,@NO"_s);
    EXPECT_EQ(model.askKeyValue(), u"L-7;0.5"_s);
    model.setKey(u"@LOT,@EMPTY"_s);
    EXPECT_EQ(model.askKeyValue(), QString());
    model.InitKey();
    EXPECT_TRUE(session.Key[0].isEmpty());
}

TEST_F(CellModel, MemoryGrowsWithTheCellsUsed)
{
    // Cells are allocated only as they are used: after a cell on row 0 and one on row MAX_ROW,
    // only 5 exist, not a full grid.
    EXPECT_EQ(model.grid().cellsAllocated(), 0u);
    put(0, 0, u"M"_s, u"@A"_s);
    put(MAX_ROW, 3, u"M"_s, u"@B"_s);
    EXPECT_EQ(model.grid().cellsAllocated(), 5u);
    EXPECT_EQ(model.grid().at(MAX_ROW + 1, 0).CellType, QString()); // out of bounds reads empty
    // at() reads a place outside the grid as an empty cell, while cell() throws for one.
    EXPECT_THROW(model.grid().cell(0, MAX_COLUMN + 1), Error);
    model.grid().clear();
    EXPECT_EQ(model.grid().cellsAllocated(), 0u);
}

// changeColor reads "#rrggbb" with red in the lowest byte, so "#102030" gives 0x302010, and an
// empty text gives 0. A short text fills only red. Non-hex characters, a space, a sign and
// full-width digits throw.
TEST(ChangeColor, ReadsRedGreenBlue)
{
    const TColor c = changeColor(u"#102030"_s);
    EXPECT_EQ(redOf(c), 0x10);
    EXPECT_EQ(greenOf(c), 0x20);
    EXPECT_EQ(blueOf(c), 0x30);
    EXPECT_EQ(c, 0x302010u);
    EXPECT_EQ(changeColor(QString()), 0u);
    EXPECT_EQ(changeColor(u"#ffFFff"_s), 0xFFFFFFu);
    EXPECT_EQ(changeColor(u"#12"_s), 0x12u); // a short text has only its red part
    for (const QString &bad : {u"#GG0000"_s, u"#12 456"_s, u"#-10000"_s, u"#１２３４５６"_s})
        EXPECT_THROW(changeColor(bad), Error) << bad.toStdString();
}

} // namespace
