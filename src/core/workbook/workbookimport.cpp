/*
 * Turns a parsed Workbook into a package of screen definitions and writes it to a folder.
 * PackageBuilder::build takes the document's id, version and name from defined names or workbook
 * properties. It imports each visible sheet into a screen through importSheet, then takes the
 * record key from VM_KEY and links each screen's last input cell to the next screen that has
 * input. Key handling and chaining change the screens' cells, so they run before each screen is
 * emitted as header and data lines, link records and pictures. writeImportedPackage saves these
 * with a copy of the workbook and a tab-separated map, which readWorkbookMap parses back.
 */
#include "core/workbook/workbookimport.h"

#include "core/common/error.h"
#include "core/common/textcodec.h"
#include "core/workbook/cellref.h"
#include "core/workbook/definitionline.h"
#include "core/workbook/sheetimport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace velmora {

QString ImportFinding::text() const
{
    // Gives "Sheet!B3: message", "Sheet: message" or only the message, depending on which location
    // parts are set.
    const QString where = cell.isEmpty() ? sheet : sheet + u'!' + cell;
    return where.isEmpty() ? message : where + QStringLiteral(": ") + message;
}

namespace {

using Role = ScreenCell::Role;

// A defined name's value: a quoted constant ("KS-1"), a number, or the value of the one cell
// it refers to.
QString nameValue(const Workbook &book, const QString &name)
{
    QString text = book.definedName(name);
    if (text.startsWith(u'='))
        text.remove(0, 1);
    // A quoted constant loses its outer quotes and doubled quotes collapse, so "\"A\"\"B\"" gives
    // A"B.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    const QList<SheetArea> areas = parseAreas(text);
    // Only a single-cell reference is looked up; an unqualified one refers to the first sheet.
    if (areas.size() == 1 && areas[0].range.first == areas[0].range.last) {
        for (const Sheet &sheet : book.sheets) {
            if (sheet.name == areas[0].sheet ||
                (areas[0].sheet.isEmpty() && &sheet == &book.sheets[0]))
                if (const SheetCell *cell = sheet.cell(areas[0].range.first))
                    return displayText(book, *cell).trimmed();
        }
        // A single-cell reference that matches no stored cell yields empty text, not the
        // reference.
        return QString();
    }
    // Numbers, ranges and anything else are returned as written, trimmed.
    return text.trimmed();
}

// Returns the first non-empty value in the order the names are given.
QString firstNameValue(const Workbook &book, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString value = nameValue(book, QString::fromLatin1(name));
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

// A document ID names the record in every database row: no blanks, quotes or separators.
QString identifier(QString text)
{
    // simplified() collapses whitespace runs first, so "KS  1/2" becomes "KS_1_2" and not
    // "KS__1_2".
    text = text.simplified();
    text.replace(QRegularExpression(QStringLiteral("[\\s\"'~;,\\\\/]")), QStringLiteral("_"));
    return text.left(64);
}

// One part of the record key: the index of its screen and the cell's screen address.
struct KeyCell {
    int screen;
    QString address;
};

// The position in the key is the key part, 0-based; -1 means the address is not a key cell.
int keyPartOf(const std::vector<KeyCell> &key, const QString &address)
{
    for (std::size_t i = 0; i < key.size(); ++i)
        if (key[i].address == address)
            return int(i);
    return -1;
}

class PackageBuilder
{
public:
    // Holds references only, so the workbook and options must outlive the builder.
    PackageBuilder(const Workbook &book, const ImportOptions &options)
        : m_book(book), m_options(options)
    {}

    ImportedPackage build()
    {
        // Runs first because emitScreen stamps the id and version on every line.
        nameDocument();
        ImportCounters counters;
        for (int i = 0; i < m_book.sheets.size(); ++i) {
            if (m_book.sheets[i].hidden) {
                m_package.findings << ImportFinding{
                    m_book.sheets[i].name, {}, QStringLiteral("非表示のシートは画面にしません")};
                continue;
            }
            ImportedScreen screen = importSheet(m_book, i, m_options, counters, m_package.findings);
            // Sheets that produce no cells get no screen, so screen order follows the visible,
            // non-empty sheets.
            if (!screen.cells.empty())
                m_screens.push_back(std::move(screen));
        }
        // findKey needs the imported screens, and both steps must finish before emission writes
        // the cells out.
        findKey();
        chainScreens();
        for (ImportedScreen &screen : m_screens)
            emitScreen(screen);
        return m_package;
    }

private:
    void note(const QString &message) { m_package.findings << ImportFinding{{}, {}, message}; }

    void nameDocument()
    {
        const QString base = QFileInfo(m_book.fileName).completeBaseName();
        QString id = firstNameValue(m_book, {"VM_DOCID", "VM_ID"});
        QString version = firstNameValue(m_book, {"VM_VERSION", "VM_DOCVER"});
        QString name = firstNameValue(m_book, {"VM_NAME", "VM_DOCNAME"});
        if (name.isEmpty())
            name = m_book.title.isEmpty() ? base : m_book.title;
        if (version.isEmpty())
            version = m_book.version.isEmpty() ? QStringLiteral("1") : m_book.version;
        // The id falls back to the file's base name, where completeBaseName keeps inner dots:
        // "a.b.xlsx" gives "a.b".
        m_package.documentId = identifier(id.isEmpty() ? base : id);
        m_package.documentVersion = identifier(version);
        m_package.documentName = definitionField(name).left(200);
        // identifier() can return empty, for example when there is no file name, so a fixed id is
        // used instead.
        if (m_package.documentId.isEmpty())
            m_package.documentId = QStringLiteral("DOC");
    }

    ScreenCell *cellOn(ImportedScreen &screen, SheetRef ref)
    {
        // Picture entries can share a cell's ref, so they are skipped; the first other match wins.
        for (ScreenCell &cell : screen.cells)
            if (cell.ref == ref && cell.role != Role::Picture)
                return &cell;
        return nullptr;
    }

    ImportedScreen *screenOfSheet(const QString &sheetName)
    {
        for (ImportedScreen &screen : m_screens)
            if (screen.sheetName == sheetName)
                return &screen;
        return nullptr;
    }

    // The record key: the input cells of the defined name VM_KEY, in order.
    void findKey()
    {
        QString text = m_book.definedName(QStringLiteral("VM_KEY"));
        if (text.startsWith(u'='))
            text.remove(0, 1);
        if (text.isEmpty()) {
            note(QStringLiteral(
                "名前 VM_KEY (記録のキーのセル) がないため、入力値は記録されません"));
            return;
        }
        for (const SheetArea &area : parseAreas(text)) {
            ImportedScreen *screen =
                screenOfSheet(area.sheet.isEmpty() ? m_book.sheets.value(0).name : area.sheet);
            for (int row = area.range.first.row; row <= area.range.last.row; ++row) {
                for (int column = area.range.first.column; column <= area.range.last.column;
                     ++column) {
                    ScreenCell *cell = screen ? cellOn(*screen, {row, column}) : nullptr;
                    if (!cell || cell->role != Role::Input) {
                        m_package.findings << ImportFinding{
                            area.sheet, cellName({row, column}),
                            QStringLiteral("VM_KEY のセルが入力セルではありません")};
                        continue;
                    }
                    // Key parts are ordered by area, then row by row within each area.
                    m_key.push_back({screen->index, cell->attr.Address});
                    // Handlers are joined with ";" so any onClick already present keeps running
                    // first.
                    cell->attr.onClick +=
                        (cell->attr.onClick.isEmpty() ? QString() : QStringLiteral(";")) +
                        QStringLiteral("read()");
                }
            }
        }
        if (m_key.empty())
            note(QStringLiteral("VM_KEY に入力セルがないため、入力値は記録されません"));
    }

    // The last input cell of a screen moves on to the next screen that has input cells.
    void chainScreens()
    {
        // Only the first later screen with input is linked, because of the break below. With
        // screens A (input), B (none) and C (input), A's last input cell gets changescreen with
        // C's id.
        for (std::size_t i = 0; i < m_screens.size(); ++i) {
            ImportedScreen &screen = m_screens[i];
            if (screen.lastInputAddress.isEmpty())
                continue;
            for (std::size_t j = i + 1; j < m_screens.size(); ++j) {
                if (m_screens[j].firstInputAddress.isEmpty())
                    continue;
                for (ScreenCell &cell : screen.cells)
                    if (cell.attr.Address == screen.lastInputAddress)
                        cell.attr.onClick +=
                            (cell.attr.onClick.isEmpty() ? QString() : QStringLiteral(";")) +
                            QStringLiteral("changescreen(\"%1\")").arg(m_screens[j].screenId);
                break;
            }
        }
    }

    // The 1-based extra name of key part i: i = 0 gives "%KEY1".
    QString keyExtra(std::size_t i) const { return QStringLiteral("%KEY%1").arg(i + 1); }

    // Each screen sets the key when it opens; key cells of other screens are carried as
    // extra values into hidden copies, so every screen stores under the same key.
    void addKeyHandling(ImportedScreen &screen)
    {
        if (m_key.empty())
            return;
        QStringList addresses;
        QStringList onLoad;
        QStringList onClose;
        for (std::size_t i = 0; i < m_key.size(); ++i) {
            addresses << m_key[i].address;
            // Key cells on this screen are saved as extras when it closes; those of other screens
            // are fetched when it opens.
            if (m_key[i].screen == screen.index)
                onClose
                    << QStringLiteral("putextra(\"%1\",\"%2\")").arg(keyExtra(i), m_key[i].address);
            else
                onLoad << QStringLiteral("getextra(\"%1\",\"%2\",\"hide\")")
                              .arg(keyExtra(i), m_key[i].address);
        }
        // setkey comes first and read() last, so the key values are in place before the record is
        // read.
        onLoad.prepend(QStringLiteral("setkey(\"%1\")").arg(addresses.join(u',')));
        onLoad << QStringLiteral("read()");
        // The front cell exists, because build keeps only screens with cells.
        TCellAttr &first = screen.cells.front().attr;
        first.onLoad =
            onLoad.join(u';') + (first.onLoad.isEmpty() ? QString() : u';' + first.onLoad);
        first.onClose = onClose.join(u';');
        // Copies go on the row after the last cell's row, one column each from 0. With three key
        // parts, one of them here, and a last row of 9, two copies land at row 10, columns 0 and
        // 1.
        int row = screen.cells.back().attr.Row + 1;
        int column = 0;
        for (std::size_t i = 0; i < m_key.size(); ++i) {
            if (m_key[i].screen == screen.index)
                continue;
            ScreenCell copy;
            copy.role = Role::Label;
            TCellAttr &attr = copy.attr;
            attr.ScreenID = screen.screenId;
            attr.RowType = QStringLiteral("D");
            attr.CellType = QStringLiteral("A");
            attr.Address = m_key[i].address;
            attr.Row = row;
            attr.Column = column++;
            screen.cells.push_back(copy);
        }
    }

    void emitScreen(ImportedScreen &screen)
    {
        addKeyHandling(screen);
        const bool hasInput = !screen.firstInputAddress.isEmpty();
        // One header line per screen; the field order is the one headerLineOf expects, and the
        // import date is written as yyyy.MM.dd.
        m_package.headerLines << headerLineOf(
            {m_package.documentId,
             m_package.documentVersion,
             m_package.documentName,
             QString(),
             QString(),
             QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")),
             QString::number(m_options.display.width()),
             QString::number(m_options.display.height()),
             QString(),
             screen.screenId,
             screen.sheetName,
             screen.firstInputAddress,
             hasInput ? QStringLiteral("show") : QString(),
             screen.landscape ? QStringLiteral("L") : QStringLiteral("P"),
             QString(),
             QStringLiteral("#000000"),
             QStringLiteral("#000000"),
             QString(),
             QString(),
             QString(),
             QStringLiteral("C")});
        for (ScreenCell &cell : screen.cells) {
            cell.attr.DocID = m_package.documentId;
            cell.attr.DocVer = m_package.documentVersion;
            m_package.dataLines << definitionLineOf(cell.attr);
            // Only input cells get a map link, carrying their key part so the map records which
            // cells form the key.
            if (cell.role == Role::Input) {
                ++m_package.inputCells;
                m_package.links << WorkbookCellLink{
                    screen.screenId,    cell.attr.Address, screen.sheetName,
                    cellName(cell.ref), cell.linkKind,     keyPartOf(m_key, cell.attr.Address)};
            } else if (cell.role == Role::Calculated) {
                ++m_package.calculatedCells;
            }
        }
        m_package.pictures << screen.pictures;
        ++m_package.screens;
    }

    const Workbook &m_book;
    const ImportOptions &m_options;
    ImportedPackage m_package;
    std::vector<ImportedScreen> m_screens;
    std::vector<KeyCell> m_key;
};

// Creates the folder first. QSaveFile replaces the target only on commit, so a failed write leaves
// any earlier file in place, and the failure is thrown as an Error.
void saveWhole(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("%1: 書き込めません: %2").arg(path, file.errorString()));
}

} // namespace

