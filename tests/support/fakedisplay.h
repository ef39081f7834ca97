#pragma once

// A display for tests: it reads as set (or cannot be read at all), turns when asked and remembers
// every turn, or refuses with a system message.

#include "core/display/screenrotation.h"

#include <optional>
#include <vector>

namespace velmora::test {

class FakeDisplay : public ScreenRotation::Display
{
public:
    explicit FakeDisplay(std::optional<ScreenRotation::DisplaySettings> settings =
                             ScreenRotation::DisplaySettings{1280, 800,
                                                             ScreenRotation::DMDO_DEFAULT})
        : current(settings)
    {}

    std::optional<ScreenRotation::DisplaySettings> read() override { return current; }
    bool apply(const ScreenRotation::DisplaySettings &settings, QString *error) override
    {
        if (refuse) {
            *error = QStringLiteral("BadMatch (invalid parameter attributes)");
            return false;
        }
        applied.push_back(settings);
        current = settings;
        return true;
    }

    // The orientations the display was turned to, in order.
    std::vector<std::uint32_t> turns() const
    {
        std::vector<std::uint32_t> orientations;
        for (const ScreenRotation::DisplaySettings &settings : applied)
            orientations.push_back(settings.orientation);
        return orientations;
    }

    std::optional<ScreenRotation::DisplaySettings> current;
    bool refuse = false;
    std::vector<ScreenRotation::DisplaySettings> applied;
};

} // namespace velmora::test
