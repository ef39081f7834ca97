#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace velmora {

struct EntryFormState;
struct TCellAttr;

// A definition colour ("#RRGGBB") as a Qt colour. Throws velmora::Error for a bad text.
QColor cellColor(const QString &color);

// Makes the control of a cell inside its scroll area, named "Cell" + row + column, tagged with
// the cell's TagID, at (X, Y) with size Width x Height, and applies the definition's look:
// panels for "S" and "A", buttons for "B", toggle buttons for "G", check boxes for "X", lists
// for "L", edits for every other type. Throws velmora::Error for a bad colour text; the border
// colour is read only by the cells that draw a border (panels and edits).
QWidget *createCellControl(const TCellAttr &cell, QWidget *area, const QString &borderColor);

// Shows a cell's Data and DataFormatted in its control the way its type needs (text and entered
// colours, check mark, pressed toggle, list selection). Lists are set with the form's cbChange
// off for the moment of setting, so their change event does nothing then.
void showCellInControl(QWidget *control, const TCellAttr &cell, EntryFormState &state);

// The tag a control carries: its cell's TagID.
int controlTag(const QWidget *control);

} // namespace velmora
