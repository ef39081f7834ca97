#pragma once

#include "core/model/cellattr.h"
#include "core/model/cellrules.h"

#include <QColor>
#include <QString>

class QWidget;

namespace velmora {

class CellGrid;
struct TCellAttr;

// A definition colour ("#RRGGBB") as a Qt colour. Throws velmora::Error for a bad text.
QColor cellColor(const QString &color);

// Header cells stand in the header area above the scrolling data area.
inline bool isHeaderCell(const TCellAttr &cell)
{
    return cell.RowType == u"H";
}

// Gives each area the cell font that most of its cells take, before the cells are made: those
// cells then share their area's font instead of each holding one of their own.
void shareCommonCellFonts(const CellGrid &grid, QWidget *header, QWidget *data);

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
