// The workbook reader and importer. An input that begins with "PK" is taken as a whole .xlsx
// file; any other input is a list of parts, each starting with a line "#NAME" (for example
// "#xl/worksheets/sheet1.xml"), packed into a ZIP with libzip, so mutations reach the XML
// readers instead of failing the archive's checksums. A readable workbook is imported, every
// definition line must have the 60 fields the package reader needs, and a record is written back
// into a copy of it.

#include "core/common/error.h"
#include "core/workbook/workbookimport.h"
#include "core/workbook/workbookreader.h"
#include "core/workbook/workbookwriteback.h"
#include "core/workbook/xlsxarchive.h"
#include "fuzz/fuzzcheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using namespace velmora;

namespace {

const QTemporaryDir &scratch()
{
    static const QTemporaryDir dir;
    return dir;
}

bool addPart(zip *archive, const QByteArray &name, const QByteArray &body)
{
    zip_source_t *source = zipSourceOf(archive, body);
    if (source && zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE) >= 0)
        return true;
    zip_source_free(source);
    return false;
}

// Lines "#NAME" start a part; the lines after it up to the next one are its body.
bool writeParts(const QString &path, const QByteArray &input)
{
    int code = 0;
    zip *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    QByteArray name;
    QByteArray body;
    for (const QByteArray &line : input.split('\n')) {
        if (line.startsWith('#')) {
            if (!name.isEmpty())
                addPart(archive, name, body);
            name = line.mid(1).trimmed();
            body.clear();
        } else {
            body += line + '\n';
        }
    }
    if (!name.isEmpty())
        addPart(archive, name, body);
    if (zip_close(archive) == 0)
        return true;
    zip_discard(archive);
    return false;
}

void checkDefinitionLine(const QString &line)
{
    if (line.size() < 2)
        fuzz::propertyBroken("a definition line has its quotes", line);
    QString inner = line.mid(1, line.size() - 2);
    inner.replace(QStringLiteral("\"\t\""), QStringLiteral("~"));
    if (inner.split(u'~').size() != 60)
        fuzz::propertyBroken("a definition line has 60 fields", line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    const QString book = scratch().filePath(QStringLiteral("book.xlsx"));
    if (input.startsWith("PK")) {
        QFile file(book);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(input);
    } else if (!writeParts(book, input)) {
        return 0;
    }
    try {
        WorkbookLimits limits;
        limits.maxCells = 5000; // keeps each run short; the bound itself is what is tested
        const Workbook workbook = readWorkbookFile(book, limits);
        ImportOptions options;
        options.groupId = QStringLiteral("G1");
        const ImportedPackage package = importWorkbook(workbook, options);
        for (const QString &line : package.dataLines)
            checkDefinitionLine(line);
        WorkbookValues values;
        for (const WorkbookCellLink &link : package.links)
            values.insert(recordValueKey(link.screenId, link.address), QStringLiteral("1.5"));
        writeRecordIntoWorkbook(book, package.links, values,
                                scratch().filePath(QStringLiteral("copy.xlsx")));
    } catch (const Error &) {
        // a refused workbook is an answer, not a fault
    }
    return 0;
}
