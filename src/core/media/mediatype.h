#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// How many first bytes of a file tell its type below.
inline constexpr qsizetype kTypeHeadBytes = 16;

// The picture format a file's first bytes announce, among those the terminal's picture loader
// reads: "png", "jpeg", "gif", "bmp", "ico" or "pnm" (PBM, PGM, PPM); empty for anything else.
QString pictureFormatOf(const QByteArray &head);

// Why a downloaded file may not be shown or opened as a picture (or as a PDF, which begins with
// "%PDF-"); empty when it may. A server's answer is opened by the desktop's opener, which picks
// the program by what it finds, so only the type the command asked for gets that far.
QString notAPicture(const QByteArray &head);
QString notAPdf(const QByteArray &head);

} // namespace velmora
