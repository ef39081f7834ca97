/*
 * Paints the drop button: Midlight while pressed, Button otherwise, with the shared glyph near the
 * centre, nudged a pixel down and right while pressed.
 */
#include "ui/controls/listdropbutton.h"

#include "ui/controls/controlpictures.h"

#include <QPainter>

namespace velmora {

ListDropButton::ListDropButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void ListDropButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(isDown() ? QPalette::Midlight : QPalette::Button));
    const QPixmap glyph = listButtonGlyph(isEnabled());
    // On a 20-pixel button, center() is 9, so a 14-pixel glyph starts at 3.
    QPoint at = rect().center() - QPoint(glyph.width() / 2 - 1, glyph.height() / 2 - 1);
    if (isDown())
        at += QPoint(1, 1);
    painter.drawPixmap(at, glyph);
}

} // namespace velmora
