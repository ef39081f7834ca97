#pragma once

#include <QString>

namespace velmora {

// Where the file of "drawimage" or "showpdf" comes from.
enum class MediaSource {
    SdCard,        // the document package folder
    Server,        // downloaded from the server's script address
    LocalPictures, // the terminal's picture folder (photos and notes)
    None,          // a source word the command does not know: no file
};

// The source word of "drawimage": empty or "sd" in any letter case, "url" and "c" exactly.
MediaSource pictureSource(const QString &word);
// The source word of "showpdf": as for pictures, but "c" gives no file.
MediaSource pdfSource(const QString &word);

// A document's file path with the separators of the terminals it was written on: every "\/" and
// every "\" becomes "/".
QString slashPath(const QString &filePath);

// A file below `folder` (the package folder or the picture folder). The path is read relative to
// the folder, also with a leading separator, as the documents write it; a full path is taken only
// when it lies inside the folder already. Throws velmora::Error, naming the path and the folder,
// for an empty path, a ".." segment, a drive letter or network path, and a path that resolves
// through a link to a place outside the folder. `folderKind` names the folder in the message.
QString fileInFolder(const QString &folder, const QString &filePath, const QString &folderKind);

// A file below `folder` that is about to be written (a download, a photo, a note): as
// fileInFolder, and also refused when a symbolic link lies on the way from the folder to the
// file or is the file, one that leads nowhere included.
QString writableFileInFolder(const QString &folder, const QString &filePath,
                             const QString &folderKind);

// Why the terminal refuses a photo ID (empty, a path separator of either kind, ".." or a drive
// letter), or an empty text for an ID it takes.
QString photoIdRefusal(const QString &photoId);

// The picture file of a photo or note: photo ID + ".jpg" right in the picture folder, about to
// be written. Throws velmora::Error naming the ID for an empty ID, one with a path separator,
// "..", a drive letter or a NUL, and one whose file is a symbolic link.
QString photoFile(const QString &imageFolder, const QString &photoId);

// The file itself, when it exists as a file. Throws velmora::Error naming it otherwise.
QString existingFile(const QString &file);

// The address of a file on the server: the script address + the file path with its separators
// turned. Throws velmora::Error for a ".." segment, which would leave the script folder.
QString serverFileUrl(const QString &httpAddress, const QString &filePath);

// The name a downloaded file is stored under: the last segment of the URL's path, decoded.
// Throws velmora::Error when that is empty, "." or "..", or holds a separator.
QString downloadFileName(const QString &url);

} // namespace velmora
