/*
 * Shows a live camera picture and saves the tapped one as a JPEG. A timer polls the CameraReader
 * every PreviewMilliseconds; a new frame replaces m_frame and asks for a repaint, and paintEvent
 * stretches it over the window. A left click goes to tap, which saves m_frame and accepts, or
 * keeps the error text and rejects.
 */
#include "ui/media/camerawindow.h"

#include "core/common/error.h"
#include "ui/media/camerareader.h"
#include "ui/media/desktopcentre.h"
#include "ui/media/picturefile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace velmora {

TCameraCaptureFrm::TCameraCaptureFrm(const QString &camera, const QString &fileName,
                                     QWidget *parent)
    : QDialog(parent), m_fileName(fileName), m_timer(new QTimer(this)),
      m_capture(std::make_unique<CameraReader>(camera))
{
    setWindowTitle(QStringLiteral("CameraCaptureFrm"));
    setFixedSize(1264, 729);
    // paintEvent covers every pixel in both branches, so Qt need not erase the window first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer->setInterval(PreviewMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &TCameraCaptureFrm::timerTick);
    m_timer->start();
}

TCameraCaptureFrm::~TCameraCaptureFrm() = default;

void TCameraCaptureFrm::timerTick()
{
    QImage next = m_capture->takeFrame();
    // Null when no frame has come since the last tick, so the previous picture stays on screen.
    if (next.isNull())
        return;
    m_frame = std::move(next);
    update();
}

void TCameraCaptureFrm::tap()
{
    if (m_frame.isNull())
        return;
    try {
        saveJpeg(m_frame, m_fileName);
        accept();
    } catch (const Error &error) {
        m_saveError = error.message();
        reject();
    }
}

void TCameraCaptureFrm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_frame.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawImage(rect(), m_frame);
}

void TCameraCaptureFrm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        tap();
}

void TCameraCaptureFrm::showEvent(QShowEvent *event)
{
    centreOnDesktop(*this);
    QDialog::showEvent(event);
}

} // namespace velmora
