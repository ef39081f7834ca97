#pragma once

#include "core/workbook/workbook.h"

#include <QString>

namespace velmora {

class XlsxArchive;

// Bounds on what a workbook may hold besides its archive's sizes: a sheet of a million cells is
// refused before it costs the memory of a million cells.
struct WorkbookLimits {
    qint64 maxCells = 100000; // cells of all sheets together
    int maxSheets = 255;
    int maxItems = 100000; // shared strings, merged ranges, validations, ... each
    int maxFormulaLength = 8192;
};

// Reads the sheets, cells, styles, defined names, data validations, merged ranges, pictures and
// properties of an .xlsx workbook. Throws velmora::Error naming the file and the part.
Workbook readWorkbook(XlsxArchive &archive, const WorkbookLimits &limits = {});
// Opens the file and reads it (the archive bounds by default).
Workbook readWorkbookFile(const QString &path, const WorkbookLimits &limits = {});

} // namespace velmora
