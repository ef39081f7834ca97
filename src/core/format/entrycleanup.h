#pragma once

#include <QString>

namespace velmora {

// The text an edit cell is edited as once it takes the focus: the separators that formatting
// added are removed, so the worker edits the bare digits again. Dates lose "/", "年", "月" and
// "日", times lose ":", every other cell type loses ",".
QString cleanUpEntry(const QString &cellType, const QString &text);

} // namespace velmora
