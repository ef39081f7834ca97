#pragma once

#include "report/recordvalues.h"

#include <QString>

namespace velmora {

// Writes a record into a copy of the workbook its package was imported from (the package's
// "workbook.xlsx" and the map of its input cells, made by velmora-import): values into their
// cells as numbers, dates, times or texts, everything else of the workbook untouched. Returns the
// number of cells written; throws velmora::Error when the package holds no workbook.
int writeRecordWorkbook(const RecordValues &record, const QString &packages,
                        const QString &copyPath);

} // namespace velmora
