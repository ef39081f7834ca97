#include "core/model/setdatabyattrtype.h"

#include "core/common/error.h"
#include "core/media/mediapaths.h"
#include "core/model/entrymodel.h"
#include "core/model/screenport.h"

namespace velmora {
namespace {

// A picture cell in its entered look whose value names a photo or note shows that picture from
// the picture folder. A picture that cannot be shown is reported, and the value stays stored and
// shown as text: a read of many records goes on with the next cell.
void showStoredPicture(EntryModel &model, ScreenPort &port, const TCellAttr &cell)
{
    const bool enteredLook = !cell.Data.isEmpty() && cell.ColorEntered != cell.FontColorEntered;
    if (cell.Kind != CellKind::Picture || !enteredLook || cell.cmdID != ENTRY_PICTURE)
        return;
    try {
        const QString file =
            fileInFolder(model.state().imageFolder, cell.Data + QStringLiteral(".jpg"),
                         QStringLiteral("画像フォルダー"));
        port.showCellPicture(cell.Row, cell.Column, existingFile(file));
    } catch (const Error &error) {
        port.showError(error.message());
    }
}

} // namespace

void SetDataByAttrType(EntryModel &model, ScreenPort *port, int row, int column,
                       const QString &data, const QString &dataFormatted)
{
    TCellAttr &cell = model.grid().cell(row, column);
    cell.Data = data;
    cell.DataFormatted = dataFormatted;
    if (port) {
        port->showCellValue(row, column);
        showStoredPicture(model, *port, cell);
    }
}

} // namespace velmora
