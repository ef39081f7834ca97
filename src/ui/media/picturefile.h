#pragma once

#include <QString>

class QImage;

namespace velmora {

// Saves a picture as a JPEG: written to a temporary file beside `file` and renamed over it only
// when complete, so the file is the whole new picture, the whole old one, or absent. Throws
// velmora::Error naming the file when it cannot be written or is a symbolic link.
void saveJpeg(const QImage &image, const QString &file);

// Reads a picture file in any format Qt reads (bitmap, JPEG, PNG, ...), turned as its EXIF data
// says. Throws velmora::Error naming the file when it cannot be read as a picture.
QImage loadPicture(const QString &file);

} // namespace velmora
