#pragma once

class QWidget;

namespace velmora {

// Moves a window to the middle of the work area of the screen it is on (the primary screen when
// it has none yet).
void centreOnDesktop(QWidget &window);

} // namespace velmora
