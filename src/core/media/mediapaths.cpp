/*
 * Maps the source words of picture and PDF cells to where the file comes from. It also turns the
 * file names those cells carry into paths inside a terminal folder or addresses inside a server
 * folder. Names are first brought to forward slashes by slashPath, then refused if they hold a
 * ".." segment, a drive letter, a network prefix or a NUL. Each refusal throws Error with a
 * message naming the file and the folder.
 */
#include "core/media/mediapaths.h"

#include "core/common/error.h"
#include "core/common/insidefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace velmora {
namespace {

MediaSource commonSource(const QString &word)
{
    // An empty word or "sd" in any case means the SD card. "url" matches only in lower case, and
    // any other word gives None.
    if (word.isEmpty() || word.compare(u"sd", Qt::CaseInsensitive) == 0)
        return MediaSource::SdCard;
    if (word == u"url")
        return MediaSource::Server;
    return MediaSource::None;
}

bool hasParentSegment(const QString &path)
{
    // Only a whole ".." segment counts; a name such as "a..b" passes.
    return path.split(u'/').contains(QStringLiteral(".."));
}

// A drive letter ("C:/...") or a network path ("//host/...") names another disk or machine:
// it has no place below any folder of this terminal.
bool namesAnotherDisk(const QString &path)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return path.startsWith(QStringLiteral("//")) || drive.match(path).hasMatch();
}

} // namespace

MediaSource pictureSource(const QString &word)
{
    return word == u"c" ? MediaSource::LocalPictures : commonSource(word);
}

MediaSource pdfSource(const QString &word)
{
    return commonSource(word);
}

QString slashPath(const QString &filePath)
{
    QString path = filePath;
    // The escaped slash "\/" is turned first; replacing the backslashes first would leave "//" in
    // its place.
    path.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    path.replace(u'\\', u'/');
    return path;
}

QString fileInFolder(const QString &folder, const QString &filePath, const QString &folderKind)
{
    const QString path = slashPath(filePath);
    if (path.trimmed().isEmpty())
        throw Error(
            QStringLiteral("表示するファイルが指定されていません (%1 %2)").arg(folderKind, folder));
    if (hasParentSegment(path) || namesAnotherDisk(path) || path.contains(QChar(u'\0'))) {
        throw Error(QStringLiteral("ファイル '%1' は%2 %3 の中を指していないため開けません "
                                   "(.. やドライブ名、ネットワークパスは使えません)")
                        .arg(filePath, folderKind, folder));
    }
    const QString root = QDir::cleanPath(folder);
    const QString asWritten = QDir::cleanPath(path);
    // A path already written in full inside the folder is kept as it is, and any other path is
    // joined under the folder. For example, folder /data/img with sub\a.png gives
    // /data/img/sub/a.png.
    const QString file =
        asWritten.startsWith(root + u'/') ? asWritten : QDir::cleanPath(root + u'/' + path);
    requireInside(file, folder, folderKind);
    return file;
}

// Returns the reason an ID is refused, for use in a message; an empty result means the ID is
// accepted.
QString photoIdRefusal(const QString &photoId)
{
    // A photo ID names one file of the folder itself, never a sub-folder or another disk.
    if (photoId.trimmed().isEmpty())
        return QStringLiteral("空の ID");
    if (photoId.contains(u'/') || photoId.contains(u'\\'))
        return QStringLiteral("/ や \\ を含む ID");
    if (photoId == u".." || namesAnotherDisk(photoId) || photoId.contains(QChar(u'\0')))
        return QStringLiteral(".. やドライブ名");
    return QString();
}

QString writableFileInFolder(const QString &folder, const QString &filePath,
                             const QString &folderKind)
{
    const QString file = fileInFolder(folder, filePath, folderKind);
    requireNoLinkOnTheWay(file, folder, folderKind);
    return file;
}

QString photoFile(const QString &imageFolder, const QString &photoId)
{
    if (const QString refusal = photoIdRefusal(photoId); !refusal.isEmpty()) {
        throw Error(QStringLiteral("写真 ID '%1' は使えません (%2: 画像フォルダー %3 のファイル名に"
                                   "なりません)")
                        .arg(photoId, refusal, imageFolder));
    }
    // The ID becomes <ID>.jpg in the image folder and is checked as a file to be written.
    return writableFileInFolder(imageFolder, photoId + QStringLiteral(".jpg"),
                                QStringLiteral("画像フォルダー"));
}

QString existingFile(const QString &file)
{
    // A directory of that name counts as missing too.
    if (!QFileInfo(file).isFile())
        throw Error(QStringLiteral("ファイル %1 がありません").arg(file));
    return file;
}

QString serverFileUrl(const QString &httpAddress, const QString &filePath)
{
    const QString url = httpAddress + slashPath(filePath);
    // Both the decoded URL path and the raw text are checked, so a ".." written with percent
    // escapes is refused too.
    if (hasParentSegment(QUrl(url).path(QUrl::FullyDecoded)) || hasParentSegment(url)) {
        throw Error(
            QStringLiteral("ファイル '%1' はサーバーのフォルダー %2 の外を指すため取得できません")
                .arg(filePath, httpAddress));
    }
    return url;
}

QString downloadFileName(const QString &url)
{
    // The name is the last segment of the decoded path, so an address ending in "/" gives an empty
    // name and is refused.
    const QString name = QUrl(url).path(QUrl::FullyDecoded).section(u'/', -1);
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'\\') ||
        name.contains(QChar(u'\0'))) {
        throw Error(QStringLiteral("%1 からはファイル名が決まらないため保存できません").arg(url));
    }
    return name;
}

} // namespace velmora
