/*
 * Draws the check-box and drop-button pictures and maps each check colour to its ink. Each picture
 * variant is drawn once and then kept in the process-wide pixmap cache under a key built from its
 * flags. Later requests return the cached pixmap, so every control showing that variant shares one
 * picture.
 */
#include "ui/controls/controlpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace velmora {

// cxbcBlue, and any number outside the enum, reach the blue returned after the switch.
QColor checkBoxInk(TxCheckBoxColor color)
{
    switch (color) {
    case cxbcGreen:
        return QColor(0, 150, 60);
    case cxbcRed:
        return QColor(215, 30, 40);
    case cxbcBlack:
        return QColor(20, 20, 20);
    case cxbcBlue:
        break;
    }
    return QColor(0, 90, 210);
}

namespace {

// Every control of a screen shows one of a few pictures: each is drawn once and shared (the
// pixmap's data is shared, not copied).
template <typename Draw> QPixmap sharedPicture(const QString &key, Draw &&draw)
{
    QPixmap picture;
    // The cache may evict a picture when it runs out of room; the next request then draws it
    // again.
    if (!QPixmapCache::find(key, &picture)) {
        picture = draw();
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

QPixmap drawCheckBoxPicture(bool checked, TxCheckBoxColor color)
{
    QPixmap picture(28, 28);
    // Transparent, so only the strokes cover the control's face.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = checkBoxInk(color);

    // The outline runs clockwise from the top edge round to the right edge, leaving the upper
    // right corner open.
    QPainterPath outline;
    // Starts on the top edge at x 16 and ends on the right edge at y 13, so the gap runs from (16,
    // 4) to (24, 13).
    outline.moveTo(16, 4);
    outline.lineTo(8, 4);
    outline.quadTo(4, 4, 4, 8);
    outline.lineTo(4, 20);
    outline.quadTo(4, 24, 8, 24);
    outline.lineTo(20, 24);
    outline.quadTo(24, 24, 24, 20);
    outline.lineTo(24, 13);
    p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    if (checked) {
        QPainterPath mark;
        mark.moveTo(8.5, 13.5);
        mark.lineTo(13, 19);
        // The long stroke ends at (25, 3.5), beyond the corner at (24, 4), so it leaves the box
        // through the gap.
        mark.lineTo(25, 3.5);
        p.setPen(QPen(ink, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(mark);
    }
    return picture;
}

QPixmap drawListButtonGlyph(bool enabled)
{
    QPixmap glyph(14, 14);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    // The disabled glyph is the same drawing at 35 % opacity.
    p.setOpacity(enabled ? 1.0 : 0.35);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    p.setBrush(Qt::white);
    const QPointF triangle[] = {{3.5, 5.0}, {10.5, 5.0}, {7.0, 10.0}};
    p.drawPolygon(triangle, 3);
    return glyph;
}

} // namespace

QPixmap checkBoxPicture(bool checked, TxCheckBoxColor color)
{
    // One key per pair of state and colour: checked blue is "velmora-check-1-0". The enum's values
    // give eight entries in all.
    return sharedPicture(QStringLiteral("velmora-check-%1-%2").arg(int(checked)).arg(int(color)),
                         [=] { return drawCheckBoxPicture(checked, color); });
}

QPixmap listButtonGlyph(bool enabled)
{
    return sharedPicture(QStringLiteral("velmora-listbutton-%1").arg(int(enabled)),
                         [=] { return drawListButtonGlyph(enabled); });
}

} // namespace velmora
