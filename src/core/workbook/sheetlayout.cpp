/*
 * Turns a worksheet into screen geometry. screenArea picks the cell range a screen shows, and
 * columnPixels and rowPixels convert stored widths and heights into unscaled pixels. SheetLayout
 * adds those up into edge positions and picks one scale factor, which rect and point then apply
 * through x and y, adding the fixed Margin. A layout answers only for the sheet and area it was
 * built from: cells outside that area clamp to its edges.
 */
#include "core/workbook/sheetlayout.h"

#include "core/workbook/cellref.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Used whenever the width found for a column is negative, the value the reader stores when no
// usable width exists.
constexpr double kDefaultColumnPixels = 64;
constexpr double kMinimumRowPixels = 28; // a finger's height: a long sheet scrolls instead

// A cell widens the screen area if it has a value or a formula, is unlocked (an input mark), has a
// fill, or has a border on any side.
bool marked(const Workbook &book, const SheetCell &cell)
{
    const WorkbookCellFormat &format = book.styles.format(cell.style);
    const WorkbookBorder border = book.styles.borders.value(format.border);
    return cell.kind != SheetCell::Kind::Empty || !cell.formula.isEmpty() || !format.locked ||
           !book.styles.fills.value(format.fill).isEmpty() || border.left || border.top ||
           border.right || border.bottom;
}

// The first range included replaces the default-constructed area outright, so `empty` must start
// true; later ranges only grow the bounding box.
void include(SheetRange &area, bool &empty, SheetRange range)
{
    if (empty) {
        area = range;
        empty = false;
        return;
    }
    area.first.row = std::min(area.first.row, range.first.row);
    area.first.column = std::min(area.first.column, range.first.column);
    area.last.row = std::max(area.last.row, range.last.row);
    area.last.column = std::max(area.last.column, range.last.column);
}

} // namespace

double columnPixels(const Sheet &sheet, int column)
{
    if (sheet.hiddenColumns.contains(column))
        return 0;
    const double width = sheet.columnWidths.value(column, sheet.defaultColumnWidth);
    // Example: a width of 8.43 characters gives 8.43 × 7 + 0.5 = 59.51, cut to 59 pixels.
    return width < 0 ? kDefaultColumnPixels : std::floor(width * 7 + 0.5);
}

double rowPixels(const Sheet &sheet, int row)
{
    if (sheet.hiddenRows.contains(row))
        return 0;
    // Example: the usual 15 points gives 15 × 96 / 72 = 20 pixels.
    return std::round(sheet.rowHeights.value(row, sheet.defaultRowHeight) * 96 / 72);
}

SheetRange screenArea(const Workbook &book, int sheetIndex, bool *empty)
{
    const Sheet &sheet = book.sheets[sheetIndex];
    SheetRange area;
    *empty = true;
    // A print area defined for this sheet wins outright; only its first range is used and no cell
    // is scanned.
    for (const DefinedName &name : book.names) {
        if (name.name == u"_xlnm.Print_Area" && name.localSheet == sheetIndex) {
            const QList<SheetArea> areas = parseAreas(name.text);
            if (!areas.isEmpty()) {
                *empty = false;
                return areas.first().range;
            }
        }
    }
    // Without a print area, the area is the bounding box of marked cells, merged ranges and
    // picture anchors. A picture without a `to` corner counts its `from` cell only.
    for (const auto &[ref, cell] : sheet.cells) {
        if (marked(book, cell))
            include(area, *empty, {ref, ref});
    }
    for (const SheetRange &merge : sheet.merges)
        include(area, *empty, merge);
    for (const SheetPicture &picture : sheet.pictures)
        include(area, *empty, {picture.from, picture.hasTo ? picture.to : picture.from});
    return area;
}

SheetLayout::SheetLayout(const Sheet &sheet, SheetRange area, QSize available) : m_area(area)
{
    // m_x gets one entry more than the area has columns, so the right edge of the last column is
    // available to rect.
    m_x << 0;
    for (int column = area.first.column; column <= area.last.column; ++column)
        m_x << m_x.last() + columnPixels(sheet, column);
    m_y << 0;
    for (int row = area.first.row; row <= area.last.row; ++row)
        m_y << m_y.last() + rowPixels(sheet, row);
    // The default row in pixels, kept at least 1 so the minimum-height ratio below never divides
    // by zero.
    const double usualRow = std::max(1.0, std::round(sheet.defaultRowHeight * 96 / 72));
    const double width = std::max(1.0, m_x.last());
    const double height = std::max(1.0, m_y.last());
    const double fitWidth = (available.width() - 2 * Margin) / width;
    const double fitBoth = std::min(fitWidth, (available.height() - 2 * Margin) / height);
    // The scale fits the whole area when that keeps a default row at least kMinimumRowPixels tall;
    // otherwise rows keep that height and the screen scrolls, but never beyond the screen width.
    // Example: a default row of 20 px, fitBoth 0.5 and fitWidth 1.2 give smallest = min(1.2, 1.4)
    // = 1.2, so the scale is 1.2.
    const double smallest = std::min(fitWidth, kMinimumRowPixels / usualRow);
    m_scale = std::max(fitBoth, smallest);
}

double SheetLayout::x(int column) const
{
    // Clamping maps a column before the area to its left edge and any column past it to its right
    // edge.
    const int index = std::clamp(column - m_area.first.column, 0, int(m_x.size()) - 1);
    return m_x[index] * m_scale;
}

double SheetLayout::y(int row) const
{
    const int index = std::clamp(row - m_area.first.row, 0, int(m_y.size()) - 1);
    return m_y[index] * m_scale;
}

QRect SheetLayout::rect(const SheetRange &range) const
{
    const int left = Margin + int(std::lround(x(range.first.column)));
    const int top = Margin + int(std::lround(y(range.first.row)));
    // Using last + 1 takes the right edge of the last column, so a one-cell range is exactly that
    // column wide.
    const int right = Margin + int(std::lround(x(range.last.column + 1)));
    const int bottom = Margin + int(std::lround(y(range.last.row + 1)));
    return QRect(left, top, right - left, bottom - top);
}

QPoint SheetLayout::point(SheetRef cell, double dx, double dy) const
{
    // The offsets are in unscaled sheet pixels, so they are scaled together with the cell corner.
    return QPoint(Margin + int(std::lround(x(cell.column) + dx * m_scale)),
                  Margin + int(std::lround(y(cell.row) + dy * m_scale)));
}

} // namespace velmora
