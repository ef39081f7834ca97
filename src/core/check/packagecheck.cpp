/*
 * Checks a package folder the way the terminal reads it: both definition files are read whole and
 * byte-checked, then parsed line by line into a shared CheckContext that collects screens and
 * takes findings. Header lines register screens and check their columns, and data lines become
 * cells grouped by screen ID. Once both files are read, each screen is laid out on a grid in scan
 * order, and only the cells the scan reaches go on to the structure, field and command checks.
 * Extra values that are read but never set are warned about last.
 */
#include "core/check/packagecheck.h"

#include "core/check/checkcontext.h"
#include "core/check/filecheck.h"
#include "core/common/error.h"
#include "core/common/textcodec.h"
#include "core/model/cellgrid.h"
#include "core/model/color.h"
#include "core/package/celldefinition.h"
#include "core/package/screenheader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::check {
namespace {

const QString kHeaderName = QStringLiteral("header.txt");
const QString kDataName = QStringLiteral("data.txt");

// Reads a file whole for the encoding check; a file that cannot be read is the finding.
std::optional<QByteArray> readBytes(const QString &path, Findings &out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.push_back({Severity::Error, path, 0, QString(),
                       QStringLiteral("cannot be read: %1").arg(file.errorString())});
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // Encoding findings are added before any parse finding of the same file.
    checkEncoding(bytes, path, out);
    return bytes;
}

void checkHeaderColumns(CheckContext &context, const HeaderLine &line)
{
    // Header column findings name the column by number as their field, for example "column 3".
    const auto headerError = [&](int column, const QString &message) {
        context.report(Severity::Error, context.headerPath(), line.number,
                       QStringLiteral("column %1").arg(column), message);
    };
    // Each column has its own try, so a bad long form does not hide a bad short form.
    for (int column : {HeaderColumn::FormLong, HeaderColumn::FormShort}) {
        try {
            // The parsed value is discarded; only a thrown Error matters here.
            definitionInteger(line.fields[column], PIXEL_SIZE);
        } catch (const Error &e) {
            headerError(column, e.message());
        }
    }
    for (int column : {HeaderColumn::HeaderBorderColor, HeaderColumn::BorderColor}) {
        try {
            changeColor(line.fields[column]);
        } catch (const Error &e) {
            headerError(column, e.message());
        }
    }
    const QString orientation = line.fields[HeaderColumn::DocOrt];
    // The comparison is exact and case-sensitive, so "p" or " P" also draws the warning.
    if (orientation != u"P" && orientation != u"L") {
        context.report(Severity::Warning, context.headerPath(), line.number,
                       QStringLiteral("column %1").arg(HeaderColumn::DocOrt),
                       QStringLiteral("orientation '%1' is neither P nor L: landscape, and the "
                                      "keypad is never shown")
                           .arg(orientation));
    }
}

// Calls take(line) for every non-blank line of a definition file's text, numbered as the
// package readers number them, holding one line at a time.
template <typename F> void forEachDefinitionLine(const QByteArray &bytes, F &&take)
{
    // Blank lines still advance the count, so reported numbers match the file's own line numbers
    // even though blank lines are never passed to take.
    int number = 0;
    forEachLine(decodeTextFile(bytes), [&](QStringView text) {
        ++number;
        if (!text.trimmed().isEmpty())
            take(DefinitionLine{number, text.toString()});
    });
}

void checkHeader(CheckContext &context, const QByteArray &bytes)
{
    forEachDefinitionLine(bytes, [&](const DefinitionLine &definition) {
        const HeaderLine line{context.headerPath(), definition.number,
                              splitHeaderLine(definition.text)};
        // A short line is reported and dropped, so it registers no screen and its columns are not
        // checked.
        if (line.fields.size() < HeaderColumn::Count) {
            context.report(Severity::Error, context.headerPath(), line.number, QString(),
                           QStringLiteral("%1 fields, a screen's header line needs %2 (is every "
                                          "empty field written as \"\"?)")
                               .arg(line.fields.size())
                               .arg(HeaderColumn::Count));
            return;
        }
        const QString id = line.fields[HeaderColumn::ScreenID];
        // The first header line of an ID wins; later ones are warned about and skipped.
        if (context.screenIds.contains(id)) {
            context.report(Severity::Warning, context.headerPath(), line.number,
                           QStringLiteral("column 9"),
                           QStringLiteral("screen '%1' has an earlier header line; this one is "
                                          "never used")
                               .arg(id));
            return;
        }
        context.screenIds.insert(id);
        ScreenCells &screen = context.screens[id];
        screen.id = id;
        // A nonzero headerLine is what later marks the screen as having a header line.
        screen.headerLine = line.number;
        screen.startAddress = line.fields[HeaderColumn::StartAddress];
        checkHeaderColumns(context, line);
    });
}

// One data line into its screen; field faults are reported, a line that cannot be a cell is
// left out.
void readDataLine(CheckContext &context, const DefinitionLine &line)
{
    const QStringList fields = splitDefinitionLine(line.text);
    // A line with too few fields is reported and becomes no cell at all.
    if (fields.size() < DEFINITION_FIELD_COUNT) {
        context.error(line.number, QString(),
                      QStringLiteral("%1 fields, a cell definition needs %2")
                          .arg(fields.size())
                          .arg(DEFINITION_FIELD_COUNT));
        return;
    }
    // A bad integer is reported and read as blank, so the cell still takes its place and the
    // rest of the screen is checked as the author meant it.
    QStringList readable = fields;
    for (const FieldFault &fault : integerFieldFaults(fields)) {
        context.error(line.number, fault.field, fault.message);
        // Blanking goes into the copy, so the faults are reported against the fields as written.
        readable[fault.column] = QString();
    }
    try {
        // cellFromDefinition may throw Error; the line is then reported under "Row" and left out.
        TCellAttr cell = cellFromDefinition(readable, context.dataPath(), line.number);
        // A screen first named here gets no header line set, which checkPackage reports
        // afterwards.
        ScreenCells &screen = context.screens[cell.ScreenID];
        screen.id = cell.ScreenID;
        screen.cells.push_back({std::move(cell), line.number});
    } catch (const Error &e) {
        context.error(line.number, QStringLiteral("Row"), e.message());
    }
}

QString placeText(const TCellAttr &cell)
{
    return QStringLiteral("row %1, column %2").arg(cell.Row).arg(cell.Column);
}

// Places the cells into the grid, later lines overwriting earlier ones as the terminal does,
// and reports the cells the scan order never reaches.
void layOut(CheckContext &context, const ScreenCells &screen, CellGrid &grid)
{
    // Maps each row and column to the latest line so far that defines it.
    QHash<QPair<int, int>, int> lineAt;
    for (const DefinedCell &d : screen.cells) {
        const QPair<int, int> place{d.cell.Row, d.cell.Column};
        // The warning goes on the later line and names the most recent earlier line for that
        // place.
        if (const auto it = lineAt.constFind(place); it != lineAt.constEnd())
            context.warning(d.line, QStringLiteral("Row"),
                            QStringLiteral("%1 is also defined on line %2, which this line "
                                           "replaces")
                                .arg(placeText(d.cell))
                                .arg(it.value()));
        lineAt.insert(place, d.line);
        grid.cell(d.cell.Row, d.cell.Column) = d.cell;
    }
    QSet<QPair<int, int>> reached;
    // forEachCell visits only what the scan reaches, so a cell past a gap never enters `reached`.
    grid.forEachCell([&](const TCellAttr &cell) { reached.insert({cell.Row, cell.Column}); });
    for (const DefinedCell &d : screen.cells) {
        const QPair<int, int> place{d.cell.Row, d.cell.Column};
        // Only the last definition at each place, and only a cell that exists, is judged;
        // overwritten ones already got the warning above.
        if (lineAt.value(place) != d.line || !d.cell.exists())
            continue;
        if (!reached.contains(place)) {
            context.error(d.line, QStringLiteral("Column"),
                          QStringLiteral("%1 is never shown: the scan stops at the first row "
                                         "without a column-0 cell and at the first gap in a row")
                              .arg(placeText(d.cell)));
        }
    }
}

// The cells the terminal will use, in scan order, each with its line.
std::vector<const DefinedCell *> reachedCells(const ScreenCells &screen, const CellGrid &grid)
{
    // insert replaces, so each place keeps its last definition, matching what the grid holds after
    // layOut.
    QHash<QPair<int, int>, const DefinedCell *> lastAt;
    for (const DefinedCell &d : screen.cells)
        lastAt.insert({d.cell.Row, d.cell.Column}, &d);
    std::vector<const DefinedCell *> cells;
    grid.forEachCell([&](const TCellAttr &cell) {
        cells.push_back(lastAt.value({cell.Row, cell.Column}));
    });
    return cells;
}

void checkScreen(CheckContext &context, ScreenCells &screen)
{
    // A screen with no cells still gets the structure checks with an empty list, so its
    // header-only checks still run.
    if (!screen.cells.empty()) {
        const auto grid = std::make_unique<CellGrid>();
        layOut(context, screen, *grid);
        const std::vector<const DefinedCell *> cells = reachedCells(screen, *grid);
        // Structure checks run before the per-cell checks, on the same scan-ordered list.
        checkScreenStructure(context, screen, cells);
        // Only reached cells get field and command checks; unreached ones were already reported by
        // layOut.
        for (const DefinedCell *d : cells) {
            checkCellFields(context, screen, *d);
            checkCellCommands(context, screen, *d);
        }
    } else {
        checkScreenStructure(context, screen, {});
    }
    // Swapping with an empty vector frees the cells' storage. The pointers in `cells` point into
    // it, so nothing after this line may use them.
    std::vector<DefinedCell>().swap(screen.cells);
}

} // namespace

