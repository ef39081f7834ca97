#include "ui/screens/waitcursor.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace velmora {
namespace {

constexpr int kLongestFlushMs = 200;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

void WaitCursor::busyBegin()
{
    if (m_depth++ == 0)
        qApp->installEventFilter(this);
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
    if (m_depth == 1) {
        // Taps and keys made during the wait are still queued: the wait's event loop leaves user
        // input for later, and a blocking query reads none. Take them now, while the filter
        // still drops them, so that none is played after the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kLongestFlushMs);
    }
    if (--m_depth == 0)
        qApp->removeEventFilter(this);
}

bool WaitCursor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->isWidgetType() && isUserInput(event->type()))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
