/*
 * Turns one workbook sheet into a terminal screen of cells. SheetImporter::run lays out the
 * sheet's used area and collects the visible cells as inputs, calculated cells, labels or panels.
 * It then translates their formulas into calc commands, links every input to the calculations that
 * depend on it, adds pictures, places the cells on the screen grid and chains input focus.
 * Problems never stop an import: each is recorded as a finding, and the cell involved falls back
 * to showing its stored value.
 */
#include "core/workbook/sheetimport.h"

#include "core/common/error.h"
#include "core/format/changedataformat.h"
#include "core/workbook/cellref.h"
#include "core/workbook/formulatranslator.h"
#include "core/workbook/numberformat.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace velmora {

namespace {

using Role = ScreenCell::Role;

// Grid columns run from 0 through MAX_COLUMN, so a grid row holds this many cells before
// placeOnGrid starts a new one.
constexpr int kGridColumns = MAX_COLUMN + 1;
const QString kWhite = QStringLiteral("#FFFFFF");
const QString kBlack = QStringLiteral("#000000");

// Removes double quotes and semicolons and turns newlines into spaces, so the text can sit inside
// a quoted argument of commands that are joined with ';'.
QString commandArgument(QString text)
{
    return text.remove(u'"').remove(u';').replace(u'\n', u' ');
}

} // namespace

QString screenAddress(int screenIndex, SheetRef ref)
{
    // Sheet index 0 puts "@" before the cell name, and sheet index 2 puts "@S3_" before it.
    const QString prefix =
        screenIndex == 0 ? QStringLiteral("@") : QStringLiteral("@S%1_").arg(screenIndex + 1);
    return prefix + cellName(ref);
}

QString displayText(const Workbook &book, const SheetCell &cell)
{
    switch (cell.kind) {
    case SheetCell::Kind::Empty:
        return QString();
    case SheetCell::Kind::Boolean:
        // A boolean reads "1" as TRUE and anything else as FALSE; texts and errors show as stored.
        return cell.value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case SheetCell::Kind::Text:
    case SheetCell::Kind::Error:
        return cell.value;
    case SheetCell::Kind::Number:
        break;
    }
    const CellPicture picture =
        pictureOfFormat(book.styles.numberFormatCode(book.styles.format(cell.style).numberFormat));
    const QString format = formatField(picture);
    bool ok = false;
    const double number = cell.value.toDouble(&ok);
    // Only Number, Date and Time pictures that agree are formatted, so a date-time or refused
    // picture falls through. An Error thrown by ChangeDataFormat also falls through to the plain
    // number.
    try {
        if (ok && picture.kind == CellPicture::Kind::Number && !format.isEmpty())
            return ChangeDataFormat(QStringLiteral("N"), cell.value, format);
        if (ok && picture.kind == CellPicture::Kind::Date && !format.isEmpty())
            return ChangeDataFormat(QStringLiteral("D"), dateDigitsOfSerial(number), format);
        if (ok && picture.kind == CellPicture::Kind::Time && !format.isEmpty())
            return ChangeDataFormat(QStringLiteral("T"), timeDigitsOfSerial(number), format);
    } catch (const Error &) {
        // shown as stored
    }
    // Plain numbers keep up to 15 significant digits, so "1e3" shows as "1000"; a value that does
    // not parse is shown as stored.
    return ok ? QString::number(number, 'g', 15) : cell.value;
}

namespace {

class SheetImporter : private FormulaCells
{
public:
    SheetImporter(const Workbook &book, int index, const ImportOptions &options,
                  ImportCounters &counters, QList<ImportFinding> &findings)
        : m_book(book), m_sheet(book.sheets[index]), m_index(index), m_options(options),
          m_counters(counters), m_findings(findings)
    {
        m_screen.index = index;
        // Screen ids have two digits, so sheet index 0 gives "S01".
        m_screen.screenId = QStringLiteral("S%1").arg(index + 1, 2, 10, QLatin1Char('0'));
        m_screen.sheetName = m_sheet.name;
        m_screen.landscape = m_sheet.landscape;
    }

    ImportedScreen run()
    {
        bool empty = true;
        const SheetRange area = screenArea(m_book, m_index, &empty);
        // An empty sheet ends the import here, with a finding and no cells.
        if (empty) {
            note(QString(), QStringLiteral("シートに内容がないため画面にしません"));
            return m_screen;
        }
        // A portrait sheet swaps the display's width and height.
        const QSize form = m_screen.landscape
                               ? m_options.display
                               : QSize(m_options.display.height(), m_options.display.width());
        const int keypad = m_screen.landscape ? 170 : 250;
        // The layout gets the form's width, and its height less 41 and the keypad height. It is
        // built here, not in the constructor, because the area is only known now.
        m_layout.emplace(m_sheet, area, QSize(form.width(), form.height() - 41 - keypad));
        // translateFormulas needs the roles and the cell index from collectCells, and
        // linkCalculations needs the reads that translation records. addPictures must follow the
        // formula steps because pictures never enter the cell index, and placeOnGrid must come
        // last among the cell steps because its sort invalidates that index.
        collectCells(area);
        translateFormulas();
        linkCalculations();
        addPictures();
        placeOnGrid();
        chainFocus();
        // Also noted when every cell was dropped, for example when a sheet holds only blank locked
        // cells without fill or border, or only cells past the grid's last row.
        if (m_screen.cells.empty())
            note(QString(), QStringLiteral("シートに内容がないため画面にしません"));
        return m_screen;
    }

private:
    void note(const QString &cell, const QString &message)
    {
        m_findings << ImportFinding{m_sheet.name, cell, message};
    }

