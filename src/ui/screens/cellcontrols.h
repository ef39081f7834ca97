#pragma once

#include "core/model/cellrules.h"

#include <QColor>
#include <QString>

class QWidget;

namespace velmora {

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
// colours, check mark, pressed toggle, list selection).
void showCellInControl(QWidget *control, const TCellAttr &cell);

// Colours of a cell's control: background and text of edits, lists and buttons; a check box
// takes only the background.
void setControlColors(QWidget *control, const ColorPair &colors);

} // namespace velmora
