#pragma once

#include "core/workbook/workbookimport.h"

#include <QHash>
#include <QString>

namespace velmora {

// A record's values by screen and cell address ("S01" + "@B3" → "24.95").
using WorkbookValues = QHash<QString, QString>;
inline QString recordValueKey(const QString &screenId, const QString &address)
{
    return screenId + u'\t' + address;
}

// Writes a record into a copy of the workbook: each linked cell gets the record's value as a
// number, a date or time serial, or an inline text, keeping its style; every other cell,
// formula, style and part stays as it was, byte for byte, except the workbook part, which is
// told to recalculate on opening. Only sheet parts with a changed cell are rewritten. The copy
// appears whole or not at all. Returns the number of cells written; throws velmora::Error.
int writeRecordIntoWorkbook(const QString &workbookPath, const QList<WorkbookCellLink> &links,
                            const WorkbookValues &values, const QString &copyPath);

// The key cells' values from the record key ("P-100;12"): a key cell committed before the key
// was complete is stored under no record, but its value is part of the key.
void addKeyValues(const QList<WorkbookCellLink> &links, const QString &key, WorkbookValues &values);

// The values of one record of the local record table (the latest of each cell).
WorkbookValues readWorkbookValues(const QString &databasePath, const QString &documentId,
                                  const QString &documentVersion, const QString &key);

} // namespace velmora