    const WorkbookCellFormat &formatOf(const SheetCell &cell) const
    {
        return m_book.styles.format(cell.style);
    }

    // Merged ranges by their top-left cell; the other cells of a range are covered.
    void indexMerges()
    {
        // Every cell of a merge other than its top-left goes into m_covered, so a 2x2 merge covers
        // three cells.
        for (const SheetRange &merge : m_sheet.merges) {
            m_mergeAt[merge.first] = merge;
            for (int row = merge.first.row; row <= merge.last.row; ++row)
                for (int column = merge.first.column; column <= merge.last.column; ++column)
                    if (SheetRef{row, column} != merge.first)
                        m_covered.insert(SheetRef{row, column});
        }
    }

    void collectCells(const SheetRange &area)
    {
        indexMerges();
        for (const auto &[ref, cell] : m_sheet.cells) {
            // Skips cells outside the area, cells covered by a merge, and cells in hidden rows or
            // columns.
            if (!area.contains(ref) || m_covered.count(ref) ||
                m_sheet.hiddenRows.contains(ref.row) || m_sheet.hiddenColumns.contains(ref.column))
                continue;
            const auto merge = m_mergeAt.find(ref);
            // A merge's top-left cell is laid out over the whole merged range.
            const SheetRange range =
                merge == m_mergeAt.end() ? SheetRange{ref, ref} : merge->second;
            addCell(ref, range, cell);
        }
        // The index maps a sheet reference to its position in m_cells. It stays valid only until
        // placeOnGrid reorders the vector, and pictures added later are never in it.
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            m_cellIndex[m_cells[i].ref] = i;
    }

    void addCell(SheetRef ref, const SheetRange &range, const SheetCell &cell)
    {
        const WorkbookCellFormat &format = formatOf(cell);
        ScreenCell screenCell;
        screenCell.ref = ref;
        TCellAttr &attr = screenCell.attr;
        applyLook(attr, range, format);
        // A formula makes the cell calculated even when it is unlocked. An unlocked cell without a
        // formula is an input, and every other cell is fixed text.
        if (!cell.formula.isEmpty()) {
            screenCell.role = Role::Calculated;
            attr.Address = screenAddress(m_index, ref);
            attr.CellType = QStringLiteral("A"); // empty until a value it reads is entered
        } else if (!format.locked) {
            screenCell.role = Role::Input;
            attr.Address = screenAddress(m_index, ref);
            makeInput(screenCell, cell);
        } else {
            const QString text = displayText(m_book, cell);
            // A locked cell with no text is kept, as a panel, only when it has a fill or a border
            // to show; otherwise it is dropped.
            const bool panel = text.isEmpty();
            if (panel && attr.Color.isEmpty() && attr.RulerType.isEmpty())
                return;
            screenCell.role = panel ? Role::Panel : Role::Label;
            attr.CellType = QStringLiteral("S");
            attr.DataDefault = text;
            // Without an alignment set in the sheet, numbers go right, booleans go to the centre
            // and texts go left.
            if (format.horizontal.isEmpty())
                attr.TextArrangeHorizontal =
                    cell.kind == SheetCell::Kind::Number    ? QStringLiteral("R")
                    : cell.kind == SheetCell::Kind::Boolean ? QStringLiteral("C")
                                                            : QStringLiteral("L");
        }
        // Cells with no fill get white.
        if (attr.Color.isEmpty())
            attr.Color = kWhite;
        m_cells.push_back(screenCell);
    }

    void applyLook(TCellAttr &attr, const SheetRange &range, const WorkbookCellFormat &format)
    {
        // Position and size come from the layout's rectangle for the whole range, so a merged cell
        // spans all the cells of its merge.
        const QRect rect = m_layout->rect(range);
        attr.X = rect.x();
        attr.Y = rect.y();
        attr.Width = rect.width();
        attr.Height = rect.height();
        const WorkbookFont font = m_book.styles.fonts.value(format.font);
        // Font points are scaled by the layout and kept at least 1, then grow by 6, or by 10 when
        // adding 6 would pass 40. At scale 1, 11 points give 17 and 36 points give 46.
        const int points = std::max(1, int(std::lround(font.points * m_layout->scale())));
        attr.FontSize = points + (points + 6 <= 40 ? 6 : 10);
        attr.FontColor = font.color.isEmpty() ? kBlack : font.color;
        attr.Color = m_book.styles.fills.value(format.fill);
        const WorkbookBorder border = m_book.styles.borders.value(format.border);
        // Borders become a bit mask written in upper-case hex: left and bottom give 9, all four
        // sides give F, and no border leaves RulerType empty.
        const int sides = (border.left ? 1 : 0) | (border.top ? 2 : 0) | (border.right ? 4 : 0) |
                          (border.bottom ? 8 : 0);
        if (sides != 0)
            attr.RulerType = QString::number(sides, 16).toUpper();
        const QString h = format.horizontal;
        // Alignments other than center, centerContinuous and right map to L. An empty alignment
        // stays empty so later steps can choose one per kind of cell.
        attr.TextArrangeHorizontal = h == u"center" || h == u"centerContinuous"
                                         ? QStringLiteral("C")
                                     : h == u"right" ? QStringLiteral("R")
                                     : h.isEmpty()   ? QString()
                                                     : QStringLiteral("L");
        const QString v = format.vertical;
        // Vertical alignment is B unless it is top, center or justify.
        attr.TextArrangeVertical = v == u"top"                         ? QStringLiteral("T")
                                   : v == u"center" || v == u"justify" ? QStringLiteral("C")
                                                                       : QStringLiteral("B");
        attr.Margins = 2;
        attr.RowType = QStringLiteral("D");
        attr.ScreenID = m_screen.screenId;
    }

