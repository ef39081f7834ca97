/*
 * Resets a cell's entered values and copies a cell's identifying fields into a lookup result.
 */
#include "core/model/cellattr.h"

namespace velmora {

void TCellAttr::clearValues()
{
    Data.clear();
    DataFormatted.clear();
    Person.clear();
    RC.clear();
    DateInputted.clear();
    TimeInputted.clear();
    DevID.clear();
}

void TCellInfo::resetKeepingCurrRow()
{
    // Assigning a default TCellInfo sets CurrRow back to 0, so the value is saved first and put
    // back afterwards.
    const int keep = CurrRow;
    *this = TCellInfo();
    CurrRow = keep;
}

void TCellInfo::copyFrom(const TCellAttr &cell)
{
    CurrAddress = cell.Address;
    TagID = cell.TagID;
    AddressNextPos = cell.AddressNextPos;
    TagIDNextPos = cell.TagIDNextPos;
    Row = cell.Row;
    Column = cell.Column;
    Data = cell.Data;
    CellType = cell.CellType;
    Width = cell.Width;
    Height = cell.Height;
    // The names differ here: GroupID comes from CheckBoxGroupID and CurrRow from RowCtrl.
    GroupID = cell.CheckBoxGroupID;
    CurrRow = cell.RowCtrl;
}

} // namespace velmora
