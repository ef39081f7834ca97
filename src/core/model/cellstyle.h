#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// How a cell's definition turns into the look of its control; the screen applies these values.

enum class Placement { Near, Center, Far }; // left/top, centre, right/bottom

// Point size of a cell's font: FontSize - 6 up to 40, FontSize - 10 from 41 on.
int cellPointSize(int fontSize);

// Border sides from RulerType: one hexadecimal digit "0".."9" or "A".."F" (upper case), bits
// left 1, top 2, right 4, bottom 8. Any other text draws no border line.
int cellBorderSides(const QString &rulerType);

// "T" top, "B" bottom, anything else centre.
Placement cellVerticalPlacement(const QString &textArrangeVertical);
// "L" left, "C" centre, "R" right, anything else the control's default.
Placement cellHorizontalPlacement(const QString &textArrangeHorizontal, Placement fallback);

// Items of a list cell: Params without double quotes, cut at every comma; empty Params, none.
QStringList cellListItems(const QString &params);

enum class CheckColor { Blue, Green, Red, Black };
// Check colour of a check box: "black", "green" or "red" (any case, quotes ignored); else blue.
CheckColor cellCheckColor(const QString &params);

// The control name of a cell: "Cell" + row and column as three digits each.
QString cellControlName(int row, int column);
// Row and column from a control name (characters 5-7 and 8-10); false when it is no cell name.
bool cellFromControlName(const QString &name, int *row, int *column);

} // namespace velmora
