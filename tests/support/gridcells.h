#pragma once

// Puts a cell straight into a model's grid, for tests that need cells without a package.

#include "core/model/entrymodel.h"

namespace velmora::test {

// A cell of the given type and address at a place, holding `data`, described as "desc " + address.
inline TCellAttr &putCell(EntryModel &model, int row, int column, const QString &type,
                          const QString &address, const QString &data = QString())
{
    TCellAttr &cell = model.grid().cell(row, column);
    cell.Row = row;
    cell.Column = column;
    cell.setCellType(type);
    cell.Address = address;
    cell.Desc = QStringLiteral("desc ") + address;
    cell.Data = data;
    return cell;
}

} // namespace velmora::test
