#pragma once

#include <QString>

namespace velmora {

// Refuses a path that exists and resolves (through links or "..") to a place outside `folder`;
// the error names the path, the kind of folder, the folder and where it leads. A path that leads
// nowhere passes: its reader names the missing file.
void requireInside(const QString &path, const QString &folder,
                   const QString &folderKind = QStringLiteral("文書フォルダー"));

// Refuses a file that is about to be written below `folder` when any step from the folder down
// to the file itself is a symbolic link, a link that leads nowhere included: a write through it
// would land wherever the link points. The folder itself is the terminal's own choice and is
// not looked at. The error names the path, the kind of folder and the link.
void requireNoLinkOnTheWay(const QString &file, const QString &folder, const QString &folderKind);

// Refuses a file about to be written when it is itself a symbolic link (leading nowhere or not).
void requireNotALink(const QString &file);

} // namespace velmora
