#pragma once

#include "core/display/screenrotation.h"

namespace velmora::ScreenRotation {

// Turns the primary display of this session to the orientation: through X RandR on an X display
// whose output can rotate; elsewhere (offscreen, a frame buffer without rotation, other
// platforms) it reports success and changes nothing. Throws velmora::Error with the system's
// message when the display refuses.
void ChangeOrientation(std::uint32_t NewOrientation);

// Replaces the display that ChangeOrientation(NewOrientation) turns (tests, other platforms);
// nullptr returns to the platform's own choice.
void setPrimaryDisplayForTesting(Display *display);

} // namespace velmora::ScreenRotation