    const DataValidation *validationOf(SheetRef ref) const
    {
        // The first validation that has a range containing the cell wins, and any later match is
        // ignored.
        for (const DataValidation &validation : m_sheet.validations) {
            for (const SheetRange &range : validation.ranges)
                if (range.contains(ref))
                    return &validation;
        }
        return nullptr;
    }

    // The words a worker reads beside an input cell: the nearest label to its left, else above.
    QString descriptionOf(SheetRef ref) const
    {
        const auto labelAt = [&](SheetRef at) -> QString {
            const SheetCell *cell = m_sheet.cell(at);
            // Only locked cells without a formula count as labels.
            if (!cell || !cell->formula.isEmpty() || !formatOf(*cell).locked)
                return QString();
            return displayText(m_book, *cell).simplified();
        };
        // Looks up to 8 columns to the left, then up to 4 rows up, stopping at the sheet's edge.
        // The nearest label gets the cell's name appended in parentheses; with no label, the sheet
        // name and the cell name are joined by '!'.
        for (int column = ref.column - 1; column >= std::max(0, ref.column - 8); --column)
            if (const QString text = labelAt({ref.row, column}); !text.isEmpty())
                return text + QStringLiteral(" (") + cellName(ref) + u')';
        for (int row = ref.row - 1; row >= std::max(0, ref.row - 4); --row)
            if (const QString text = labelAt({row, ref.column}); !text.isEmpty())
                return text + QStringLiteral(" (") + cellName(ref) + u')';
        return m_sheet.name + u'!' + cellName(ref);
    }

    void makeInput(ScreenCell &screenCell, const SheetCell &cell)
    {
        TCellAttr &attr = screenCell.attr;
        attr.Desc = descriptionOf(screenCell.ref);
        attr.ColorFocused = QStringLiteral("#FFF2A8");
        attr.FontColorFocused = kBlack;
        attr.ColorOutRange1 = QStringLiteral("#FFD6D6");
        attr.FontColorOutRange1 = QStringLiteral("#A00000");
        attr.ColorOutRange2 = QStringLiteral("#FFC890");
        attr.FontColorOutRange2 = QStringLiteral("#703000");
        // The picture is read once here and is used only by the number, date and time kinds.
        const CellPicture picture =
            pictureOfFormat(m_book.styles.numberFormatCode(formatOf(cell).numberFormat));
        const DataValidation *validation = validationOf(screenCell.ref);
        const QString type = validation ? validation->type : QString();
        if (type == u"list") {
            attr.CellType = QStringLiteral("L");
            attr.Params = listEntries(*validation, screenCell.ref);
            screenCell.linkKind = QStringLiteral("list");
        } else if (type == u"whole" || type == u"decimal") {
            // Whole and decimal inputs accept up to 15 characters and align right unless the sheet
            // set an alignment.
            attr.CellType = QStringLiteral("N");
            attr.InputMaxLength = 15;
            screenCell.linkKind = QStringLiteral("number");
            takeFormat(attr, picture, CellPicture::Kind::Number, screenCell.ref);
            if (attr.TextArrangeHorizontal.isEmpty())
                attr.TextArrangeHorizontal = QStringLiteral("R");
            setLimits(attr, *validation, screenCell.ref, [](double v) { return v; });
        } else if (type == u"date") {
            attr.CellType = QStringLiteral("D");
            attr.InputMaxLength = 8;
            screenCell.linkKind = QStringLiteral("date");
            // A date input starts with a yyyy/mm/dd field, which takeFormat may replace with the
            // cell's own date or date-time picture. Its limits are converted to yyyymmdd numbers.
            attr.Format = QStringLiteral("\"D\",\"yyyy/mm/dd\"");
            takeFormat(attr, picture, CellPicture::Kind::Date, screenCell.ref);
            setLimits(attr, *validation, screenCell.ref,
                      [](double v) { return dateDigitsOfSerial(v).toDouble(); });
        } else if (type == u"time") {
            attr.CellType = QStringLiteral("T");
            attr.InputMaxLength = 4;
            screenCell.linkKind = QStringLiteral("time");
            // A time input likewise starts with hh:nn, and its limits are converted to hhnn
            // numbers.
            attr.Format = QStringLiteral("\"T\",\"hh:nn\"");
            takeFormat(attr, picture, CellPicture::Kind::Time, screenCell.ref);
            setLimits(attr, *validation, screenCell.ref,
                      [](double v) { return timeDigitsOfSerial(v).toDouble(); });
        } else {
            // Any other input is a 64-character text cell. A textLength rule sets the length, and
            // any other rule type is noted as not carried over.
            attr.CellType = QStringLiteral("J");
            attr.InputMaxLength = 64;
            screenCell.linkKind = QStringLiteral("text");
            if (type == u"textLength")
                attr.InputMaxLength = textLimit(*validation, screenCell.ref);
            else if (!type.isEmpty() && type != u"none")
                note(
                    cellName(screenCell.ref),
                    QStringLiteral("入力規則 %1 は端末にないため、文字のセルにしました").arg(type));
        }
    }

