/*
 * Parses a worksheet's XML part into a Sheet and a drawing part into that sheet's pictures.
 * SheetPartReader walks the elements once in document order. It tracks the current row and the
 * next column, so rows and cells without an address follow the previous ones. Cells draw on a
 * CellBudget shared by all sheets, other lists are capped by WorkbookLimits, and failures go
 * through the XmlPart. Shared formulas are collected while reading and rewritten only after the
 * whole part is read, so a cell's place relative to its master does not matter. readDrawingPart
 * builds one SheetPicture per anchor and keeps it only when its embedded image exists in the
 * archive.
 */
#include "core/workbook/cellref.h"
#include "core/workbook/formulatext.h"
#include "core/workbook/readerparts.h"
#include "core/workbook/xlsxarchive.h"
#include "core/workbook/xmlpart.h"

namespace velmora {

namespace {

// English metric units per pixel at 96 pixels per inch (914400 / 96).
constexpr double kEmuPerPixel = 9525;

// The first cell of a shared formula: the others shift its relative references by their offset.
struct SharedFormula {
    SheetRef anchor;
    QString text;
};

class SheetPartReader
{
public:
    SheetPartReader(Sheet &sheet, const QByteArray &bytes, const QStringList &strings,
                    const WorkbookLimits &limits, CellBudget &budget)
        : m_sheet(sheet), m_xml(bytes, sheet.part), m_strings(strings), m_limits(limits),
          m_budget(budget)
    {}

    // drawingId receives the relationship id of the sheet's drawing element and is left untouched
    // when the sheet has none; it is written through without a null check.
    void read(QString *drawingId)
    {
        while (m_xml.next()) {
            if (m_xml.isStart(u"sheetFormatPr"))
                readFormatDefaults();
            else if (m_xml.isStart(u"dimension"))
                readDimension();
            else if (m_xml.isStart(u"col"))
                readColumns();
            else if (m_xml.isStart(u"row"))
                readRow();
            else if (m_xml.isStart(u"c"))
                readCell();
            else if (m_xml.isStart(u"mergeCell"))
                readMerge();
            else if (m_xml.isStart(u"dataValidation"))
                readValidation();
            else if (m_xml.isStart(u"pageSetup"))
                m_sheet.landscape = m_xml.attribute(u"orientation") == u"landscape";
            else if (m_xml.isStart(u"drawing"))
                *drawingId = m_xml.anyAttribute(u"id");
        }
        resolveSharedFormulas();
    }

private:
    // The size is the count before the new item is added, so the failure comes once the list
    // already holds maxItems entries.
    void countItem(qsizetype size, const QString &what)
    {
        if (size >= m_limits.maxItems)
            m_xml.fail(QStringLiteral("%1が多すぎます (上限 %2)").arg(what).arg(m_limits.maxItems));
    }

    void readFormatDefaults()
    {
        // defaultColWidth takes priority over baseColWidth. Example: a base width of 8 becomes 8 +
        // 5/7 characters, which columnPixels turns into 8 × 7 + 5 + 0.5 = 61.5, cut to 61 pixels.
        if (m_xml.hasAttribute(u"defaultColWidth"))
            m_sheet.defaultColumnWidth = xmlNumber(m_xml.attribute(u"defaultColWidth"), -1);
        else if (m_xml.hasAttribute(u"baseColWidth"))
            // A base width counts digits without the cell's padding of five pixels.
            m_sheet.defaultColumnWidth = xmlNumber(m_xml.attribute(u"baseColWidth"), 8) + 5.0 / 7;
        m_sheet.defaultRowHeight = xmlNumber(m_xml.attribute(u"defaultRowHeight"), 15);
    }

    void readDimension()
    {
        const auto range = parseRange(m_xml.attribute(u"ref"));
        // A ref that does not parse clears hasDimension and leaves the previous dimension value in
        // place.
        m_sheet.hasDimension = range.has_value();
        if (range)
            m_sheet.dimension = *range;
    }

    void readColumns()
    {
        // min and max are 1-based and become 0-based here; a max past the sheet's last column is
        // clamped to it.
        const int first = std::max(1, m_xml.attribute(u"min").toInt()) - 1;
        const int last = std::min(kSheetMaxColumn + 1, m_xml.attribute(u"max").toInt()) - 1;
        const double width = xmlNumber(m_xml.attribute(u"width"), -1);
        const bool hidden = xmlTrue(m_xml.attribute(u"hidden"));
        // A range to the last column (often written for the whole sheet) keeps the default:
        // only columns that can hold cells are recorded.
        for (int column = first; column <= std::min(last, first + 1024); ++column) {
            if (width >= 0)
                m_sheet.columnWidths.insert(column, width);
            if (hidden)
                m_sheet.hiddenColumns << column;
        }
    }

