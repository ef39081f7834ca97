#pragma once

#include "core/model/cellattr.h"

#include <array>

namespace velmora {

// What lives for the whole run of the program, across entry screens and documents: the extra
// values, the record key's cell addresses and the two current-cell records of the lookups.
struct Session {
    std::array<TExtraData, MAX_EXTRA_DATA + 1> ExtraData;
    std::array<QString, COUNT_OF_KEY + 1> Key;
    TCellInfo CellInfo;
    TCellInfo CellInfoTemp;
};

} // namespace velmora
