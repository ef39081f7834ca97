#pragma once

#include "core/workbook/workbook.h"

#include <QList>
#include <QRect>
#include <QSize>

namespace velmora {

// Pixels of a column and a row as the workbook's application draws them at 100 %: a width of
// w characters is w × 7 + 0.5 pixels cut to a whole (the default 64), a height of p points is
// p × 96 / 72 pixels. Hidden ones are 0.
double columnPixels(const Sheet &sheet, int column);
double rowPixels(const Sheet &sheet, int row);

// The part of a sheet that becomes a screen: its print area, else the cells with content, an
// input mark, a fill or a border, merged ranges and pictures. `empty` when there is none.
SheetRange screenArea(const Workbook &book, int sheetIndex, bool *empty);

// A sheet area scaled to a screen: every column and row keeps its proportion.
class SheetLayout
{
public:
    static constexpr int Margin = 8; // pixels left and above the sheet on the screen

    SheetLayout(const Sheet &sheet, SheetRange area, QSize available);

    // The screen rectangle of a range of cells (its top-left corner cell to its bottom-right).
    QRect rect(const SheetRange &range) const;
    // A point of the sheet (a cell corner plus an offset in sheet pixels) on the screen.
    QPoint point(SheetRef cell, double dx, double dy) const;
    double scale() const { return m_scale; }
    SheetRange area() const { return m_area; }

private:
    double x(int column) const;
    double y(int row) const;

    SheetRange m_area;
    QList<double> m_x; // left edge of each column of the area, unscaled; one past the last too
    QList<double> m_y;
    double m_scale = 1;
};

} // namespace velmora
