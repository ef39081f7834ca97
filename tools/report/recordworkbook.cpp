/*
 * Fills a copy of a package's imported workbook with a record's values. It finds the record's
 * package group and reads the cell map that velmora-import left beside the workbook. It then
 * gathers the record's values keyed by screen and address, adds the record key's values, and hands
 * everything to writeRecordIntoWorkbook, whose count of written cells it returns.
 */
#include "report/recordworkbook.h"

#include "core/common/error.h"
#include "core/workbook/workbookimport.h"
#include "core/workbook/workbookwriteback.h"
#include "report/documentpackage.h"

#include <QDir>
#include <QFile>

namespace velmora {

int writeRecordWorkbook(const RecordValues &record, const QString &packages,
                        const QString &copyPath)
{
    const DocumentPackage package = findDocumentPackage(packages, record.docId, record.docVer);
    const QDir group(QDir(packages).filePath(package.group));
    const QString workbook = group.filePath(QLatin1String(kWorkbookCopyName));
    const QString mapPath = group.filePath(QLatin1String(kWorkbookMapName));
    QFile map(mapPath);
    // Both the workbook and its map must be present; the map is opened here and read whole below.
    if (!QFile::exists(workbook) || !map.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1: no workbook to write into (the package was not made by "
                                   "velmora-import)")
                        .arg(group.path()));
    const QList<WorkbookCellLink> links = readWorkbookMap(map.readAll(), mapPath);
    WorkbookValues values;
    // For an address stored with counts 1 and 2, insert replaces the first value, so the count-2
    // data remains.
    for (const RecordCell &cell : record.cells) // in ascending count: the latest value wins
        values.insert(recordValueKey(cell.screen, cell.address), cell.value.data);
    addKeyValues(links, record.key, values);
    return writeRecordIntoWorkbook(workbook, links, values, copyPath);
}

} // namespace velmora
