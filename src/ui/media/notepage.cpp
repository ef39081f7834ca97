/*
 * A drawing page held as a 640 x 480 image. Mouse presses, mouse moves and touches all end in
 * pointerMoved, which draws a red line from the last position when the button is held and always
 * remembers the new position; paintEvent copies the image to the widget.
 */
#include "ui/media/notepage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

namespace velmora {

NotePage::NotePage(QWidget *parent)
    : QWidget(parent), m_page(PageWidth, PageHeight, QImage::Format_RGB32)
{
    setFixedSize(PageWidth, PageHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true); // a move without the button still becomes the stroke's start
    m_page.fill(Qt::white);
}

void NotePage::setPicture(const QImage &picture)
{
    // White first, so any parts the picture leaves transparent show white on the alpha-free page.
    m_page.fill(Qt::white);
    if (!picture.isNull()) {
        QPainter painter(&m_page);
        painter.drawImage(m_page.rect(), picture);
    }
    update();
}

void NotePage::pointerMoved(QPoint to, bool buttonHeld)
{
    if (buttonHeld) {
        QPainter painter(&m_page);
        painter.setPen(QPen(Qt::red, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(m_previous, to);
        update();
    }
    m_previous = to;
}

void NotePage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_page);
}

void NotePage::mousePressEvent(QMouseEvent *event)
{
    // Mouse tracking has already moved the last position here, so the press alone draws a dot.
    if (event->button() == Qt::LeftButton)
        pointerMoved(event->position().toPoint(), true);
}

void NotePage::mouseMoveEvent(QMouseEvent *event)
{
    pointerMoved(event->position().toPoint(), event->buttons().testFlag(Qt::LeftButton));
}

bool NotePage::touched(QEvent *event)
{
    auto *touch = static_cast<QTouchEvent *>(event);
    if (touch->points().isEmpty())
        return true;
    const QEventPoint &finger = touch->points().constFirst();
    const QPoint at = finger.position().toPoint();
    // A new touch first moves the last position to the finger without drawing, so it never joins
    // the previous stroke's end.
    if (event->type() == QEvent::TouchBegin)
        pointerMoved(at, false);
    if (event->type() != QEvent::TouchCancel)
        pointerMoved(at, true);
    // Accepting the touch keeps its later events coming here instead of turning into mouse events.
    event->accept();
    return true;
}

bool NotePage::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touched(event);
    default:
        return QWidget::event(event);
    }
}

} // namespace velmora