    void takeFormat(TCellAttr &attr, const CellPicture &picture, CellPicture::Kind wanted,
                    SheetRef ref)
    {
        // A General format keeps whatever Format the caller already set.
        if (picture.kind == CellPicture::Kind::General)
            return;
        // A date-time picture also fits a date input.
        const bool fits = picture.kind == wanted || (wanted == CellPicture::Kind::Date &&
                                                     picture.kind == CellPicture::Kind::DateTime);
        // A refused picture, or one of another kind, is noted and the caller's Format stays.
        if (!picture.agrees || !fits) {
            note(cellName(ref),
                 picture.agrees ? QStringLiteral("表示形式が入力規則の種類と合わないため使いません")
                                : picture.why);
            return;
        }
        attr.Format = formatField(picture);
    }

    // A bound of a validation: a number, or a reference to a cell holding one.
    std::optional<double> boundValue(QString formula) const
    {
        // A leading '=' is dropped. The text is then tried as a number, and after that as a
        // reference to a single number cell, so "=10" gives 10. A text cell, a range or an
        // unreadable text gives nothing.
        if (formula.startsWith(u'='))
            formula.remove(0, 1);
        bool ok = false;
        const double number = formula.toDouble(&ok);
        if (ok)
            return number;
        const SheetCell *cell = referencedCell(formula);
        if (cell && cell->kind == SheetCell::Kind::Number) {
            const double value = cell->value.toDouble(&ok);
            if (ok)
                return value;
        }
        return std::nullopt;
    }

    const Sheet *sheetNamed(const QString &name) const
    {
        // An empty sheet name means the sheet being imported.
        if (name.isEmpty())
            return &m_sheet;
        for (const Sheet &sheet : m_book.sheets)
            if (sheet.name == name)
                return &sheet;
        return nullptr;
    }

    QList<SheetArea> areasOf(QString formula) const
    {
        if (formula.startsWith(u'='))
            formula.remove(0, 1);
        QList<SheetArea> areas = parseAreas(formula);
        // When the text parses as no area, it is looked up as a defined name for this sheet, and
        // that name's formula is parsed instead.
        if (areas.isEmpty()) {
            const QString named = m_book.definedName(formula, m_index);
            if (!named.isEmpty())
                areas = parseAreas(named.startsWith(u'=') ? named.mid(1) : named);
        }
        return areas;
    }

    const SheetCell *referencedCell(const QString &formula) const
    {
        const QList<SheetArea> areas = areasOf(formula);
        // Only a single area of exactly one cell counts as a reference, and that cell may be on
        // another sheet of the book.
        if (areas.size() != 1 || areas[0].range.first != areas[0].range.last)
            return nullptr;
        const Sheet *sheet = sheetNamed(areas[0].sheet);
        return sheet ? sheet->cell(areas[0].range.first) : nullptr;
    }

    template <typename Convert>
    void setLimits(TCellAttr &attr, const DataValidation &validation, SheetRef ref, Convert convert)
    {
        // An empty operator means between, which needs both bounds.
        const QString op = validation.op.isEmpty() ? QStringLiteral("between") : validation.op;
        const auto first = boundValue(validation.formula1);
        const auto second = boundValue(validation.formula2);
        // convert turns a workbook value into the terminal's value: unchanged for numbers, and
        // yyyymmdd or hhmm digits for dates and times. Each side stores its check string as
        // written.
        auto lower = [&](std::optional<double> v, const char *check) {
            attr.Data1Lower = QString::number(convert(*v), 'g', 15);
            attr.Data1LowerCheck = QString::fromLatin1(check);
        };
        auto upper = [&](std::optional<double> v, const char *check) {
            attr.Data1Upper = QString::number(convert(*v), 'g', 15);
            attr.Data1UpperCheck = QString::fromLatin1(check);
        };
        const bool needsSecond = op == u"between";
        // A missing first bound, or a missing second bound for between, sets no limit and leaves
        // no range message.
        if (!first || (needsSecond && !second)) {
            note(cellName(ref), QStringLiteral("入力規則の上下限 %1 %2 を数として読めません")
                                    .arg(validation.formula1, validation.formula2));
            return;
        }
        // Between 1 and 10 gives a lower limit of 1 with "<=" and an upper limit of 10 with ">=".
        // Equal uses the first bound for both sides, and the greater and less operators set one
        // side only.
        if (op == u"between") {
            lower(first, "<=");
            upper(second, ">=");
        } else if (op == u"equal") {
            lower(first, "<=");
            upper(first, ">=");
        } else if (op == u"greaterThan") {
            lower(first, "<");
        } else if (op == u"greaterThanOrEqual") {
            lower(first, "<=");
        } else if (op == u"lessThan") {
            upper(first, ">");
        } else if (op == u"lessThanOrEqual") {
            upper(first, ">=");
        } else {
            // Any other operator, such as notBetween, sets no limit and leaves no range message.
            note(cellName(ref),
                 QStringLiteral("入力規則の条件 %1 は範囲の確認にできません").arg(op));
            return;
        }
        // The message is keyed by the input's address and becomes its checkdatarange command in
        // linkCalculations. The workbook's error text, when given, is passed through
        // commandArgument.
        const QString message = validation.errorText.isEmpty()
                                    ? QStringLiteral("入力規則の範囲外です。受領しますか？")
                                    : commandArgument(validation.errorText);
        m_rangeMessages[attr.Address] = message;
    }

