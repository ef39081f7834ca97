#pragma once

#include "core/check/finding.h"

#include <QStringList>

namespace velmora::check {

// Checks one package folder (a document group: header.txt and data.txt) the way the terminal
// would read it, and reports every problem with file, line and field. Never throws.
Findings checkPackage(const QString &groupFolder);

// The package folders a path stands for: a folder with header.txt is one package; otherwise its
// sub-folders that hold one, also below a VelmoraDataV4 folder inside it. Sorted by path.
QStringList packageFoldersIn(const QString &path);

} // namespace velmora::check
