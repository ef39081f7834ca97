#pragma once

#include "ui/controls/controltypes.h"

#include <QPixmap>

namespace velmora {

// The pictures the controls draw for themselves.

// 28 x 28: a rounded square outline in the colour, open at the upper right; the "on" picture
// holds a check mark that reaches out through the opening.
QPixmap checkBoxPicture(bool checked, TxCheckBoxColor color);

// The colour a check-box picture is drawn in.
QColor checkBoxInk(TxCheckBoxColor color);

// 14 x 14 glyph of the drop button: a dark disc with a white downward triangle; the disabled
// glyph is the same, faded.
QPixmap listButtonGlyph(bool enabled);

} // namespace velmora
