#include "input/setdatabyattrtype.h"

#include "entry/entrymodel.h"
#include "entry/screenport.h"

#include <QScopedValueRollback>

namespace velmora {

void SetDataByAttrType(EntryModel &model, ScreenPort *port, int row, int column,
                       const QString &data, const QString &dataFormatted)
{
    TCellAttr &cell = model.grid().cell(row, column);
    cell.Data = data;
    cell.DataFormatted = dataFormatted;
    // A list set by the program must not run its change event; the flag is off only while the
    // value is shown, so a pick the worker makes afterwards in a list that kept the focus is
    // still stored and followed by its line.
    const QScopedValueRollback<bool> listEvents(model.state().cbChange);
    if (cell.CellType == QLatin1String("L"))
        model.state().cbChange = false;
    if (port)
        port->showCellValue(row, column);
}

} // namespace velmora
