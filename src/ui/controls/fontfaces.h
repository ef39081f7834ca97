#pragma once

#include <QFont>
#include <QString>

namespace velmora {

// The terminal's screens name Windows faces (Tahoma, "ＭＳ ゴシック", "MS UI Gothic"). Where a face
// is not installed, a close free face takes its place at the same pixel size: DejaVu Sans for
// Tahoma, IPAGothic for the Gothic faces, IPAMincho for the Mincho faces. Every face also falls
// back to IPAGothic for Japanese characters it lacks.
void installFontSubstitutes();

// A font of the named face at a pixel size (sizes on the screens are pixels, not points).
QFont pixelFont(const QString &face, int pixelSize, bool bold = false);

} // namespace velmora
