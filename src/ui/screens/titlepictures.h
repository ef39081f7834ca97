#pragma once

#include <QPixmap>
#include <QString>

namespace velmora::TitlePictures {

// The title screen's pictures, drawn by the program itself.

// 1280 x 800: the dark grey backdrop.
QPixmap background();

// 200 x 195: the terminal's mark, a clipboard with ticked rows on a blue tile.
QPixmap logo();

enum class MenuIcon { SelectScreen, Settings, Maintenance, Quit };

// 260 x 80 on a transparent ground: the icon, the Japanese label and, smaller beneath it, the
// English label.
QPixmap menuButton(MenuIcon icon, const QString &japanese, const QString &english);

} // namespace velmora::TitlePictures