    int textLimit(const DataValidation &validation, SheetRef ref)
    {
        const QString op = validation.op.isEmpty() ? QStringLiteral("between") : validation.op;
        const auto first = boundValue(validation.formula1);
        const auto second = boundValue(validation.formula2);
        std::optional<double> limit;
        // The limit is the upper bound: between uses the second bound, lessThanOrEqual and equal
        // use the first, and lessThan uses the first less one, so lessThan 10 gives 9.
        if (op == u"between")
            limit = second;
        else if (op == u"lessThanOrEqual" || op == u"equal")
            limit = first;
        else if (op == u"lessThan" && first)
            limit = *first - 1;
        // No usable limit, or one below 1, falls back to 64 characters, and larger limits are
        // capped at 4000.
        if (!limit || *limit < 1) {
            note(cellName(ref),
                 QStringLiteral("文字数の入力規則に上限がないため、64文字までにしました"));
            return 64;
        }
        return int(std::min(*limit, 4000.0));
    }

    QString listEntries(const DataValidation &validation, SheetRef ref)
    {
        QStringList entries;
        QString formula = validation.formula1;
        // A quoted list such as "a,b,c" is split on commas. Otherwise the formula names ranges,
        // perhaps on other sheets or through a defined name, and their cells give entries in
        // display form.
        if (formula.size() >= 2 && formula.startsWith(u'"') && formula.endsWith(u'"')) {
            entries = formula.mid(1, formula.size() - 2).split(u',');
        } else {
            for (const SheetArea &area : areasOf(formula)) {
                const Sheet *sheet = sheetNamed(area.sheet);
                for (int row = area.range.first.row; sheet && row <= area.range.last.row; ++row)
                    for (int c = area.range.first.column; c <= area.range.last.column; ++c)
                        if (const SheetCell *cell = sheet->cell({row, c}))
                            entries << displayText(m_book, *cell);
            }
        }
        QStringList quoted;
        for (QString entry : entries) {
            // Each entry loses its quotes and commas, and blank entries are dropped, because
            // entries are joined quoted and separated by commas. At most 200 entries are kept.
            entry = entry.trimmed().remove(u'"').remove(u',');
            if (!entry.isEmpty() && quoted.size() < 200)
                quoted << u'"' + entry + u'"';
        }
        if (quoted.isEmpty())
            note(cellName(ref),
                 QStringLiteral("リストの入力規則 %1 から項目を読めません").arg(formula));
        return quoted.join(u',');
    }

    // --- formulas ---

    // A cell of the sheet on the screen (pictures are added later and never found here).
    ScreenCell *cellAt(SheetRef ref)
    {
        const auto found = m_cellIndex.find(ref);
        return found == m_cellIndex.end() ? nullptr : &m_cells[found->second];
    }

    std::optional<FormulaOperand> operand(SheetRef ref, QString &why) override
    {
        // A cell covered by a merge reads as 0.
        if (m_covered.count(ref))
            return FormulaOperand{QStringLiteral("0"), false};
        ScreenCell *cell = cellAt(ref);
        const SheetCell *sheetCell = m_sheet.cell(ref);
        // Input and calculated cells are read through their bracketed screen address. List, text
        // and date inputs, and formulas with a text result, are also wrapped in single quotes so
        // they compare as text.
        if (cell && (cell->role == Role::Input || cell->role == Role::Calculated)) {
            const QString type = cell->attr.CellType;
            const bool text =
                type == u"L" || type == u"J" || type == u"D" || m_textResults.count(ref);
            const QString reference = u'[' + cell->attr.Address + u']';
            return FormulaOperand{text ? u'\'' + reference + u'\'' : reference, text};
        }
        // Empty or missing cells read as 0; numbers and booleans read as their stored value.
        if (!sheetCell || sheetCell->kind == SheetCell::Kind::Empty)
            return FormulaOperand{QStringLiteral("0"), false};
        if (sheetCell->kind == SheetCell::Kind::Number ||
            sheetCell->kind == SheetCell::Kind::Boolean)
            return FormulaOperand{sheetCell->value, false};
        // Other texts become quoted literals with single quotes doubled, so it's becomes 'it''s'.
        // A text holding [, ], " or ; cannot be placed and fails with why set.
        if (sheetCell->kind == SheetCell::Kind::Text && !sheetCell->value.contains(u'[') &&
            !sheetCell->value.contains(u']') && !sheetCell->value.contains(u'"') &&
            !sheetCell->value.contains(u';'))
            return FormulaOperand{
                u'\'' +
                    QString(sheetCell->value).replace(QStringLiteral("'"), QStringLiteral("''")) +
                    u'\'',
                true};
        why = QStringLiteral("%1 の値を式で使えません").arg(cellName(ref));
        return std::nullopt;
    }

