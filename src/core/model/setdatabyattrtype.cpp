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
    // A list set by the program must not run its change event: the flag stays off until the
    // worker enters a list cell again.
    if (cell.CellType == QLatin1String("L"))
        model.state().cbChange = false;
    if (port)
        port->showCellValue(row, column);
}

} // namespace velmora
