/*
 * Builds the address, tag and group lists from one walk over the grid in scan order. Because of
 * that walk, each list keeps scan order and lists only visited cells.
 */
#include "core/model/cellindex.h"

#include "core/model/cellgrid.h"

namespace velmora {

void CellIndex::rebuild(const CellGrid &grid)
{
    // Clearing first means cells that were removed or renamed since the last rebuild leave no
    // stale places behind.
    m_byAddress.clear();
    m_byTag.clear();
    m_grouped.clear();
    const int rows = grid.scanRowCount();
    for (int row = 0; row < rows; ++row) {
        const int columns = grid.scanColumnCount(row);
        for (int column = 0; column < columns; ++column) {
            const TCellAttr &cell = grid.at(row, column);
            const CellPlace place{row, column};
            // Every visited cell is listed under its address and its tag, with no filtering. An
            // empty address or the default tag -1 therefore gathers all cells that carry it.
            m_byAddress[cell.Address].push_back(place);
            m_byTag[cell.TagID].push_back(place);
            if (!cell.CheckBoxGroupID.isEmpty())
                m_grouped.push_back(place);
        }
    }
}

const std::vector<CellPlace> &CellIndex::byAddress(const QString &address) const
{
    // The static empty list lets a miss return a reference that stays valid, as a hit does.
    static const std::vector<CellPlace> none;
    const auto found = m_byAddress.constFind(address);
    return found == m_byAddress.cend() ? none : *found;
}

const std::vector<CellPlace> &CellIndex::byTag(int tagId) const
{
    static const std::vector<CellPlace> none;
    const auto found = m_byTag.constFind(tagId);
    return found == m_byTag.cend() ? none : *found;
}

} // namespace velmora
