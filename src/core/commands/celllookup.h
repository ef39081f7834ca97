#pragma once

#include "core/model/cellplace.h"
#include "core/model/entrymodel.h"

#include <QString>

#include <optional>

namespace velmora {

// The place of the cell with that address (a later row wins), found through CellInfoTemp.
inline std::optional<CellPlace> findCellByAddress(EntryModel &model, const QString &address)
{
    if (!model.GetCellInfoTemp(address, kNoTag))
        return std::nullopt;
    const TCellInfo &info = model.session().CellInfoTemp;
    return CellPlace{info.Row, info.Column};
}

} // namespace velmora
