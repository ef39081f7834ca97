#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace velmora {

// The note window's drawing box: paints the 640 x 480 page at its top left and draws on it in
// red, 3 pixels wide, wherever the finger or the mouse moves with the button held. Every stroke
// goes from the last position seen, (-1, -1) before any, to the new one; a finger that touches
// down is seen there first, as the mouse pointer is before its button goes down.
class NotePage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PageWidth = 640;
    static constexpr int PageHeight = 480;

    explicit NotePage(QWidget *parent = nullptr);

    const QImage &page() const { return m_page; }
    // The page becomes `picture` stretched over it, or white for a null picture.
    void setPicture(const QImage &picture);
    // The last position seen (preX, preY).
    QPoint previous() const { return m_previous; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // A pointer move: a line from the last position when the button is held; the position is
    // remembered in every case.
    void pointerMoved(QPoint to, bool buttonHeld);
    bool touched(QEvent *event);

    QImage m_page;
    QPoint m_previous{-1, -1};
};

} // namespace velmora
