#include "core/package/packagefolder.h"

#include "core/common/error.h"
#include "core/common/insidefolder.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {
namespace {

// One folder name: no way up, no way into another folder, no absolute path. Both separators
// are refused, since ids are also written on machines that use the backslash.
bool isFolderName(const QString &id)
{
    return !id.isEmpty() && id != u"." && id != u".." && !id.contains(u'/') &&
           !id.contains(u'\\') && !id.contains(QChar(u'\0'));
}

} // namespace

QString groupFolderPath(const QString &packageFolder, const QString &groupId)
{
    if (!isFolderName(groupId)) {
        throw Error(
            QStringLiteral(
                "グループ名 '%1' はフォルダー名として使えません (/ や \\、.. を含む名前、空の名前)")
                .arg(groupId));
    }
    const QString folder = QDir(packageFolder).filePath(groupId);
    requireInside(folder, packageFolder);
    return folder;
}

QString groupFilePath(const QString &packageFolder, const QString &groupId, const QString &fileName)
{
    const QString file = QDir(groupFolderPath(packageFolder, groupId)).filePath(fileName);
    requireInside(file, packageFolder);
    return file;
}

} // namespace velmora
