#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QScreen;
class QWidget;

namespace velmora {

// Keeps a full-screen window at the size it wants when the display changes size (after turning,
// for instance). It remembers the display size last seen and the window size wanted (FOWidth x
// FOHeight, frame included); a display notice that brings a new size stores it and sets the window
// back to the wanted size, a notice without a new size changes nothing.
class WantedSizeKeeper : public QObject
{
    Q_OBJECT

public:
    explicit WantedSizeKeeper(QWidget *window);

    int FOWidth = 0;
    int FOHeight = 0;

    // Records the display size now and the size the window wants (the screen's FormShow step).
    void recordDisplay(int wantedWidth, int wantedHeight);
    // Records the display size now and keeps the wanted size.
    void noteDisplay() { m_displaySeen = displaySize(); }
    // The display size last recorded or noticed.
    QSize displaySeen() const { return m_displaySeen; }

    // Sets the window to the wanted size: frame included where the platform draws one.
    void applyWantedSize();

    // A display notice with the display's new size. Returns whether the window was resized.
    bool displayChanged(const QSize &displaySize);

    // The size of the display the window is on.
    QSize displaySize() const;

public Q_SLOTS:
    // A display notice: reads the display size and handles it.
    void onDisplayNotice();

private:
    void watchScreen(QScreen *screen);

    QPointer<QWidget> m_window;
    QPointer<QScreen> m_watched;
    QSize m_displaySeen{0, 0};
};

} // namespace velmora
