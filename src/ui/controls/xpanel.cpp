/*
 * Paints a read-out cell in three layers: the background fill, the chosen border sides, then the
 * caption. In the caption, each backslash-n becomes a line break, and the text is word-wrapped
 * inside the side margins and placed vertically by VLayout. Each setter stores its value and
 * schedules a repaint, and the text rectangle is measured again on every paint. A release that
 * isTap accepts for the widget's rectangle emits clicked.
 */
#include "ui/controls/xpanel.h"

#include "ui/controls/controltypes.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmora {

// Border and background start from the palette's WindowText and Button colours; the font colour
// stays unset and follows WindowText until setFontColor is called.
TxPanel::TxPanel(QWidget *parent)
    : QWidget(parent), m_borderColor(palette().color(QPalette::WindowText)),
      m_color(palette().color(QPalette::Button))
{}

void TxPanel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TxPanel::setHLayout(TAlignment layout)
{
    m_hLayout = layout;
    update();
}

void TxPanel::setVLayout(TxVAlignment layout)
{
    m_vLayout = layout;
    update();
}

void TxPanel::setMargin(int margin)
{
    m_margin = margin;
    update();
}

void TxPanel::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void TxPanel::setBorderPattern(TxBorderPattern pattern)
{
    m_borderPattern = pattern;
    update();
}

void TxPanel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor TxPanel::fontColor() const
{
    return m_fontColor.value_or(palette().color(QPalette::WindowText));
}

void TxPanel::setFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

QString TxPanel::displayText() const
{
    QString text = m_caption;
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

int TxPanel::textFlags() const
{
    return Qt::TextWordWrap | static_cast<int>(horizontalAlignment(m_hLayout)) | Qt::AlignTop;
}

QRect TxPanel::textRect() const
{
    // Margin narrows only the sides here; the top or bottom margin applies only through cxbvTop or
    // cxbvBottom below, and centring ignores it. For example, with height 40 and measured 16,
    // centring puts the top at (40-16)/2 = 12.
    QRect r = rect().adjusted(m_margin, 0, -m_margin, 0);
    const int measured = fontMetrics().boundingRect(r, textFlags(), displayText()).height();
    switch (m_vLayout) {
    case cxbvTop:
        r.moveTop(r.top() + m_margin);
        break;
    case cxbvCenter:
        r.moveTop((height() - measured) / 2);
        break;
    case cxbvBottom:
        r.moveTop(height() - measured - m_margin);
        break;
    }
    // The rectangle takes the measured height, so a centred caption taller than the widget gets a
    // negative top and overflows evenly on both edges.
    r.setHeight(measured);
    return r;
}

void TxPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    paintBorderSides(painter, rect(), m_borderColor, m_borderPattern);
    painter.setPen(fontColor());
    painter.setFont(font());
    painter.drawText(textRect(), textFlags(), displayText());
}

void TxPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (isTap(*event, rect()))
        Q_EMIT clicked();
}

} // namespace velmora
