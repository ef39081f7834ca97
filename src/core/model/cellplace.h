#pragma once

namespace velmora {

// The place of a cell in the grid: row and column. A default place names no cell.
struct CellPlace {
    int row = -1;
    int column = -1;

    bool operator==(const CellPlace &) const = default;
};

} // namespace velmora