    // The cells of a range that a group collects; false when the range holds something a
    // group cannot (a constant, a text cell).
    bool groupMembers(const SheetRange &range, QList<ScreenCell *> &members, QString &why)
    {
        for (int row = range.first.row; row <= range.last.row; ++row) {
            for (int column = range.first.column; column <= range.last.column; ++column) {
                const SheetRef ref{row, column};
                ScreenCell *cell = cellAt(ref);
                const QString type = cell ? cell->attr.CellType : QString();
                // Number, time and calculated cells join unless their formula gives text. Empty
                // cells are skipped, and any other value fails the whole range.
                if (cell && (type == u"N" || type == u"T" || type == u"A") &&
                    !m_textResults.count(ref)) {
                    members << cell;
                    continue;
                }
                const SheetCell *sheetCell = m_sheet.cell(ref);
                if (sheetCell && sheetCell->kind != SheetCell::Kind::Empty) {
                    why = QStringLiteral("範囲に数の入力セル・計算セル以外の値 (%1) があります")
                              .arg(cellName(ref));
                    return false;
                }
            }
        }
        if (members.isEmpty())
            why = QStringLiteral("範囲に数の入力セルがありません");
        return !members.isEmpty();
    }

    QString newGroup(const QList<ScreenCell *> &members)
    {
        // Group numbers count across the whole import through the shared counters, so the first
        // group is G001. A cell in two groups gets "G001,G002" in CheckBoxGroupID.
        const QString group =
            QStringLiteral("G%1").arg(++m_counters.groups, 3, 10, QLatin1Char('0'));
        for (ScreenCell *member : members) {
            QString &groups = member->attr.CheckBoxGroupID;
            groups += (groups.isEmpty() ? QString() : QStringLiteral(",")) + group;
        }
        return group;
    }

    QString averageOf(const SheetRange &range, QString &why) override
    {
        QList<ScreenCell *> members;
        // Groups stop at 999, which keeps group numbers within three digits.
        if (m_counters.groups >= 999) {
            why = QStringLiteral("平均のグループが多すぎます");
            return QString();
        }
        if (!groupMembers(range, members, why))
            return QString();
        const QString group = newGroup(members);
        // G001 gives the extra value %AVG001. The average command is only queued here;
        // translateOne puts the queued commands before the cell's calc, so the extra value is
        // filled first.
        const QString extra = u'%' + QStringLiteral("AVG") + group.mid(1);
        m_pendingCommands << QStringLiteral("average(\"%1\",\"%2\",\"\",\"%3\")")
                                 .arg(extra, group, m_currentFormulaId);
        return extra;
    }

    void translateFormulas()
    {
        for (ScreenCell &cell : m_cells) {
            if (cell.role != Role::Calculated)
                continue;
            const SheetCell *sheetCell = m_sheet.cell(cell.ref);
            // A formula id is F, the sheet's number counted from 1, '_' and the cell name. The
            // same id names the cell's calculation in the onEnter entries.
            cell.formulaId = QStringLiteral("F%1_%2").arg(m_index + 1).arg(cellName(cell.ref));
            // A formula that does not translate turns the cell into a label showing the workbook's
            // stored value.
            if (!translateOne(cell, sheetCell->formula))
                makeLabelOfFormula(cell, *sheetCell);
        }
    }

    bool translateOne(ScreenCell &cell, const QString &formula)
    {
        // averageOf reads these two members when translateFormula calls back, so they are reset
        // for each formula.
        m_currentFormulaId = cell.formulaId;
        m_pendingCommands.clear();
        const QString target = cell.attr.Address;
        // A bare SUM or AVERAGE over a range of number cells becomes one group command that writes
        // straight into the target. If the range cannot form a group, the general translator tries
        // the formula instead.
        if (const auto whole = wholeAggregate(formula)) {
            QList<ScreenCell *> members;
            QString why;
            if (groupMembers(whole->range, members, why)) {
                const QString group = newGroup(members);
                cell.calcCommands << (whole->function == u"SUM"
                                          ? QStringLiteral("sum(\"%1\",\"%2\",\"%3\")")
                                                .arg(target, group, cell.formulaId)
                                          : QStringLiteral("average(\"%1\",\"%2\",\"\",\"%3\")")
                                                .arg(target, group, cell.formulaId));
                for (ScreenCell *member : members)
                    cell.reads << member->ref;
                numberFormatOfResult(cell);
                return true;
            }
        }
        const TranslatedFormula translated = translateFormula(formula, *this);
        if (!translated.ok) {
            note(cellName(cell.ref),
                 QStringLiteral("式 =%1 は変換できません: %2 (Excelの計算値を表示します)")
                     .arg(formula, translated.why));
            return false;
        }
        // The text result is recorded so that formulas and groups translated later treat this cell
        // as text.
        if (translated.isText)
            m_textResults.insert(cell.ref);
        // Queued average commands run before the calc that uses their extra values.
        cell.calcCommands = m_pendingCommands;
        cell.calcCommands << QStringLiteral("calc(\"%1\",\"%2\",\"%3\")")
                                 .arg(target, translated.expression, cell.formulaId);
        cell.reads = translated.reads;
        if (!translated.isText)
            numberFormatOfResult(cell);
        return true;
    }

