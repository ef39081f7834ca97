#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <utility>

namespace velmora {

// A cell's place on a sheet, counted from 0 (A1 is row 0, column 0).
struct SheetRef {
    int row = 0;
    int column = 0;
    friend auto operator<=>(const SheetRef &, const SheetRef &) = default;
};

// A rectangle of cells, both corners included.
struct SheetRange {
    SheetRef first;
    SheetRef last;
    bool contains(SheetRef ref) const
    {
        return ref.row >= first.row && ref.row <= last.row && ref.column >= first.column &&
               ref.column <= last.column;
    }
};

struct WorkbookFont {
    double points = 11;
    bool bold = false;
    QString color; // #RRGGBB, empty: automatic (black)
};

struct WorkbookBorder {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

// One entry of the workbook's cell formats (cellXfs).
struct WorkbookCellFormat {
    int numberFormat = 0;
    int font = 0;
    int fill = 0;
    int border = 0;
    QString horizontal; // left, center, right, ... as written; empty: general
    QString vertical;   // top, center, bottom; empty: bottom
    bool wrap = false;
    bool locked = true; // a cell is locked unless its format says otherwise
};

struct WorkbookStyles {
    QList<WorkbookFont> fonts;
    QList<QString> fills; // the solid fill colour (#RRGGBB) or empty
    QList<WorkbookBorder> borders;
    QList<WorkbookCellFormat> formats;
    QHash<int, QString> numberFormats; // custom number format codes by id

    const WorkbookCellFormat &format(int index) const;
    // The format code of a number format id: a custom one or a built-in one; empty for General.
    QString numberFormatCode(int id) const;
};

struct SheetCell {
    enum class Kind { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    QString value;   // the number as written, the text, "1"/"0", or the error text
    QString formula; // without the leading "="; empty when the cell holds none
    int style = 0;
};

struct DataValidation {
    QString type;     // list, whole, decimal, date, time, textLength, custom; empty: any value
    QString op;       // between (the default), notBetween, equal, ..., lessThanOrEqual
    QString formula1; // as written
    QString formula2;
    QString errorText; // the message Excel shows for a value outside the rule
    QList<SheetRange> ranges;
};

// A picture placed on a sheet: its anchor cell and offsets, and its size, in pixels of the
// sheet's own geometry where the anchor gives them.
struct SheetPicture {
    QString part; // the media part in the archive
    QByteArray bytes;
    SheetRef from;
    double fromOffsetX = 0; // pixels from the anchor cell's corner
    double fromOffsetY = 0;
    bool hasTo = false;
    SheetRef to;
    double toOffsetX = 0;
    double toOffsetY = 0;
    double width = 0; // pixels, from the extent of a one-cell anchor
    double height = 0;
};

struct Sheet {
    QString name;
    QString part; // e.g. xl/worksheets/sheet1.xml
    std::map<SheetRef, SheetCell> cells;
    QHash<int, double> columnWidths; // in the file's character units, by column
    QHash<int, double> rowHeights;   // in points, by row
    QList<int> hiddenColumns;
    QList<int> hiddenRows;
    double defaultColumnWidth = -1; // character units; -1: Excel's default
    double defaultRowHeight = 15;   // points
    QList<SheetRange> merges;
    QList<DataValidation> validations;
    QList<SheetPicture> pictures;
    bool landscape = false;
    bool hidden = false; // a hidden sheet (often the one that holds list entries)
    bool hasDimension = false;
    SheetRange dimension;

    const SheetCell *cell(SheetRef ref) const;
};

struct DefinedName {
    QString name;
    QString text;        // the reference as written, e.g. 'Sheet 1'!$A$1:$B$2
    int localSheet = -1; // the sheet a local name belongs to, -1 for a workbook-wide one
};

struct Workbook {
    QString fileName; // the workbook's file name without its folder
    QList<Sheet> sheets;
    QList<DefinedName> names;
    WorkbookStyles styles;
    QString title;   // from the workbook's properties
    QString version; // from the workbook's properties

    // The text of a defined name (a sheet's own name first), empty when there is none.
    QString definedName(const QString &name, int sheet = -1) const;
};

} // namespace velmora
