/*
 * Paints the title screen's pictures in code: a full background, a logo tile and menu buttons.
 * Each function makes a fresh pixmap and paints on it with its own QPainter. menuButton places one
 * of four line icons, drawn by the helpers in a local box shifted to the button's left, before a
 * divider and two lines of text.
 */
#include "ui/screens/titlepictures.h"

#include "ui/controls/fontfaces.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace velmora::TitlePictures {
namespace {

const QString LabelFace = QStringLiteral("Tahoma");

// A new QPixmap's contents are undefined, so it is cleared to transparent before anything is drawn
// on it.
QPixmap transparentPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawSelectIcon(QPainter &p)
{
    // Three stacked sheets with lines of text on the front one.
    p.setBrush(Qt::NoBrush);
    // The front sheet; the two lines above and to its right outline the sheets behind it.
    p.drawRoundedRect(QRectF(14, 10, 26, 34), 3, 3);
    p.drawLine(QPointF(18, 6), QPointF(44, 6));
    p.drawLine(QPointF(44, 6), QPointF(44, 40));
    for (int y = 19; y <= 35; y += 8)
        p.drawLine(QPointF(19, y), QPointF(35, y));
}

void drawSettingsIcon(QPainter &p)
{
    // A memory card with its cut corner and contacts.
    QPainterPath card;
    card.moveTo(14, 6);
    card.lineTo(36, 6);
    card.lineTo(44, 14);
    card.lineTo(44, 44);
    card.lineTo(14, 44);
    card.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.drawPath(card);
    for (int x = 20; x <= 38; x += 6)
        p.drawLine(QPointF(x, 10), QPointF(x, 17));
    p.drawRoundedRect(QRectF(20, 26, 18, 11), 2, 2);
}

void drawMaintenanceIcon(QPainter &p)
{
    // A spanner lying diagonally: an open jaw at the upper right, the handle down to the left.
    p.save();
    // Turns about the icon's centre so the spanner's own axis can be drawn horizontally.
    p.translate(29, 25);
    p.rotate(-45);
    QPainterPath spanner;
    spanner.addRoundedRect(QRectF(-21, -4, 30, 8), 4, 4);
    spanner.addEllipse(QPointF(12, 0), 11, 11);
    QPainterPath jaw;
    // Cutting this bar out of the head, from the head's centre at x 12 to past its edge at 23,
    // opens the jaw; simplified merges handle and head first.
    jaw.addRect(QRectF(12, -4.5, 14, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(spanner.simplified().subtracted(jaw));
    p.restore();
}

void drawQuitIcon(QPainter &p)
{
    // The power symbol: an open ring and a bar through its gap.
    p.drawArc(QRectF(11, 8, 36, 36), 120 * 16, 300 * 16);
    p.drawLine(QPointF(29, 4), QPointF(29, 24));
}

void drawIcon(QPainter &p, MenuIcon icon)
{
    // Saved and restored so the transform and pen do not carry over to the button's divider and
    // text.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(6, 15);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (icon) {
    case MenuIcon::SelectScreen:
        drawSelectIcon(p);
        break;
    case MenuIcon::Settings:
        drawSettingsIcon(p);
        break;
    case MenuIcon::Maintenance:
        drawMaintenanceIcon(p);
        break;
    case MenuIcon::Quit:
        drawQuitIcon(p);
        break;
    }
    p.restore();
}

} // namespace

QPixmap background()
{
    // Left unfilled, since the gradient below covers every pixel.
    QPixmap pixmap(1280, 800);
    QPainter p(&pixmap);
    QLinearGradient shade(0, 0, 0, 800);
    shade.setColorAt(0.0, QColor(78, 80, 84));
    shade.setColorAt(0.55, QColor(52, 54, 57));
    shade.setColorAt(1.0, QColor(30, 31, 33));
    p.fillRect(pixmap.rect(), shade);

    // A soft light from the upper left.
    QRadialGradient glow(QPointF(260, 120), 720);
    glow.setColorAt(0.0, QColor(255, 255, 255, 34));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(pixmap.rect(), glow);

    // Fine diagonal hatching, barely visible.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 9), 1));
    // Starting 800 pixels left of the pixmap lets lines that rise 800 to the right also cover its
    // left part; one line every 14 pixels.
    for (int x = -800; x < 1280; x += 14)
        p.drawLine(x, 800, x + 800, 0);

    // An accent rule under the titles and a darker band behind the menu.
    p.fillRect(QRect(106, 150, 560, 3), QColor(102, 204, 255));
    // The band spans y 548 to 695, edged by a faint light line on top and a dark line along its
    // bottom row.
    p.fillRect(QRect(0, 548, 1280, 148), QColor(0, 0, 0, 70));
    p.fillRect(QRect(0, 548, 1280, 1), QColor(255, 255, 255, 28));
    p.fillRect(QRect(0, 695, 1280, 1), QColor(0, 0, 0, 90));
    return pixmap;
}

QPixmap logo()
{
    QPixmap pixmap = transparentPixmap(200, 195);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, 195);
    tile.setColorAt(0.0, QColor(64, 180, 235));
    tile.setColorAt(1.0, QColor(22, 92, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(6, 4, 188, 187), 34, 34);

    // The clipboard.
    p.setBrush(QColor(255, 255, 255, 245));
    p.drawRoundedRect(QRectF(52, 38, 96, 122), 10, 10);
    p.setBrush(QColor(40, 44, 52));
    p.drawRoundedRect(QRectF(78, 28, 44, 20), 6, 6);

    // Three rows: a tick and a line each.
    const QColor ink(22, 92, 160);
    for (int row = 0; row < 3; ++row) {
        // Rows at y 72, 100 and 128; their lines end at x 134, 124 and 114.
        const qreal y = 72 + row * 28;
        p.setPen(QPen(QColor(0, 160, 90), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tick[] = {{64, y}, {70, y + 6}, {80, y - 6}};
        p.drawPolyline(tick, 3);
        p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(90, y), QPointF(134 - row * 10, y));
    }
    return pixmap;
}

QPixmap menuButton(MenuIcon icon, const QString &japanese, const QString &english)
{
    QPixmap pixmap = transparentPixmap(260, 80);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawIcon(p, icon);

    p.setPen(QColor(255, 255, 255, 60));
    // At x 70.5 a one-pixel line falls on a single pixel column rather than blurring across two.
    p.drawLine(QPointF(70.5, 16), QPointF(70.5, 64));

    p.setPen(Qt::white);
    p.setFont(pixelFont(QStringLiteral("ＭＳ ゴシック"), 26, true));
    p.drawText(QRect(84, 10, 170, 36), Qt::AlignLeft | Qt::AlignVCenter, japanese);
    p.setPen(QColor(205, 212, 220));
    p.setFont(pixelFont(LabelFace, 15));
    p.drawText(QRect(85, 46, 170, 22), Qt::AlignLeft | Qt::AlignVCenter, english);
    return pixmap;
}

} // namespace velmora::TitlePictures
