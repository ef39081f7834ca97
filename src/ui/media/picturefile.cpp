/*
 * Reads and writes picture files, turning each failure into a velmora::Error that carries the file
 * name and Qt's error text.
 */
#include "ui/media/picturefile.h"

#include "core/common/error.h"
#include "core/common/insidefolder.h"

#include <QImage>
#include <QImageReader>
#include <QSaveFile>

namespace velmora {
namespace {

constexpr int kJpegQuality = 90; // a handwritten red line keeps its edges, a photo stays small

} // namespace

void saveJpeg(const QImage &image, const QString &file)
{
    requireNotALink(file);
    QSaveFile out(file);
    // When the open or the save fails, commit is skipped, and the temporary file is discarded when
    // out goes out of scope, leaving the old file as it was.
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "JPG", kJpegQuality) ||
        !out.commit()) {
        throw Error(QStringLiteral("画像 %1 を保存できません: %2").arg(file, out.errorString()));
    }
}

QImage loadPicture(const QString &file)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        throw Error(
            QStringLiteral("画像ファイル %1 を読み込めません: %2").arg(file, reader.errorString()));
    }
    return image;
}

} // namespace velmora