    void numberFormatOfResult(ScreenCell &cell)
    {
        const SheetCell *sheetCell = m_sheet.cell(cell.ref);
        const CellPicture picture =
            pictureOfFormat(m_book.styles.numberFormatCode(formatOf(*sheetCell).numberFormat));
        // Only an agreeing number picture is used on a result. A date, time or refused picture is
        // noted, and the result shows unformatted.
        if (picture.kind == CellPicture::Kind::Number && picture.agrees)
            cell.attr.Format = formatField(picture);
        else if (picture.kind != CellPicture::Kind::General)
            note(cellName(cell.ref),
                 picture.agrees ? QStringLiteral("計算セルの表示形式は数の形式だけを使います")
                                : picture.why);
        if (cell.attr.TextArrangeHorizontal.isEmpty())
            cell.attr.TextArrangeHorizontal = QStringLiteral("R");
    }

    void makeLabelOfFormula(ScreenCell &cell, const SheetCell &sheetCell)
    {
        // Used both for formulas that do not translate and for those in a cycle. The stored value
        // aligns right unless the sheet set an alignment.
        cell.role = Role::Label;
        cell.attr.CellType = QStringLiteral("S");
        cell.attr.Address.clear();
        cell.attr.DataDefault = displayText(m_book, sheetCell);
        if (cell.attr.TextArrangeHorizontal.isEmpty())
            cell.attr.TextArrangeHorizontal = QStringLiteral("R");
    }

