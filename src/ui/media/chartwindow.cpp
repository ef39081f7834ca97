/*
 * Paints a chart laid out by layoutChart. Each paint asks for the geometry at the window's size
 * and physical resolution, with measureText sizing the texts, then maps the geometry's width and
 * height onto the whole window. paintChart draws the plot ground, then the strokes other than the
 * trend, the filled markers and the texts, and the trend strokes last.
 */
#include "ui/media/chartwindow.h"

#include "ui/controls/fontfaces.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <vector>

namespace velmora {
namespace {

const QColor kBackground(80, 80, 80);

QFont chartFont(int fontHeight)
{
    return pixelFont(QStringLiteral("ＭＳ ゴシック"), fontHeight);
}

QColor qColor(ChartColor c)
{
    return QColor(c.red, c.green, c.blue);
}

QPoint qPoint(ChartPoint p)
{
    return QPoint(p.x, p.y);
}

// Sizes in the painter's logical units: the font's pixel size is a character height in tenths
// of a millimetre, and the mapping scales both alike.
ChartSize measureText(const QString &text, int fontHeight)
{
    const QFontMetrics metrics(chartFont(fontHeight));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void paintStroke(QPainter &painter, const ChartStroke &stroke)
{
    painter.setPen(QPen(qColor(stroke.color), stroke.width));
    // A lone point is drawn as a dot in the stroke's pen rather than as a one-point polyline.
    if (stroke.points.size() == 1) {
        painter.drawPoint(qPoint(stroke.points.front()));
        return;
    }
    std::vector<QPoint> points;
    for (const ChartPoint &p : stroke.points)
        points.push_back(qPoint(p));
    painter.drawPolyline(points.data(), int(points.size()));
}

void paintText(QPainter &painter, const ChartText &text)
{
    const QFont font = chartFont(text.fontHeight);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The translation and rotation stay between save and restore, so the next text starts from
    // unmoved coordinates.
    painter.save();
    painter.translate(qPoint(text.at));
    if (text.upward)
        painter.rotate(-90);
    // drawText places the baseline at y, so moving down by the ascent makes `at` the top of the
    // text; turned by -90 degrees, the text runs upward from there.
    painter.drawText(QPoint(0, QFontMetrics(font).ascent()), text.text);
    painter.restore();
}

void paintChart(QPainter &painter, const ChartGeometry &chart)
{
    const ChartRect &r = chart.plot;
    painter.fillRect(QRect(r.left, r.top, r.width(), r.height()), qColor(chart.plotFill));
    for (const ChartStroke &stroke : chart.strokes) {
        if (stroke.part == ChartPart::Trend)
            continue;
        paintStroke(painter, stroke);
    }
    // With no pen, markers are filled circles without an outline, and their diameter is twice the
    // radius.
    painter.setPen(Qt::NoPen);
    for (const ChartMarker &marker : chart.markers) {
        painter.setBrush(qColor(marker.color));
        painter.drawEllipse(qPoint(marker.centre), marker.radius, marker.radius);
    }
    painter.setBrush(Qt::NoBrush);
    for (const ChartText &text : chart.texts)
        paintText(painter, text);
    // The trend line is drawn last, over everything else.
    for (const ChartStroke &stroke : chart.strokes) {
        if (stroke.part == ChartPart::Trend)
            paintStroke(painter, stroke);
    }
}

} // namespace

TDrawChart01Frm::TDrawChart01Frm(const ChartInput &chart, QWidget *parent)
    : QDialog(parent), m_chart(chart)
{
    setObjectName(QStringLiteral("DrawChart01Frm"));
    setWindowTitle(chart.title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);
    coverWorkArea();
}

void TDrawChart01Frm::coverWorkArea()
{
    // Without a screen, the geometry is left as it is.
    if (const QScreen *s = screen())
        setGeometry(s->availableGeometry());
}

ChartGeometry TDrawChart01Frm::geometryNow() const
{
    return layoutChart(m_chart, width(), height(), physicalDpiX(), physicalDpiY(), measureText);
}

void TDrawChart01Frm::paintEvent(QPaintEvent *)
{
    const ChartGeometry chart = geometryNow();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The chart's logical units map onto the widget's pixels: a chart 3000 units wide on a
    // 1500-pixel window is drawn at half scale.
    painter.setWindow(0, 0, chart.width, chart.height);
    painter.setViewport(0, 0, width(), height());
    paintChart(painter, chart);
}

void TDrawChart01Frm::keyPressEvent(QKeyEvent *event)
{
    // Keys do nothing: the worker closes the chart with the window's close button.
    event->accept();
}

} // namespace velmora
