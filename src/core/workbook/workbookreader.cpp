/*
 * Reads an .xlsx archive into a Workbook. readWorkbook finds the main part through the package
 * relationships and reads its sheet list and defined names. It then follows the main part's
 * relationships to the theme colours, styles and shared strings, and finally to each worksheet
 * part and its drawing. The theme colours must be read before the styles, and the shared strings
 * before any sheet, because the later readers take them as input. Sheets are matched to their
 * parts by position: the relationship id of the i-th sheet element is kept at index i of sheetIds.
 * Every relationship target passes through resolveTarget, which refuses paths that leave the
 * archive.
 */
#include "core/workbook/workbookreader.h"

#include "core/common/error.h"
#include "core/workbook/readerparts.h"
#include "core/workbook/xlsxarchive.h"
#include "core/workbook/xmlpart.h"

#include <QFileInfo>

namespace velmora {

// An out-of-range index, including -1, falls back to a default-constructed format held in a
// function-local static, so the returned reference stays valid for the program's life.
const WorkbookCellFormat &WorkbookStyles::format(int index) const
{
    static const WorkbookCellFormat general;
    return index >= 0 && index < formats.size() ? formats[index] : general;
}

// A format the workbook defines itself wins over the built-in table. An id that is in neither,
// such as 5, yields an empty string.
QString WorkbookStyles::numberFormatCode(int id) const
{
    if (numberFormats.contains(id))
        return numberFormats.value(id);
    // The built-in formats a Japanese Excel shows for these ids.
    static const QHash<int, QString> builtIn = {
        {1, QStringLiteral("0")},
        {2, QStringLiteral("0.00")},
        {3, QStringLiteral("#,##0")},
        {4, QStringLiteral("#,##0.00")},
        {9, QStringLiteral("0%")},
        {10, QStringLiteral("0.00%")},
        {11, QStringLiteral("0.00E+00")},
        {14, QStringLiteral("yyyy/m/d")},
        {15, QStringLiteral("d-mmm-yy")},
        {16, QStringLiteral("d-mmm")},
        {17, QStringLiteral("mmm-yy")},
        {18, QStringLiteral("h:mm AM/PM")},
        {19, QStringLiteral("h:mm:ss AM/PM")},
        {20, QStringLiteral("h:mm")},
        {21, QStringLiteral("h:mm:ss")},
        {22, QStringLiteral("yyyy/m/d h:mm")},
        {45, QStringLiteral("mm:ss")},
        {46, QStringLiteral("[h]:mm:ss")},
        {49, QStringLiteral("@")},
    };
    return builtIn.value(id);
}

// Returns a pointer into the cells map, so it is valid only until that map changes. It returns
// null when the cell has no entry.
const SheetCell *Sheet::cell(SheetRef ref) const
{
    const auto found = cells.find(ref);
    return found == cells.end() ? nullptr : &found->second;
}

// Names are compared without regard to case. A name local to `sheet` is returned at once.
// Otherwise the text of the last global definition seen is returned, or an empty string when there
// is none. Passing sheet -1 asks for global names only, because a local match needs sheet >= 0.
QString Workbook::definedName(const QString &name, int sheet) const
{
    QString global;
    for (const DefinedName &defined : names) {
        if (defined.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (defined.localSheet == sheet && sheet >= 0)
            return defined.text;
        if (defined.localSheet < 0)
            global = defined.text;
    }
    return global;
}

namespace {

// Builds the path of the relationships part that sits beside a part: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels". A part with no slash gets -1 from lastIndexOf, so left(0) is empty
// and the result is "_rels/<part>.rels".
QString relsPartOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// The package-level relationships (empty part) name the main part by the type officeDocument. The
// conventional path is used when none is given, or when the target is empty because it is
// external.
QString mainPart(XlsxArchive &archive)
{
    for (const Relationship &relation : readRelationships(archive, QString())) {
        if (relation.type == u"officeDocument" && !relation.target.isEmpty())
            return relation.target;
    }
    return QStringLiteral("xl/workbook.xml");
}

// Each sheet element is appended in document order, and its relationship id is pushed onto
// sheetIds in the same step, so the two lists stay index-aligned for readWorkbook. The limit is
// checked before appending, so exactly maxSheets sheets are accepted and the next one fails.
void readWorkbookPart(Workbook &book, const QByteArray &bytes, const QString &part,
                      QStringList &sheetIds, const WorkbookLimits &limits)
{
    XmlPart xml(bytes, part);
    while (xml.next()) {
        if (xml.isStart(u"sheet")) {
            if (book.sheets.size() >= limits.maxSheets)
                xml.fail(QStringLiteral("シートが多すぎます (上限 %1)").arg(limits.maxSheets));
            Sheet sheet;
            sheet.name = xml.attribute(u"name");
            // A missing state counts as visible. Any other value except "visible", such as
            // "hidden", hides the sheet.
            sheet.hidden =
                !xml.attribute(u"state").isEmpty() && xml.attribute(u"state") != u"visible";
            book.sheets << sheet;
            sheetIds << xml.anyAttribute(u"id");
        } else if (xml.isStart(u"definedName")) {
            if (book.names.size() >= limits.maxItems)
                xml.fail(QStringLiteral("名前の定義が多すぎます"));
            DefinedName name;
            name.name = xml.attribute(u"name");
            // A name without localSheetId is global and is stored as -1, which is the value
            // Workbook::definedName tests for.
            name.localSheet =
                xml.hasAttribute(u"localSheetId") ? xml.attribute(u"localSheetId").toInt() : -1;
            name.text = xml.text();
            book.names << name;
        }
    }
}

// Title and version are optional: an archive without docProps/core.xml leaves them empty.
void readCoreProperties(Workbook &book, XlsxArchive &archive)
{
    const QString part = QStringLiteral("docProps/core.xml");
    if (!archive.contains(part))
        return;
    XmlPart xml(archive.read(part), part);
    while (xml.next()) {
        if (xml.isStart(u"title"))
            book.title = xml.text().trimmed();
        else if (xml.isStart(u"version"))
            book.version = xml.text().trimmed();
    }
}

} // namespace

// Maps the relationships of `part`, or the package's own when part is empty, by their Id. The type
// keeps only the text after its last slash, so a namespace URI reduces to a word such as
// worksheet. External targets stay empty, which callers test for. A missing rels part gives an
// empty map.
QHash<QString, Relationship> readRelationships(XlsxArchive &archive, const QString &part)
{
    QHash<QString, Relationship> relations;
    const QString relsPart = part.isEmpty() ? QStringLiteral("_rels/.rels") : relsPartOf(part);
    if (!archive.contains(relsPart))
        return relations;
    XmlPart xml(archive.read(relsPart), relsPart);
    while (xml.next()) {
        if (!xml.isStart(u"Relationship"))
            continue;
        Relationship relation;
        relation.type = xml.attribute(u"Type").section(u'/', -1);
        if (xml.attribute(u"TargetMode") != u"External")
            relation.target = resolveTarget(part, xml.attribute(u"Target"));
        relations.insert(xml.attribute(u"Id"), relation);
    }
    return relations;
}

// Resolves a target against the folder of fromPart, or against the archive root when it starts
// with "/". For example, "../media/a.png" from "xl/drawings/drawing1.xml" pops "drawings" and
// gives "xl/media/a.png". A ".." with nothing left to pop throws, and so does a result that
// isSafeArchiveName rejects.
QString resolveTarget(const QString &fromPart, const QString &target)
{
    QStringList segments;
    if (!target.startsWith(u'/'))
        segments = fromPart.section(u'/', 0, -2, QString::SectionSkipEmpty)
                       .split(u'/', Qt::SkipEmptyParts);
    for (const QString &segment : target.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u".")
            continue;
        if (segment == u"..") {
            if (segments.isEmpty())
                throw Error(QStringLiteral("%1: アーカイブの外を指す参照 \"%2\" があります")
                                .arg(fromPart, target));
            segments.removeLast();
        } else {
            segments << segment;
        }
    }
    const QString resolved = segments.join(u'/');
    if (!isSafeArchiveName(resolved))
        throw Error(QStringLiteral("%1: 読めない参照 \"%2\" があります").arg(fromPart, target));
    return resolved;
}

Workbook readWorkbook(XlsxArchive &archive, const WorkbookLimits &limits)
{
    Workbook book;
    book.fileName = QFileInfo(archive.path()).fileName();
    const QString workbookPart = mainPart(archive);
    QStringList sheetIds;
    readWorkbookPart(book, archive.read(workbookPart), workbookPart, sheetIds, limits);
    const QHash<QString, Relationship> relations = readRelationships(archive, workbookPart);

    // Theme colours are gathered in a pass of their own because readStyles takes them as input.
    // QHash iteration order could put the styles first if both were handled in a single loop.
    QStringList themeColors;
    QStringList strings;
    for (const Relationship &relation : relations) {
        if (relation.type == u"theme" && archive.contains(relation.target))
            themeColors = readThemeColors(archive.read(relation.target), relation.target);
    }
    for (const Relationship &relation : relations) {
        if (relation.type == u"styles" && archive.contains(relation.target))
            book.styles =
                readStyles(archive.read(relation.target), relation.target, themeColors, limits);
        else if (relation.type == u"sharedStrings" && archive.contains(relation.target))
            strings = readSharedStrings(archive.read(relation.target), relation.target, limits);
    }
    readCoreProperties(book, archive);

    // The same budget is passed to every sheet's read, so maxCells applies to the cells of all
    // sheets together.
    CellBudget budget{limits.maxCells};
    for (qsizetype i = 0; i < book.sheets.size(); ++i) {
        Sheet &sheet = book.sheets[i];
        // An index past sheetIds gives an empty id. relations.value then returns a default
        // Relationship whose empty type skips the sheet.
        const Relationship relation = relations.value(sheetIds.value(i));
        if (relation.type != u"worksheet" || !archive.contains(relation.target))
            continue; // a chart sheet or a sheet part that is missing: no cells
        sheet.part = relation.target;
        // readSheetPart reports the sheet's drawing relationship id here. That id is looked up in
        // the sheet part's own relationships, not in the workbook's.
        QString drawingId;
        readSheetPart(sheet, archive.read(sheet.part), strings, limits, budget, &drawingId);
        if (!drawingId.isEmpty()) {
            const Relationship drawing = readRelationships(archive, sheet.part).value(drawingId);
            if (!drawing.target.isEmpty() && archive.contains(drawing.target))
                readDrawingPart(sheet, archive, drawing.target);
        }
    }
    return book;
}

// Prefixes any Error thrown while reading with the file name. Errors from the XlsxArchive
// constructor escape unwrapped, since it runs before the try and already names the path.
Workbook readWorkbookFile(const QString &path, const WorkbookLimits &limits)
{
    XlsxArchive archive(path);
    try {
        return readWorkbook(archive, limits);
    } catch (const Error &error) {
        throw Error(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error.message()));
    }
}

} // namespace velmora