    void readRow()
    {
        // An explicit r is 1-based; a row without it is the one after the previous row.
        const int row =
            m_xml.hasAttribute(u"r") ? m_xml.attribute(u"r").toInt() - 1 : m_currentRow + 1;
        // A row out of range is skipped without moving m_currentRow, so its address-less cells
        // land on the previous row.
        if (row < 0 || row > kSheetMaxRow)
            return;
        m_currentRow = row;
        m_nextColumn = 0;
        // The row limit is measured by the number of recorded heights, which counts only rows
        // carrying ht.
        countItem(m_sheet.rowHeights.size(), QStringLiteral("行"));
        if (m_xml.hasAttribute(u"ht"))
            m_sheet.rowHeights.insert(row, xmlNumber(m_xml.attribute(u"ht"), 15));
        if (xmlTrue(m_xml.attribute(u"hidden")))
            m_sheet.hiddenRows << row;
    }

    void readCell()
    {
        // Every c element spends one unit of the budget, including one that later overwrites a
        // cell at the same address.
        if (--m_budget.left < 0)
            m_xml.fail(
                QStringLiteral("セルが多すぎます (全シートで上限 %1 個)").arg(m_limits.maxCells));
        const auto parsed = parseCellRef(m_xml.attribute(u"r"));
        // A cell without a readable address takes the current row and the column after the
        // previous cell.
        const SheetRef ref = parsed ? *parsed : SheetRef{m_currentRow, m_nextColumn};
        m_nextColumn = ref.column + 1;
        SheetCell cell;
        cell.style = m_xml.attribute(u"s").toInt();
        const QString type = m_xml.attribute(u"t");
        QString value;
        bool hasValue = false;
        // Children are read up to the cell's end: v holds the raw value, is holds an inline
        // string, and f holds the formula.
        while (m_xml.next() && !m_xml.isEnd(u"c")) {
            if (m_xml.isStart(u"v")) {
                value = m_xml.text();
                hasValue = true;
            } else if (m_xml.isStart(u"is")) {
                value = readInlineString(m_xml);
                hasValue = true;
            } else if (m_xml.isStart(u"f")) {
                readFormula(ref, cell);
            }
        }
        // The type is applied only when a value element was present; a cell with only a formula
        // keeps its default kind.
        if (hasValue)
            setValue(cell, type, value);
        // A repeated address replaces the cell read earlier.
        m_sheet.cells[ref] = cell;
    }

    void readFormula(SheetRef ref, SheetCell &cell)
    {
        // In a shared formula, the cell with text is the master under its si key, and cells with
        // empty text are users resolved later. A second master with the same si replaces the
        // first.
        const bool shared = m_xml.attribute(u"t") == u"shared";
        const QString index = m_xml.attribute(u"si");
        cell.formula = m_xml.text();
        // The length is checked before any sharing, so an overlong master fails at its own cell.
        if (cell.formula.size() > m_limits.maxFormulaLength)
            m_xml.fail(QStringLiteral("長すぎる式があります (%1)").arg(cellName(ref)));
        if (!shared)
            return;
        if (!cell.formula.isEmpty())
            m_shared.insert(index, {ref, cell.formula});
        else
            m_sharedUsers.append({ref, index});
    }

    void setValue(SheetCell &cell, const QString &type, const QString &value)
    {
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= m_strings.size())
                m_xml.fail(QStringLiteral("共有文字列 %1 がありません").arg(value));
            cell.kind = SheetCell::Kind::Text;
            cell.value = m_strings[index];
        } else if (type == u"inlineStr" || type == u"str") {
            cell.kind = SheetCell::Kind::Text;
            cell.value = value;
        } else if (type == u"b") {
            cell.kind = SheetCell::Kind::Boolean;
            cell.value = value.trimmed();
        } else if (type == u"e") {
            cell.kind = SheetCell::Kind::Error;
            cell.value = value;
        } else {
            cell.kind = SheetCell::Kind::Number;
            cell.value = value.trimmed();
        }
    }

    void resolveSharedFormulas()
    {
        // A user whose si has no master keeps an empty formula. Example: a master at B2 and a user
        // at D5 shift the relative references by 3 rows and 2 columns.
        for (const auto &[ref, index] : std::as_const(m_sharedUsers)) {
            const auto master = m_shared.constFind(index);
            if (master == m_shared.constEnd())
                continue;
            m_sheet.cells[ref].formula = shiftFormula(master->text, ref.row - master->anchor.row,
                                                      ref.column - master->anchor.column);
        }
    }