Findings checkPackage(const QString &groupFolder)
{
    Findings out;
    const QDir folder(groupFolder);
    const QString headerPath = folder.filePath(kHeaderName);
    const QString dataPath = folder.filePath(kDataName);
    CheckContext context(headerPath, dataPath, out);
    // The package root is the parent folder of the group folder.
    context.setPackageRoot(QFileInfo(folder.absolutePath()).absolutePath());
    {
        // Both files are read before either result is tested, so two unreadable files give two
        // findings.
        const std::optional<QByteArray> header = readBytes(headerPath, out);
        const std::optional<QByteArray> data = readBytes(dataPath, out);
        // Without both files nothing is parsed; only read and encoding findings are returned.
        if (!header || !data)
            return out;
        // Header lines go first, so every header screen already exists when data cells are added.
        checkHeader(context, *header);
        forEachDefinitionLine(*data,
                              [&](const DefinitionLine &line) { readDataLine(context, line); });
    }
    for (auto &[id, screen] : context.screens) {
        // A screen seen only in data.txt is reported at its first data line.
        if (screen.headerLine == 0 && !screen.cells.empty()) {
            context.error(screen.cells.front().line, QStringLiteral("ScreenID"),
                          QStringLiteral("screen '%1' has no line in header.txt").arg(id));
        }
        // A screen with a header line but no cells is reported against header.txt.
        if (screen.headerLine > 0 && screen.cells.empty()) {
            context.report(Severity::Error, headerPath, screen.headerLine,
                           QStringLiteral("column 9"),
                           QStringLiteral("screen '%1' has no cells in data.txt").arg(id));
        }
        // Each screen is checked even after one of the errors above.
        checkScreen(context, screen);
    }
    // Each unset name is warned about once, at its first use in extrasRead order.
    QSet<QString> warned;
    for (const ExtraUse &use : context.extrasRead) {
        if (context.extrasSet.contains(use.name) || warned.contains(use.name))
            continue;
        warned.insert(use.name);
        context.warning(
            use.line, use.field,
            QStringLiteral("extra value '%1' is read but never set in this package").arg(use.name));
    }
    return out;
}

QStringList packageFoldersIn(const QString &path)
{
    const QDir dir(path);
    // Either file alone makes the folder a package, and then its sub-folders are not searched.
    if (dir.exists(kHeaderName) || dir.exists(kDataName))
        return {dir.path()};
    QStringList result;
    // Sub-folders are listed sorted by name.
    const QStringList subFolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : subFolders) {
        const QDir sub(dir.filePath(name));
        if (sub.exists(kHeaderName) || sub.exists(kDataName))
            result << sub.path();
        else if (name == u"VelmoraDataV4")
            result << packageFoldersIn(sub.path());
    }
    return result;
}

} // namespace velmora::check
