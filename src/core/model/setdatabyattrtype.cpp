#include "core/model/setdatabyattrtype.h"

#include "core/model/entrymodel.h"
#include "core/model/screenport.h"


namespace velmora {

void SetDataByAttrType(EntryModel &model, ScreenPort *port, int row, int column,
                       const QString &data, const QString &dataFormatted)
{
    TCellAttr &cell = model.grid().cell(row, column);
    cell.Data = data;
    cell.DataFormatted = dataFormatted;
    if (port)
        port->showCellValue(row, column);
}

} // namespace velmora
