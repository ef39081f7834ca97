/*
 * Shows a full-window "Now Loading..." label on black with a thin progress strip centred below it.
 * The strip holds a reference to the form's m_fraction, so showProgress only stores a clamped
 * fraction and repaints, and the strip reads the value when it paints. Painting is forced to
 * happen at once because the build being reported keeps the event loop busy.
 */
#include "ui/screens/loadingscreen.h"

#include "ui/controls/fontfaces.h"
#include "ui/screens/wantedsizekeeper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace velmora {
namespace {

constexpr int kStripHeight = 6;
constexpr int kStripWidth = 480;
constexpr int kStripBelowCentre = 40;
constexpr int kLongestWaitForWindowMs = 500;

// A thin bar under "Now Loading...", filled from the left in the text's colour.
class ProgressStrip : public QWidget
{
public:
    ProgressStrip(QWidget *parent, const double &fraction) : QWidget(parent), m_fraction(fraction)
    {
        // Opaque painting skips Qt's background erase, which is why paintEvent fills the whole
        // rect first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        // Truncates toward zero: a 480-pixel strip at 0.25 fills 120 pixels.
        const int filled = int(width() * m_fraction);
        painter.fillRect(QRect(0, 0, filled, height()), palette().color(QPalette::WindowText));
        painter.setPen(palette().color(QPalette::WindowText));
        // Shrunk by one pixel so the right and bottom edges of the outline fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const double &m_fraction;
};

} // namespace

Tvelmora04Frm::Tvelmora04Frm(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(QStringLiteral("Now Loading..."), this)),
      m_sizeKeeper(new WantedSizeKeeper(this)), m_progress(new ProgressStrip(this, m_fraction))
{
    setObjectName(QStringLiteral("velmora04Frm"));
    setWindowTitle(QStringLiteral("VELMORA"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 0)); // the desktop's background
    p.setColor(QPalette::WindowText, QColor(102, 204, 255));
    setPalette(p);
    m_label->setFont(pixelFont(QStringLiteral("Tahoma"), 27));
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    resize(1274, 739);
}

void Tvelmora04Frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system; only the program's own show records the
    // wanted size.
    if (!event->spontaneous())
        m_sizeKeeper->recordDisplay(WantedWidth, WantedHeight);
}

} // namespace velmora

namespace velmora {

void Tvelmora04Frm::showNow()
{
    show();
    raise();
    // The window system must have put the window up before a paint can reach it.
    QElapsedTimer wait;
    wait.start();
    // Waits at most 500 ms, handling non-input events in slices of up to 20 ms so taps are not
    // delivered meanwhile; with no native window yet the loop is skipped.
    while (windowHandle() && !windowHandle()->isExposed() &&
           wait.elapsed() < kLongestWaitForWindowMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
}

void Tvelmora04Frm::showProgress(int done, int total)
{
    // Totals under 500, zero included, hide the strip, so the division below never runs with a
    // zero total.
    if (total < LargeScreenCells) {
        m_progress->hide();
        return;
    }
    // Clamped so done beyond total or below zero still gives 0 to 1; 250 of 1000 gives 0.25.
    m_fraction = std::clamp(double(done) / total, 0.0, 1.0);
    m_progress->show();
    if (isVisible())
        m_progress->repaint();
}

double Tvelmora04Frm::progress() const
{
    return m_progress->isHidden() ? -1 : m_fraction;
}

void Tvelmora04Frm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At the constructor's 1274 x 739 the strip is 480 wide at x 397, y 409; narrower windows keep
    // a 20-pixel margin on each side.
    const int width = std::min(kStripWidth, this->width() - 40);
    m_progress->setGeometry((this->width() - width) / 2, height() / 2 + kStripBelowCentre, width,
                            kStripHeight);
}

} // namespace velmora
