/*
 * Tells a file's type by comparing its first bytes with fixed signatures, so a download can be
 * checked before it is shown or opened. pictureFormatOf tries each known picture signature in turn
 * and answers with the first match. notAPicture builds on it, and notAPdf checks its own prefix.
 * Both return a refusal text, or an empty string when the bytes are accepted.
 */
#include "core/media/mediatype.h"

namespace velmora {
namespace {

bool isNetpbm(const QByteArray &head)
{
    // "P1" to "P6" and a blank: the plain and raw bitmap, grey and colour maps.
    return head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' &&
           QByteArrayView(" \t\r\n").contains(head[2]);
}

} // namespace

QString pictureFormatOf(const QByteArray &head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (head.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpeg");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QStringLiteral("gif");
    // "BM" alone is a common start, so the 14 bytes of a BMP file header must also be there before
    // the file counts as one.
    if (head.startsWith("BM") && head.size() >= 14)
        return QStringLiteral("bmp");
    // The length is given explicitly because the signature holds NUL bytes, which would end a
    // plain literal early.
    if (head.startsWith(QByteArrayView("\0\0\1\0", 4)) && head.size() >= 6)
        return QStringLiteral("ico");
    if (isNetpbm(head))
        return QStringLiteral("pnm");
    return QString();
}

QString notAPicture(const QByteArray &head)
{
    return pictureFormatOf(head).isEmpty()
               ? QStringLiteral("画像 (PNG、JPEG、GIF、BMP、ICO、PNM) ではありません")
               : QString();
}

QString notAPdf(const QByteArray &head)
{
    // Only the five prefix bytes are compared; the version digits after them are not checked.
    return head.startsWith("%PDF-") ? QString() : QStringLiteral("PDF ではありません");
}

} // namespace velmora
