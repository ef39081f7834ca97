#pragma once

#include <QString>

namespace velmora {

// Paths below the package folder for a group id from the card's listing or from the server's
// group table. A group id names one folder right below the package folder: whatever a card or a
// server holds, the terminal reads definitions from nowhere else.

// The folder of a group, as named (package folder + id). Throws velmora::Error when the id is
// empty, "." or "..", or holds a path separator, and when the folder resolves (through a
// symbolic link, say) to a place outside the package folder. A folder that does not exist is
// returned as named: reading from it reports the missing file.
QString groupFolderPath(const QString &packageFolder, const QString &groupId);

// A file of a group folder (header.txt, data.txt), checked the same way: neither the folder nor
// the file may resolve to a place outside the package folder.
QString groupFilePath(const QString &packageFolder, const QString &groupId,
                      const QString &fileName);

} // namespace velmora