    void readMerge()
    {
        countItem(m_sheet.merges.size(), QStringLiteral("結合セル"));
        if (const auto range = parseRange(m_xml.attribute(u"ref")))
            m_sheet.merges << *range;
    }

    void readValidation()
    {
        countItem(m_sheet.validations.size(), QStringLiteral("入力規則"));
        DataValidation validation;
        validation.type = m_xml.attribute(u"type");
        validation.op = m_xml.attribute(u"operator");
        validation.errorText = m_xml.attribute(u"error");
        // The attribute's ranges are replaced by a child sqref element when one follows.
        QString sqref = m_xml.attribute(u"sqref");
        while (m_xml.next() && !m_xml.isEnd(u"dataValidation")) {
            if (m_xml.isStart(u"formula1"))
                validation.formula1 = m_xml.text().trimmed();
            else if (m_xml.isStart(u"formula2"))
                validation.formula2 = m_xml.text().trimmed();
            else if (m_xml.isStart(u"sqref")) // the extension list's form
                sqref = m_xml.text();
        }
        validation.ranges = parseSqref(sqref);
        m_sheet.validations << validation;
    }

    Sheet &m_sheet;
    XmlPart m_xml;
    const QStringList &m_strings;
    const WorkbookLimits &m_limits;
    CellBudget &m_budget;
    int m_currentRow = -1; // the row being read; rows without a number follow the last one
    int m_nextColumn = 0;
    QHash<QString, SharedFormula> m_shared;
    QList<std::pair<SheetRef, QString>> m_sharedUsers;
};

// One corner of a drawing anchor: its cell and the offset into it in pixels.
void readAnchorCorner(XmlPart &xml, QStringView endName, SheetRef &ref, double &x, double &y)
{
    // Anchor col and row are taken as 0-based numbers as written, and offsets are converted from
    // EMU to pixels.
    while (xml.next() && !xml.isEnd(endName)) {
        if (xml.isStart(u"col"))
            ref.column = xml.text().toInt();
        else if (xml.isStart(u"row"))
            ref.row = xml.text().toInt();
        else if (xml.isStart(u"colOff"))
            x = xmlNumber(xml.text(), 0) / kEmuPerPixel;
        else if (xml.isStart(u"rowOff"))
            y = xmlNumber(xml.text(), 0) / kEmuPerPixel;
    }
}

} // namespace

void readSheetPart(Sheet &sheet, const QByteArray &bytes, const QStringList &strings,
                   const WorkbookLimits &limits, CellBudget &budget, QString *drawingId)
{
    SheetPartReader(sheet, bytes, strings, limits, budget).read(drawingId);
}

void readDrawingPart(Sheet &sheet, XlsxArchive &archive, const QString &drawingPart)
{
    // The relationships map each blip's embed id to the archive member holding the image.
    const QHash<QString, Relationship> relations = readRelationships(archive, drawingPart);
    XmlPart xml(archive.read(drawingPart), drawingPart);
    SheetPicture picture;
    QString embed;
    while (xml.next()) {
        // Each anchor start resets the picture and the embed id, so nothing carries over from the
        // previous anchor.
        if (xml.isStart(u"twoCellAnchor") || xml.isStart(u"oneCellAnchor")) {
            picture = SheetPicture{};
            embed.clear();
        } else if (xml.isStart(u"from")) {
            readAnchorCorner(xml, u"from", picture.from, picture.fromOffsetX, picture.fromOffsetY);
        } else if (xml.isStart(u"to")) {
            picture.hasTo = true;
            readAnchorCorner(xml, u"to", picture.to, picture.toOffsetX, picture.toOffsetY);
        } else if (xml.isStart(u"ext") && xml.hasAttribute(u"cx") && picture.width == 0) {
            picture.width = xmlNumber(xml.attribute(u"cx"), 0) / kEmuPerPixel;
            picture.height = xmlNumber(xml.attribute(u"cy"), 0) / kEmuPerPixel;
        } else if (xml.isStart(u"blip")) {
            embed = xml.anyAttribute(u"embed");
        } else if ((xml.isEnd(u"twoCellAnchor") || xml.isEnd(u"oneCellAnchor")) &&
                   !embed.isEmpty()) {
            const Relationship media = relations.value(embed);
            if (media.target.isEmpty() || !archive.contains(media.target))
                continue;
            picture.part = media.target;
            picture.bytes = archive.read(media.target);
            sheet.pictures << picture;
        }
    }
}

} // namespace velmora
