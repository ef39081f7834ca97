/*
 * Holds helpers shared by the cell controls: mapping the alignment enum to Qt flags, deciding
 * whether a release ends a tap, setting a single palette colour, and drawing the border sides one
 * pixel wide.
 */
#include "ui/controls/controltypes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace velmora {

Qt::Alignment horizontalAlignment(TAlignment layout)
{
    // taLeftJustify, and any number outside the enum, fall back to left.
    switch (layout) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    case taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

bool isTap(const QMouseEvent &release, const QRect &controlRect)
{
    // The release position is in widget coordinates, so controlRect must be in them too, such as
    // rect().
    return release.button() == Qt::LeftButton && controlRect.contains(release.position().toPoint());
}

void setPaletteColor(QWidget &widget, QPalette::ColorRole role, const QColor &color)
{
    // The palette is copied, changed and set back, because a widget's palette cannot be edited in
    // place.
    QPalette p = widget.palette();
    p.setColor(role, color);
    widget.setPalette(p);
    widget.update();
}

namespace {

// A line from a to b without its end point.
void drawOpenLine(QPainter &painter, QPoint a, QPoint b)
{
    if (a == b)
        return;
    // Step is the sign of each delta: a (0, 0) to b (9, 0) gives step (1, 0), so the line stops at
    // (8, 0).
    const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
    painter.drawLine(a, b - step);
}

} // namespace

void paintBorderSides(QPainter &painter, const QRect &r, const QColor &color,
                      TxBorderPattern pattern)
{
    if ((pattern & AllBorderSides) == 0 || r.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A cosmetic pen of width 0 stays one pixel wide under any transform.
    painter.setPen(QPen(color, 0, Qt::SolidLine));
    const int left = r.left();
    const int top = r.top();
    const int right = r.left() + r.width() - 1;
    const int bottom = r.top() + r.height() - 1;
    // Each side starts at the pixel the previous side left out, so with all four sides every
    // corner pixel is drawn once.
    if (pattern & cxbpTop)
        drawOpenLine(painter, {left, top}, {right, top});
    if (pattern & cxbpRight)
        drawOpenLine(painter, {right, top}, {right, bottom});
    if (pattern & cxbpBottom)
        drawOpenLine(painter, {right, bottom}, {left, bottom});
    if (pattern & cxbpLeft)
        drawOpenLine(painter, {left, bottom}, {left, top});
    painter.restore();
}

} // namespace velmora
