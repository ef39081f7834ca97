/*
 * Checks paths against a folder before they are read or written, each check throwing
 * velmora::Error with a message and returning nothing when the path passes. requireInside compares
 * where the path and the folder finally lead, requireNoLinkOnTheWay walks down from the folder one
 * path segment at a time looking for links, and requireNotALink looks only at the file itself.
 */
#include "core/common/insidefolder.h"

#include "core/common/error.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {
namespace {

// Where a path leads once every symbolic link and ".." is followed; empty when nothing is there.
QString resolved(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

void requireInside(const QString &path, const QString &folder, const QString &folderKind)
{
    const QString target = resolved(path);
    if (target.isEmpty())
        return;
    QString root = resolved(folder);
    // The slash keeps a sibling folder out: for the folder "/data/docs", the target
    // "/data/docs2/x" does not start with "/data/docs/".
    if (!root.endsWith(u'/'))
        root += u'/';
    if (!target.startsWith(root)) {
        throw Error(QStringLiteral("%1 は%2 %3 の外 (%4) を指しているため読み込めません")
                        .arg(QDir::cleanPath(path), folderKind, folder, target));
    }
}

void requireNoLinkOnTheWay(const QString &file, const QString &folder, const QString &folderKind)
{
    const QString root = QDir::cleanPath(folder);
    // Both paths are cleaned first, so "." and doubled slashes add no steps. For the folder "/f"
    // and the file "/f/a/b.txt", the loop tests "/f/a" and then "/f/a/b.txt".
    const QString relative = QDir(root).relativeFilePath(QDir::cleanPath(file));
    QString step = root;
    for (const QString &segment : relative.split(u'/', Qt::SkipEmptyParts)) {
        step += u'/' + segment;
        // isSymLink looks at the entry itself rather than where it leads, so a link that leads
        // nowhere is refused too.
        if (QFileInfo(step).isSymLink()) {
            throw Error(
                QStringLiteral("%1 はシンボリックリンク %2 を通るため、%3 %4 に書き込めません")
                    .arg(QDir::cleanPath(file), step, folderKind, folder));
        }
    }
}

void requireNotALink(const QString &file)
{
    if (QFileInfo(file).isSymLink())
        throw Error(QStringLiteral("%1 はシンボリックリンクのため書き込みません").arg(file));
}

} // namespace velmora
