#include "core/model/cellgrid.h"

#include "core/common/error.h"

namespace velmora {

const TCellAttr &CellGrid::at(int row, int column) const
{
    static const TCellAttr empty;
    if (!inBounds(row, column))
        return empty;
    const auto &cells = m_rows[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)] : empty;
}

TCellAttr &CellGrid::cell(int row, int column)
{
    definitionsChanged();
    return place(row, column);
}

TCellAttr &CellGrid::valueCell(int row, int column)
{
    // A cell made here has no type yet, so the scan order and the index are the same as before.
    return place(row, column);
}

TCellAttr &CellGrid::place(int row, int column)
{
    if (!inBounds(row, column))
        throw Error(QStringLiteral("セルの位置 (%1, %2) がグリッドの外です").arg(row).arg(column));
    auto &cells = m_rows[static_cast<size_t>(row)];
    const auto needed = static_cast<size_t>(column) + 1;
    if (needed > cells.size()) {
        // A cell is large and a row rarely grows after loading: a quarter more room than asked
        // instead of the double a vector would take, which would leave most rows a third empty.
        if (needed > cells.capacity())
            cells.reserve(needed + needed / 4);
        cells.resize(needed);
    }
    return cells[static_cast<size_t>(column)];
}

void CellGrid::clear()
{
    definitionsChanged();
    for (auto &cells : m_rows)
        std::vector<TCellAttr>().swap(cells);
}

int CellGrid::scanRowCount() const
{
    int rows = 0;
    while (rows <= MAX_ROW && exists(rows, 0))
        ++rows;
    return rows;
}

int CellGrid::scanColumnCount(int row) const
{
    const auto &cells = m_rows[static_cast<size_t>(row)];
    int columns = 0;
    while (static_cast<size_t>(columns) < cells.size() &&
           cells[static_cast<size_t>(columns)].exists())
        ++columns;
    return columns;
}

const CellIndex &CellGrid::index() const
{
    if (m_indexStale) {
        m_index.rebuild(*this);
        m_indexStale = false;
    }
    return m_index;
}

size_t CellGrid::cellsAllocated() const
{
    size_t total = 0;
    for (const auto &cells : m_rows)
        total += cells.size();
    return total;
}

} // namespace velmora
