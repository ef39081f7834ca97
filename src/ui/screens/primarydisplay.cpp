/*
 * Routes ChangeOrientation to a test display when one is set, otherwise to an X RandR display, and
 * only on the xcb platform.
 */
#include "ui/screens/primarydisplay.h"

#include <QGuiApplication>

namespace velmora::ScreenRotation {
namespace {

// Not owned here; whoever sets it keeps it alive.
Display *displayOverride = nullptr;

} // namespace

void setPrimaryDisplayForTesting(Display *display)
{
    displayOverride = display;
}

bool ChangeOrientation(std::uint32_t NewOrientation)
{
    if (displayOverride != nullptr)
        return ChangeOrientation(*displayOverride, NewOrientation);
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return false; // no display rotation on this platform
    const std::unique_ptr<Display> display = xrandrDisplay();
    return ChangeOrientation(*display, NewOrientation);
}

} // namespace velmora::ScreenRotation
