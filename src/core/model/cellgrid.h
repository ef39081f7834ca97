#pragma once

#include "core/model/cellattr.h"
#include "core/model/cellindex.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

class EntryDocument;

// The cell grid of one entry screen: rows 0..MAX_ROW, columns 0..MAX_COLUMN. Storage grows with
// the cells in use: a row holds cells only up to its highest column written so far.
//
// Scan order, used by every walk over the grid: rows from 0 upward, stopping at the first row
// whose column-0 cell has no type; within a row, columns from 0 upward, stopping at the first
// cell with no type. Cells beyond such a gap are invisible to every operation.
class CellGrid
{
public:
    static bool inBounds(int row, int column)
    {
        return row >= 0 && row <= MAX_ROW && column >= 0 && column <= MAX_COLUMN;
    }

    // The cell at a place; an unused place reads as a cell with start values.
    const TCellAttr &at(int row, int column) const;
    // The cell at a place, made if needed, for setting up its definition. The place must be in
    // bounds. The index is made again before its next use, since the caller may change what it
    // lists (type, address, tag, group).
    TCellAttr &cell(int row, int column);
    bool exists(int row, int column) const { return at(row, column).exists(); }

    // Back to start values, releasing every cell.
    void clear();

    // Number of rows and of columns of a row that the scan order visits.
    int scanRowCount() const;
    int scanColumnCount(int row) const;

    // Calls f(cell) for every cell in scan order, rows firstRow..lastRow only for the second form.
    // f may return bool: true stops the walk. Returns true when f stopped it.
    template <typename F> bool forEachCell(F &&f)
    {
        // A walk that may change cells may change what the index lists.
        if constexpr (!std::is_invocable_v<F &, const TCellAttr &>)
            definitionsChanged();
        return walk(*this, 0, MAX_ROW, f);
    }
    template <typename F> bool forEachCell(F &&f) const { return walk(*this, 0, MAX_ROW, f); }
    template <typename F> bool forEachCellInRows(int firstRow, int lastRow, F &&f) const
    {
        return walk(*this, firstRow, lastRow, f);
    }

    // The first cell in scan order for which pred(cell) holds, or null.
    template <typename P> const TCellAttr *findCell(P &&pred) const
    {
        const TCellAttr *found = nullptr;
        forEachCell([&](const TCellAttr &cell) {
            if (pred(cell))
                found = &cell;
            return found != nullptr;
        });
        return found;
    }
    template <typename P> TCellAttr *findCell(P &&pred)
    {
        definitionsChanged();
        return const_cast<TCellAttr *>(std::as_const(*this).findCell(pred));
    }

    // The cells by address, tag and group, made afresh after a change of the definitions.
    const CellIndex &index() const;
    // Counts the chances the definitions had to change (every access that may change them), so
    // that what is worked out from them can be kept until the count moves on.
    quint64 definitionVersion() const { return m_definitionVersion; }

    // Cells held in memory (used or reserved by a row), for checks of memory use.
    size_t cellsAllocated() const;

private:
    friend class EntryDocument; // the one writer of cell values

    // The cell at a place, made if needed, for changing its value only: the index stays.
    TCellAttr &valueCell(int row, int column);

    template <typename Grid, typename F>
    static bool walk(Grid &grid, int firstRow, int lastRow, F &f)
    {
        const int rows = std::min(grid.scanRowCount(), lastRow + 1);
        for (int r = std::max(firstRow, 0); r < rows; ++r) {
            const int columns = grid.scanColumnCount(r);
            for (int c = 0; c < columns; ++c) {
                // Indexed afresh each time: a command run from f may grow a row.
                auto &cell = grid.m_rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
                if constexpr (std::is_same_v<std::invoke_result_t<F &, decltype(cell)>, bool>) {
                    if (f(cell))
                        return true;
                } else {
                    f(cell);
                }
            }
        }
        return false;
    }

    TCellAttr &place(int row, int column);
    void definitionsChanged()
    {
        m_indexStale = true;
        ++m_definitionVersion;
    }

    std::array<std::vector<TCellAttr>, MAX_ROW + 1> m_rows;
    mutable CellIndex m_index;
    mutable bool m_indexStale = true;
    quint64 m_definitionVersion = 0;
};

} // namespace velmora
