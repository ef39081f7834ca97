#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <Qt>

class QMouseEvent;
class QPainter;
class QWidget;

namespace velmora {

// Placement and look values shared by the cell controls. Their ordinals matter: screen
// definitions carry them as numbers.

// Vertical placement of the text in a cell.
enum TxVAlignment { cxbvTop = 0, cxbvCenter = 1, cxbvBottom = 2 };

// Horizontal placement of the text in a cell.
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Editable text, or pick-only.
enum TxComboBoxStyle { cxsDropDown = 0, cxsDropDownList = 1 };

// Colour of the check-box pictures.
enum TxCheckBoxColor { cxbcBlue = 0, cxbcGreen = 1, cxbcRed = 2, cxbcBlack = 3 };

// Border sides as bits of a set: 15 draws all four sides, 0 none, 9 left and bottom.
enum TxBorderSide { cxbpLeft = 1, cxbpTop = 2, cxbpRight = 4, cxbpBottom = 8 };
using TxBorderPattern = int;
inline constexpr TxBorderPattern AllBorderSides = cxbpLeft | cxbpTop | cxbpRight | cxbpBottom;

Qt::Alignment horizontalAlignment(TAlignment layout);

// A release that ends a tap: the left button (a finger), let go inside the control. A right
// click, or a press dragged off the control before it is let go, is no tap.
bool isTap(const QMouseEvent &release, const QRect &controlRect);

// Sets one colour of the widget's palette (its face, its text) and repaints it.
void setPaletteColor(QWidget &widget, QPalette::ColorRole role, const QColor &color);

// Draws the chosen sides of r in a 1-pixel solid line, each side leaving out its last pixel the
// way a GDI line does: top left-to-right, right top-to-bottom, bottom right-to-left, left
// bottom-to-top. Together the four sides close the rectangle.
void paintBorderSides(QPainter &painter, const QRect &r, const QColor &color,
                      TxBorderPattern pattern);

} // namespace velmora
