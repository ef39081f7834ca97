#pragma once

#include "core/model/cellplace.h"

#include <QHash>
#include <QString>

#include <vector>

namespace velmora {

class CellGrid;

// Where the cells of a grid are by address, by tag and by group, each list in scan order. A
// lookup by address or tag costs a hash lookup instead of a walk over the whole grid. Only cells
// the scan order visits are listed.
class CellIndex
{
public:
    void rebuild(const CellGrid &grid);

    const std::vector<CellPlace> &byAddress(const QString &address) const;
    const std::vector<CellPlace> &byTag(int tagId) const;
    // Every cell with a group ID (check box and toggle groups, sum and average groups).
    const std::vector<CellPlace> &grouped() const { return m_grouped; }

private:
    QHash<QString, std::vector<CellPlace>> m_byAddress;
    QHash<int, std::vector<CellPlace>> m_byTag;
    std::vector<CellPlace> m_grouped;
};

} // namespace velmora
