#pragma once

#include "core/workbook/workbook.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// A1 references as workbooks write them: "B3", "$B$3", ranges "A1:C4", lists of areas "A1:B2 D4"
// (sqref) and sheet-qualified areas "'Sheet 1'!$A$1:$B$2" (defined names, validation lists).

inline constexpr int kSheetMaxRow = 1048575;
inline constexpr int kSheetMaxColumn = 16383;

std::optional<SheetRef> parseCellRef(QStringView text);
// "B3" for row 2, column 1.
QString cellName(SheetRef ref);
QString columnName(int column);
// A single cell or a range; corners are put in order.
std::optional<SheetRange> parseRange(QStringView text);
// Areas separated by blanks; empty when any of them is not a range.
QList<SheetRange> parseSqref(const QString &text);

struct SheetArea {
    QString sheet; // empty when the reference names no sheet
    SheetRange range;
};

// Areas separated by commas, each optionally "Sheet!" or "'Quoted ''name'''!" in front. Empty
// when any of them cannot be read.
QList<SheetArea> parseAreas(const QString &text);

} // namespace velmora
