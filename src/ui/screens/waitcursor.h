#pragma once

#include "core/common/busyindicator.h"

#include <QObject>

namespace velmora {

// The busy indicator of the screens: the wait cursor over every window of the program. Before a
// wait begins, the windows are drawn, so that what the worker just did (a list emptied, a button
// let go) shows while the terminal waits. While it waits, taps and keys are dropped: the screen
// goes on painting, but nothing the worker does can start another command line before the
// answer is in.
class WaitCursor : public QObject, public BusyIndicator
{
public:
    void busyBegin() override;
    void busyEnd() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_depth = 0;
};

} // namespace velmora
