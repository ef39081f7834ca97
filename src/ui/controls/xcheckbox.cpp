/*
 * Implements a focusable check box that fills itself with its colour and draws the shared picture
 * for its state and check colour, centred. A tap toggles it and emits clicked; a bare Space
 * toggles it too. Each change of state or check colour fetches the picture again through
 * LoadImage, which also repaints. Focus changes emit entered and exited, and a resize emits
 * resized.
 */
#include "ui/controls/xcheckbox.h"

#include "ui/controls/controltypes.h"

#include "ui/controls/controlpictures.h"

#include <QKeyEvent>
#include <QPainter>

namespace velmora {

TxCheckBox::TxCheckBox(QWidget *parent)
    : QWidget(parent), m_color(palette().color(QPalette::Window))
{
    setMinimumSize(MinimumSide, MinimumSide);
    resize(MinimumSide, MinimumSide);
    setFocusPolicy(Qt::StrongFocus);
    // The paint event fills every pixel, so the background is not cleared first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    LoadImage();
}

void TxCheckBox::setChecked(bool checked)
{
    m_checked = checked;
    LoadImage();
}

void TxCheckBox::setCheckColor(TxCheckBoxColor color)
{
    m_checkColor = color;
    LoadImage();
}

void TxCheckBox::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QPixmap TxCheckBox::picture() const
{
    return m_picture;
}

void TxCheckBox::LoadImage()
{
    m_picture = checkBoxPicture(m_checked, m_checkColor);
    update();
}

void TxCheckBox::ImageClick()
{
    setChecked(!m_checked);
    Q_EMIT clicked();
}

void TxCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Base handling first, then the tap test against the whole widget.
    QWidget::mouseReleaseEvent(event);
    if (isTap(*event, rect()))
        ImageClick();
}

void TxCheckBox::keyPressEvent(QKeyEvent *event)
{
    // Only a Space with no modifier toggles the box; every other key goes to the base handling.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        setChecked(!m_checked);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TxCheckBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    Q_EMIT entered();
}

void TxCheckBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    Q_EMIT exited();
}

void TxCheckBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Q_EMIT resized();
    update();
}

void TxCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), color());
    // Centred; a box narrower than the picture shows its middle.
    const QPoint at((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
    painter.drawPixmap(at, m_picture);
}

} // namespace velmora
