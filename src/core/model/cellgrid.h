#pragma once

#include "core/model/cellattr.h"

#include <array>
#include <vector>

namespace velmora {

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
    // The cell at a place, made if needed. The place must be in bounds.
    TCellAttr &cell(int row, int column);
    bool exists(int row, int column) const { return at(row, column).exists(); }

    // Back to start values, releasing every cell.
    void clear();

    // Number of rows and of columns of a row that the scan order visits.
    int scanRowCount() const;
    int scanColumnCount(int row) const;

    // Calls f(TCellAttr &) for every cell in scan order.
    template <typename F> void forEachCell(F &&f)
    {
        const int rows = scanRowCount();
        for (int r = 0; r < rows; ++r) {
            const int columns = scanColumnCount(r);
            for (int c = 0; c < columns; ++c)
                f(m_rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
    }
    template <typename F> void forEachCell(F &&f) const
    {
        const int rows = scanRowCount();
        for (int r = 0; r < rows; ++r) {
            const int columns = scanColumnCount(r);
            for (int c = 0; c < columns; ++c)
                f(m_rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
    }

    // Cells held in memory (used or reserved by a row), for checks of memory use.
    size_t cellsAllocated() const;

private:
    std::array<std::vector<TCellAttr>, MAX_ROW + 1> m_rows;
};

} // namespace velmora
