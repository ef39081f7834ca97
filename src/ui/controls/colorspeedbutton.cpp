/*
 * Paints a flat speed button in three layers: the base frame, a face filled with Color, and then
 * Bitmap, if set, stretched over the face and combined with Color by a bitwise AND raster
 * operation. The caption is drawn last, centred on one line. Setters store the value and repaint.
 * The font colour falls back to the palette whenever the button has none of its own.
 */
#include "ui/controls/colorspeedbutton.h"

#include "ui/controls/controltypes.h"

#include <QPainter>

namespace velmora {

// The colour starts as the palette's button colour, so a button given no colour looks like a plain
// one.
TColorSpeedButton::TColorSpeedButton(QWidget *parent)
    : QAbstractButton(parent), m_color(palette().color(QPalette::Button))
{
    setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus from the cell
}

void TColorSpeedButton::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TColorSpeedButton::setBitmap(const QPixmap &bitmap)
{
    // A deep copy, so painting later on the caller's pixmap leaves this face unchanged.
    m_bitmap = bitmap.copy();
    update();
}

QColor TColorSpeedButton::fontColor() const
{
    // Read from the palette on each call, so a palette change still shows on a button without a
    // colour of its own.
    return m_fontColor.value_or(palette().color(QPalette::ButtonText));
}

void TColorSpeedButton::setFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

QSize TColorSpeedButton::sizeHint() const
{
    // An empty caption is measured as one digit, so a button without a caption still gets a line's
    // height and a character's width.
    const QString caption = text().isEmpty() ? QStringLiteral("0") : text();
    return fontMetrics().size(Qt::TextSingleLine, caption) + QSize(12, 8);
}

// The base button's own 1-pixel frame: light above and left, dark below and right; the other
// way round while the button is down.
void TColorSpeedButton::paintFrame(QPainter &painter) const
{
    // A checked button is drawn sunken like one held down.
    const bool sunken = isDown() || isChecked();
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QRect r = rect();
    // The whole rectangle is filled first; the face later covers all but the outer pixel ring.
    painter.fillRect(r, palette().color(QPalette::Button));
    painter.setPen(sunken ? dark : light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(sunken ? light : dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void TColorSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter);
    // One pixel inside the frame: a 20 x 20 button has an 18 x 18 face at (1, 1).
    const QRect face = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(face, m_color);
    if (!m_bitmap.isNull()) {
        // Each face pixel becomes bitmap AND colour.
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawPixmap(face, m_bitmap);
        // Restored so the caption is drawn over the face normally.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // When disabled, a font colour set on the button still wins; otherwise the palette's disabled
    // text colour is used.
    painter.setPen(isEnabled() ? fontColor()
                               : m_fontColor.value_or(
                                     palette().color(QPalette::Disabled, QPalette::ButtonText)));
    painter.setFont(font());
    painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace velmora
