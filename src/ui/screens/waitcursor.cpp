#include "ui/screens/waitcursor.h"

#include <QApplication>
#include <QWidget>

namespace velmora {

void WaitCursor::busyBegin()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The event loop stands still until the wait ends: draw what is pending now.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible())
            window->repaint();
    }
}

void WaitCursor::busyEnd()
{
    QApplication::restoreOverrideCursor();
}

} // namespace velmora
