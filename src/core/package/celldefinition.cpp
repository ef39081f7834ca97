/*
 * Turns one split definition line into a cell by walking a column table that maps each read column
 * to a text or integer member of TCellAttr, and loads one screen's lines into a CellGrid. Text
 * columns are stored as read. Integer columns go through definitionInteger with their range, and
 * the first failure is rethrown naming the file, line and column. integerFieldFaults walks the
 * same table to list every integer fault instead of stopping at the first. Both cellFromDefinition
 * overloads share one template and differ only in how a text field is kept.
 */
#include "core/package/celldefinition.h"

#include "core/common/error.h"
#include "core/model/cellgrid.h"

#include <variant>

namespace velmora {
namespace {

using TextField = QString TCellAttr::*;
using IntegerField = int TCellAttr::*;

// One entry of the column table: the field's index in the line, the member name used in messages,
// and the member it fills.
struct ColumnMap {
    int column;
    const char16_t *name;
    // The alternative held decides whether the column is copied as text or parsed as an integer.
    std::variant<TextField, IntegerField> field;
    IntegerRange range = ANY_INTEGER; // integer fields only
};

// Which column of a definition line fills which field of a cell (columns 17..20 are not read).
// Tag numbers are only compared with each other, so any integer will do.
const ColumnMap kColumns[] = {
    {0, u"DocID", &TCellAttr::DocID},
    {1, u"DocVer", &TCellAttr::DocVer},
    {2, u"ScreenID", &TCellAttr::ScreenID},
    {3, u"RowType", &TCellAttr::RowType},
    {4, u"Row", &TCellAttr::Row}, // the grid's own bounds are checked below,
    {5, u"Column", &TCellAttr::Column},
    {6, u"PrtType", &TCellAttr::PrtType},
    {7, u"CellType", &TCellAttr::CellType},
    {8, u"Desc", &TCellAttr::Desc},
    {9, u"Address", &TCellAttr::Address},
    {10, u"AddressNextPos", &TCellAttr::AddressNextPos},
    {11, u"TagID", &TCellAttr::TagID},
    {12, u"TagIDNextPos", &TCellAttr::TagIDNextPos},
    {13, u"X", &TCellAttr::X, PIXEL_POSITION},
    {14, u"Y", &TCellAttr::Y, PIXEL_POSITION},
    {15, u"Width", &TCellAttr::Width, PIXEL_SIZE},
    {16, u"Height", &TCellAttr::Height, PIXEL_SIZE},
    {21, u"TextArrangeHorizontal", &TCellAttr::TextArrangeHorizontal},
    {22, u"TextArrangeVertical", &TCellAttr::TextArrangeVertical},
    {23, u"TextAngle", &TCellAttr::TextAngle},
    {24, u"RulerType", &TCellAttr::RulerType},
    {25, u"FontSize", &TCellAttr::FontSize, FONT_SIZE_CODE},
    {26, u"Color", &TCellAttr::Color},
    {27, u"FontColor", &TCellAttr::FontColor},
    {28, u"KbdShowFocused", &TCellAttr::KbdShowFocused},
    {29, u"ColorFocused", &TCellAttr::ColorFocused},
    {30, u"FontColorFocused", &TCellAttr::FontColorFocused},
    {31, u"ColorEntered", &TCellAttr::ColorEntered},
    {32, u"FontColorEntered", &TCellAttr::FontColorEntered},
    {33, u"ColorOutRange1", &TCellAttr::ColorOutRange1},
    {34, u"FontColorOutRange1", &TCellAttr::FontColorOutRange1},
    {35, u"ColorOutRange2", &TCellAttr::ColorOutRange2},
    {36, u"FontColorOutRange2", &TCellAttr::FontColorOutRange2},
    {37, u"Margins", &TCellAttr::Margins, PIXEL_SIZE},
    {38, u"InputMaxLength", &TCellAttr::InputMaxLength, CHARACTER_COUNT},
    {39, u"Format", &TCellAttr::Format},
    {40, u"DataDefault", &TCellAttr::DataDefault},
    {41, u"Data1Lower", &TCellAttr::Data1Lower},
    {42, u"Data1LowerCheck", &TCellAttr::Data1LowerCheck},
    {43, u"Data1Upper", &TCellAttr::Data1Upper},
    {44, u"Data1UpperCheck", &TCellAttr::Data1UpperCheck},
    {45, u"Data2Lower", &TCellAttr::Data2Lower},
    {46, u"Data2LowerCheck", &TCellAttr::Data2LowerCheck},
    {47, u"Data2Upper", &TCellAttr::Data2Upper},
    {48, u"Data2UpperCheck", &TCellAttr::Data2UpperCheck},
    {49, u"DaFieldName", &TCellAttr::DaFieldName},
    {50, u"DaFieldType", &TCellAttr::DaFieldType},
    {51, u"DaGroupID", &TCellAttr::DaGroupID},
    {52, u"onClick", &TCellAttr::onClick},
    {53, u"onLoad", &TCellAttr::onLoad},
    {54, u"onClose", &TCellAttr::onClose},
    {55, u"CheckBoxGroupID", &TCellAttr::CheckBoxGroupID},
    {56, u"CndInp", &TCellAttr::CndInp},
    {57, u"CndCan", &TCellAttr::CndCan},
    {58, u"Params", &TCellAttr::Params},
    {59, u"AutoScroll", &TCellAttr::AutoScroll},
};

QString fieldError(const ColumnMap &map, const QString &what)
{
    // Example: a failing column 15 gives "15 列目 (Width): " followed by the range message.
    return QStringLiteral("%1 列目 (%2): %3")
        .arg(map.column)
        .arg(QString::fromUtf16(map.name), what);
}

} // namespace

std::vector<FieldFault> integerFieldFaults(const QStringList &fields)
{
    std::vector<FieldFault> faults;
    for (const ColumnMap &map : kColumns) {
        const auto *field = std::get_if<IntegerField>(&map.field);
        // Text columns and columns past the end of a short line are skipped, so a short line
        // reports only the integer faults it can hold.
        if (!field || map.column >= fields.size())
            continue;
        try {
            // Only the throw matters here; the value read is discarded.
            definitionInteger(fields[map.column], map.range);
        } catch (const Error &e) {
            // Faults come out in table order, which is column order.
            faults.push_back({map.column, QString::fromUtf16(map.name), e.message()});
        }
    }
    return faults;
}

namespace {

// A field read from a whole text is shared with it; one seen through a view is copied out.
QString keptText(const QString &field)
{
    return field;
}

QString keptText(QStringView field)
{
    return field.toString();
}

template <typename Fields>
TCellAttr cellFromFields(const Fields &fields, const QString &path, int line)
{
    const auto count = qsizetype(fields.size());
    // Checked before any indexing: the table reads columns up to 59, so a line of 59 fields would
    // be indexed past its end.
    if (count < DEFINITION_FIELD_COUNT) {
        throw Error(definitionErrorText(path, line,
                                        QStringLiteral("項目が %1 個しかありません (%2 個必要です)")
                                            .arg(count)
                                            .arg(DEFINITION_FIELD_COUNT)));
    }
    TCellAttr cell;
    for (const ColumnMap &map : kColumns) {
        // auto keeps the element type, a QString or a QStringView, and that type picks the
        // keptText overload.
        const auto &text = fields[map.column];
        if (const auto *textField = std::get_if<TextField>(&map.field)) {
            cell.*(*textField) = keptText(text);
            continue;
        }
        try {
            cell.*std::get<IntegerField>(map.field) = definitionInteger(text, map.range);
        } catch (const Error &e) {
            // The first bad integer column stops the line; later columns are not checked.
            throw Error(definitionErrorText(path, line, fieldError(map, e.message())));
        }
    }
    // Row and Column carry no range in the table, so the only bound they get is this check against
    // the grid, made after every column is read.
    if (!CellGrid::inBounds(cell.Row, cell.Column)) {
        throw Error(definitionErrorText(
            path, line,
            QStringLiteral("セルの位置 (行 %1, 列 %2) がグリッド (行 0〜%3, 列 0〜%4) の外です")
                .arg(cell.Row)
                .arg(cell.Column)
                .arg(MAX_ROW)
                .arg(MAX_COLUMN)));
    }
    // The cell type is applied only once every column is set, and clearValues runs last, before
    // the cell is returned.
    cell.setCellType(cell.CellType);
    cell.clearValues();
    return cell;
}

} // namespace

TCellAttr cellFromDefinition(const QStringList &fields, const QString &path, int line)
{
    return cellFromFields(fields, path, line);
}

TCellAttr cellFromDefinition(const std::vector<QStringView> &fields, const QString &path, int line)
{
    return cellFromFields(fields, path, line);
}

int loadScreenCells(const DefinitionFile &data, const QString &screenId, CellGrid &grid)
{
    int loaded = 0;
    for (const DefinitionLine &line : data.lines) {
        const std::vector<QStringView> fields = definitionFields(line.text);
        // A line too short to hold a screen column is not skipped here; cellFromDefinition then
        // rejects it for having too few fields.
        if (qsizetype(fields.size()) > DEFINITION_SCREEN_COLUMN &&
            fields[DEFINITION_SCREEN_COLUMN] != screenId)
            continue;
        // A bad line of this screen throws and ends the load; cells already placed stay in the
        // grid.
        TCellAttr cell = cellFromDefinition(fields, data.path, line.number);
        TCellAttr &target = grid.cell(cell.Row, cell.Column);
        // The whole cell at that place is replaced. With two lines for row 1, column 2, the later
        // line's cell is kept.
        target = std::move(cell);
        ++loaded;
    }
    return loaded;
}

} // namespace velmora
