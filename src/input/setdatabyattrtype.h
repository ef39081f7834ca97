#pragma once

#include <QString>

namespace velmora {

class EntryModel;
class ScreenPort;

// Stores a value and its formatted text into a cell and shows it in the cell's control.
// The model half (Data, DataFormatted) is done here; the screen shows the cell by its type
// through the port. A null port stores without showing. Setting a list cell turns the form's
// cbChange off while the screen shows the value, so the list's change event does nothing then.
void SetDataByAttrType(EntryModel &model, ScreenPort *port, int row, int column,
                       const QString &data, const QString &dataFormatted);

} // namespace velmora
