#pragma once

#include "core/display/screenrotation.h"

namespace velmora::ScreenRotation {

// Turns the primary display of this session to the orientation: through X RandR on an X display
// whose output can rotate. Elsewhere (offscreen, a frame buffer without rotation, other
// platforms) nothing can turn: it changes nothing and returns false. Returns true when the
// display is in that orientation now. Throws velmora::Error with the system's message when the
// display refuses.
bool ChangeOrientation(std::uint32_t NewOrientation);

// Replaces the display that ChangeOrientation(NewOrientation) turns (tests, other platforms);
// nullptr returns to the platform's own choice.
void setPrimaryDisplayForTesting(Display *display);

} // namespace velmora::ScreenRotation