ImportedPackage importWorkbook(const Workbook &book, const ImportOptions &options)
{
    return PackageBuilder(book, options).build();
}

// A header row, then one row per link; the key part is written 1-based, or blank for a non-key
// cell.
QString workbookMapText(const QList<WorkbookCellLink> &links)
{
    QString text = QStringLiteral("screen\taddress\tsheet\tcell\tkind\tkey\n");
    for (const WorkbookCellLink &link : links) {
        const QString key = link.keyPart < 0 ? QString() : QString::number(link.keyPart + 1);
        text +=
            QStringList{link.screenId, link.address, link.sheet, link.cell, link.kind, key}.join(
                u'\t') +
            u'\n';
    }
    return text;
}

QList<WorkbookCellLink> readWorkbookMap(const QByteArray &bytes, const QString &path)
{
    QList<WorkbookCellLink> links;
    const QStringList lines = splitLines(QString::fromUtf8(bytes));
    // Starts at 1 to skip the header row; reported line numbers are 1-based, hence i + 1.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QStringList fields = lines[i].split(u'\t');
        // A row needs exactly six fields, and its fourth must parse as a cell name.
        if (fields.size() != 6 || !parseCellRef(fields[3]))
            throw Error(QStringLiteral("%1:%2: 読めない行です").arg(path).arg(i + 1));
        // The key part is turned back to 0-based, with a blank giving -1, the inverse of
        // workbookMapText.
        links << WorkbookCellLink{fields[0], fields[1],
                                  fields[2], fields[3],
                                  fields[4], fields[5].isEmpty() ? -1 : fields[5].toInt() - 1};
    }
    return links;
}

// Picture paths are relative to the folder. The text files join lines with CRLF, end with one, and
// are encoded in CP932.
void writeImportedPackage(const ImportedPackage &package, const QByteArray &workbookBytes,
                          const QString &folder)
{
    const QString crlf = QStringLiteral("\r\n");
    for (const ImportedPicture &picture : package.pictures)
        saveWhole(folder + u'/' + picture.path, picture.bytes);
    saveWhole(folder + u'/' + QLatin1String(kWorkbookCopyName), workbookBytes);
    saveWhole(folder + u'/' + QLatin1String(kWorkbookMapName),
              workbookMapText(package.links).toUtf8());
    saveWhole(folder + QStringLiteral("/data.txt"),
              encodeCp932(package.dataLines.join(crlf) + crlf));
    saveWhole(folder + QStringLiteral("/header.txt"),
              encodeCp932(package.headerLines.join(crlf) + crlf));
}

} // namespace velmora
