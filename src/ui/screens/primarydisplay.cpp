#include "ui/screens/primarydisplay.h"

#include <QGuiApplication>

namespace velmora::ScreenRotation {
namespace {

Display *displayOverride = nullptr;

} // namespace

void setPrimaryDisplayForTesting(Display *display)
{
    displayOverride = display;
}

void ChangeOrientation(std::uint32_t NewOrientation)
{
    if (displayOverride != nullptr) {
        ChangeOrientation(*displayOverride, NewOrientation);
        return;
    }
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return; // no display rotation on this platform
    const std::unique_ptr<Display> display = xrandrDisplay();
    ChangeOrientation(*display, NewOrientation);
}

} // namespace velmora::ScreenRotation
