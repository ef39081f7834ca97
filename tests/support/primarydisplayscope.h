#pragma once

// Makes a display the one the screens turn, for the life of the scope (screen tests only: the
// primary display belongs to the screens' library).

#include "support/fakedisplay.h"
#include "ui/screens/primarydisplay.h"

namespace velmora::test {

class PrimaryDisplayScope
{
public:
    explicit PrimaryDisplayScope(ScreenRotation::Display &display)
    {
        ScreenRotation::setPrimaryDisplayForTesting(&display);
    }
    ~PrimaryDisplayScope() { ScreenRotation::setPrimaryDisplayForTesting(nullptr); }
    PrimaryDisplayScope(const PrimaryDisplayScope &) = delete;
    PrimaryDisplayScope &operator=(const PrimaryDisplayScope &) = delete;
};

} // namespace velmora::test
