#pragma once

#include "core/common/busyindicator.h"

namespace velmora {

// The busy indicator of the screens: the wait cursor over every window of the program. Before a
// wait begins, the windows are drawn, so that what the worker just did (a list emptied, a button
// let go) shows while the terminal waits.
class WaitCursor : public BusyIndicator
{
public:
    void busyBegin() override;
    void busyEnd() override;
};

} // namespace velmora
