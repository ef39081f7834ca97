#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace velmora::ScreenRotation {

// Orientations of the primary display, counted in quarter turns from its natural one.
inline constexpr std::uint32_t DMDO_DEFAULT = 0; // landscape
inline constexpr std::uint32_t DMDO_90 = 1;      // portrait
inline constexpr std::uint32_t DMDO_180 = 2;
inline constexpr std::uint32_t DMDO_270 = 3;

struct DisplaySettings {
    int width = 0;
    int height = 0;
    std::uint32_t orientation = DMDO_DEFAULT;
};

// The primary display as the rotation sees it.
class Display
{
public:
    virtual ~Display() = default;
    // The current settings, or nothing when they cannot be read.
    virtual std::optional<DisplaySettings> read() = 0;
    // Applies the settings for this run only. Returns false with the system's message in *error
    // when the display refuses them.
    virtual bool apply(const DisplaySettings &settings, QString *error) = 0;
};

// Turns the display to the orientation. A display whose settings cannot be read is left alone
// and the result is false: nothing could be turned. Otherwise the result is true: the display is
// in that orientation now (it may have been already). Between odd (portrait-like) and even
// orientations the pixel width and height swap. Throws velmora::Error with the system's message
// when the display refuses.
bool ChangeOrientation(Display &display, std::uint32_t NewOrientation);

// The primary output of an X display through the xrandr program. An output that lists no
// rotations it supports (a virtual frame buffer, for instance) reads as unreadable, so turning
// it changes nothing.
std::unique_ptr<Display> xrandrDisplay();

// Reads the primary (else the first connected) output from `xrandr --query` text: its name,
// settings and whether it supports rotating to each orientation.
struct XrandrOutput {
    QString name;
    DisplaySettings settings;
    bool supports[4] = {false, false, false, false};
};
std::optional<XrandrOutput> parseXrandrQuery(const QString &text);

} // namespace velmora::ScreenRotation