    // The calculated cells in an order where each comes after the cells it reads; a cell in a
    // circle of formulas is left as a label.
    QList<ScreenCell *> calculationOrder()
    {
        QList<ScreenCell *> order;
        // A missing entry means not yet visited.
        std::map<SheetRef, int> state; // 1 visiting, 2 done
        std::function<bool(ScreenCell *)> visit = [&](ScreenCell *cell) {
            int &mark = state[cell->ref];
            if (mark == 2)
                return true;
            // Meeting a cell that is still on the path means a cycle. Cells left at 1 after a
            // failed visit also fail when the outer loop reaches them, so every cell on that path
            // becomes a label.
            if (mark == 1)
                return false;
            mark = 1;
            for (SheetRef read : cell->reads) {
                ScreenCell *source = cellAt(read);
                // Only reads of calculated cells impose an order; inputs and constants do not.
                if (source && source->role == Role::Calculated && !visit(source))
                    return false;
            }
            state[cell->ref] = 2;
            order << cell;
            return true;
        };
        for (ScreenCell &cell : m_cells) {
            if (cell.role == Role::Calculated && !visit(&cell)) {
                note(cellName(cell.ref), QStringLiteral("循環する式のため計算しません"));
                makeLabelOfFormula(cell, *m_sheet.cell(cell.ref));
            }
        }
        // Cells that were placed in the order and later turned into labels are removed from it.
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [](ScreenCell *c) { return c->role != Role::Calculated; }),
                    order.end());
        return order;
    }

    // Every input cell re-runs, on its commit, the calculations that read it directly or
    // through other calculated cells, in an order where sources come first.
    void linkCalculations()
    {
        const QList<ScreenCell *> order = calculationOrder();
        std::map<SheetRef, std::set<SheetRef>> inputsOf; // calculated cell -> inputs it reads
        for (ScreenCell *cell : order) {
            // A calculated cell's onClick holds its own commands joined with ';'.
            cell->attr.onClick = cell->calcCommands.join(u';');
            std::set<SheetRef> &inputs = inputsOf[cell->ref];
            // Inputs propagate: the order puts sources first, so a calculated source's set is
            // complete by the time it is read. If C1 reads B1 and B1 reads input A1, then C1's set
            // holds A1.
            for (SheetRef read : cell->reads) {
                ScreenCell *source = cellAt(read);
                if (source && source->role == Role::Input)
                    inputs.insert(read);
                else if (source && source->role == Role::Calculated)
                    inputs.insert(inputsOf[read].begin(), inputsOf[read].end());
            }
        }
        for (ScreenCell &cell : m_cells) {
            if (cell.role != Role::Input)
                continue;
            QStringList entries;
            // Entries follow the calculation order, so committing A1 runs the entry for B1 before
            // the entry for C1.
            for (ScreenCell *calculated : order)
                if (inputsOf[calculated->ref].count(cell.ref))
                    entries << QStringLiteral("onEnter.") + calculated->formulaId;
            QStringList commands;
            if (!entries.isEmpty())
                commands << QStringLiteral("docalc(\"%1\")").arg(entries.join(u','));
            // A range check from setLimits follows the recalculations in the same onClick.
            if (m_rangeMessages.contains(cell.attr.Address))
                commands << QStringLiteral("checkdatarange(\"%1\",\"%2\")")
                                .arg(cell.attr.Address, m_rangeMessages.value(cell.attr.Address));
            cell.attr.onClick = commands.join(u';');
        }
    }

    // --- pictures ---

    void addPictures()
    {
        for (const SheetPicture &picture : m_sheet.pictures) {
            const QPoint topLeft =
                m_layout->point(picture.from, picture.fromOffsetX, picture.fromOffsetY);
            QPoint bottomRight;
            // Without a to anchor, the picture's size is added to its from offsets.
            if (picture.hasTo)
                bottomRight = m_layout->point(picture.to, picture.toOffsetX, picture.toOffsetY);
            else
                bottomRight = m_layout->point(picture.from, picture.fromOffsetX + picture.width,
                                              picture.fromOffsetY + picture.height);
            // Picture numbers count across the whole import, so file names do not clash between
            // sheets. The extension is the lowercased suffix of the picture's part.
            const int number = ++m_counters.pictures;
            const QString suffix = QFileInfo(picture.part).suffix().toLower();
            const QString file = QStringLiteral("img/picture%1.%2").arg(number).arg(suffix);
            m_screen.pictures << ImportedPicture{file, picture.bytes};
            ScreenCell cell;
            cell.role = Role::Picture;
            // The from cell serves only for ordering on the grid; the picture is never in the cell
            // index.
            cell.ref = picture.from;
            TCellAttr &attr = cell.attr;
            attr.RowType = QStringLiteral("D");
            attr.ScreenID = m_screen.screenId;
            attr.CellType = QStringLiteral("S");
            attr.Address = QStringLiteral("@PICTURE%1").arg(number);
            attr.X = topLeft.x();
            attr.Y = topLeft.y();
            // Width and height stay at least 1 even when the two corners coincide or are inverted.
            attr.Width = std::max(1, bottomRight.x() - topLeft.x());
            attr.Height = std::max(1, bottomRight.y() - topLeft.y());
            attr.Color = kWhite;
            attr.FontColor = kBlack;
            attr.FontSize = 16;
            // With a group id the path is prefixed by it, and slashes become backslashes, so
            // img/picture3.png becomes img\picture3.png.
            QString path = m_options.groupId.isEmpty() ? file : m_options.groupId + u'/' + file;
            attr.onLoad = QStringLiteral("drawimage(\"%1\",\"sd\",\"%2\")")
                              .arg(attr.Address, path.replace(u'/', u'\\'));
            m_cells.push_back(cell);
        }
    }

    // --- the grid ---

    void placeOnGrid()
    {
        // The stable sort orders cells by sheet reference. A picture that shares a cell's
        // reference stays after that cell because it was appended later.
        std::stable_sort(m_cells.begin(), m_cells.end(),
                         [](const ScreenCell &a, const ScreenCell &b) { return a.ref < b.ref; });
        int gridRow = -1;
        int gridColumn = kGridColumns;
        int sheetRow = -1;
        for (ScreenCell &cell : m_cells) {
            // A new grid row starts at each new sheet row, and also when a grid row has filled all
            // kGridColumns columns, so a long sheet row spills onto several grid rows.
            if (cell.ref.row != sheetRow || gridColumn >= kGridColumns) {
                sheetRow = cell.ref.row;
                ++gridRow;
                gridColumn = 0;
            }
            // Cells past grid row MAX_ROW are noted and left off the screen.
            if (gridRow > MAX_ROW) {
                note(cellName(cell.ref), QStringLiteral("一つの画面に置けるセルの数を超えました"));
                continue;
            }
            cell.attr.Row = gridRow;
            cell.attr.Column = gridColumn++;
            m_screen.cells.push_back(cell);
        }
    }

    void chainFocus()
    {
        ScreenCell *previous = nullptr;
        int tag = 0;
        // Tags number the inputs from 1 in grid order. Each input points to the next input's tag
        // and address, and the first and last addresses are stored on the screen.
        for (ScreenCell &cell : m_screen.cells) {
            if (cell.role != Role::Input)
                continue;
            cell.attr.TagID = ++tag;
            if (previous) {
                previous->attr.TagIDNextPos = cell.attr.TagID;
                previous->attr.AddressNextPos = cell.attr.Address;
            } else {
                m_screen.firstInputAddress = cell.attr.Address;
            }
            previous = &cell;
        }
        if (previous)
            m_screen.lastInputAddress = previous->attr.Address;
    }

    const Workbook &m_book;
    const Sheet &m_sheet;
    int m_index;
    const ImportOptions &m_options;
    ImportCounters &m_counters;
    QList<ImportFinding> &m_findings;
    ImportedScreen m_screen;
    // Built in run once the area is known.
    std::optional<SheetLayout> m_layout;
    std::map<SheetRef, SheetRange> m_mergeAt;
    // Cells of a merge other than its top-left; they are never collected, and they read as 0 in
    // formulas.
    std::set<SheetRef> m_covered;
    // Calculated cells whose formula gives text, filled in during translation.
    std::set<SheetRef> m_textResults;
    std::vector<ScreenCell> m_cells;
    std::map<SheetRef, std::size_t> m_cellIndex;
    // Range-check messages by input address, written by setLimits and read by linkCalculations.
    QHash<QString, QString> m_rangeMessages;
    // Formula id and queued commands of the formula being translated, shared with averageOf.
    QString m_currentFormulaId;
    QStringList m_pendingCommands;
};

} // namespace

ImportedScreen importSheet(const Workbook &book, int sheetIndex, const ImportOptions &options,
                           ImportCounters &counters, QList<ImportFinding> &findings)
{
    // Each call builds a fresh importer, so only the counters and findings carry over between
    // sheets.
    return SheetImporter(book, sheetIndex, options, counters, findings).run();
}

} // namespace velmora
