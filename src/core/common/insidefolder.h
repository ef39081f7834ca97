#pragma once

#include <QString>

namespace velmora {

// Refuses a path that exists and resolves (through links or "..") to a place outside `folder`;
// the error names the path, the kind of folder, the folder and where it leads. A path that leads
// nowhere passes: its reader names the missing file.
void requireInside(const QString &path, const QString &folder,
                   const QString &folderKind = QStringLiteral("文書フォルダー"));

} // namespace velmora
