/*
 * Watches the primary screen's geometry, and moves that watch when the primary screen changes.
 * Every notice compares the display size with the size last recorded; only a new size resizes the
 * window back to FOWidth x FOHeight.
 */
#include "ui/screens/wantedsizekeeper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmora {

WantedSizeKeeper::WantedSizeKeeper(QWidget *window) : QObject(window), m_window(window)
{
    watchScreen(QGuiApplication::primaryScreen());
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen *screen) {
        watchScreen(screen);
        onDisplayNotice();
    });
}

void WantedSizeKeeper::watchScreen(QScreen *screen)
{
    // Drops every connection from the old screen so that it no longer sends notices. If the screen
    // was destroyed, the QPointer is null and this step is skipped.
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = screen;
    if (screen != nullptr)
        connect(screen, &QScreen::geometryChanged, this, &WantedSizeKeeper::onDisplayNotice);
}

QSize WantedSizeKeeper::displaySize() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize();
}

void WantedSizeKeeper::recordDisplay(int wantedWidth, int wantedHeight)
{
    noteDisplay();
    FOWidth = wantedWidth;
    FOHeight = wantedHeight;
}

void WantedSizeKeeper::applyWantedSize()
{
    if (!m_window)
        return;
    // The frame is outer size minus inner size, for example 1280x768 minus 1274x739 gives 6x29.
    // The inner size is then the wanted size minus that frame; with no frame the difference is
    // 0x0.
    const QSize frame = m_window->frameGeometry().size() - m_window->geometry().size();
    m_window->resize(QSize(FOWidth, FOHeight) - frame);
}

bool WantedSizeKeeper::displayChanged(const QSize &displaySize)
{
    if (displaySize == m_displaySeen)
        return false;
    m_displaySeen = displaySize;
    applyWantedSize();
    return true;
}

void WantedSizeKeeper::onDisplayNotice()
{
    displayChanged(displaySize());
}

} // namespace velmora
