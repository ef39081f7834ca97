#include "ui/controls/bitbtnex.h"

#include "ui/controls/controltypes.h"

#include <QKeyEvent>
#include <QPainter>

namespace velmora {

TBitBtnEx::TBitBtnEx(QWidget *parent)
    : QAbstractButton(parent), m_color(palette().color(QPalette::Button))
{
    setFocusPolicy(Qt::StrongFocus);
}

void TBitBtnEx::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TBitBtnEx::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    update();
}

void TBitBtnEx::setGlyphLayout(TButtonLayout layout)
{
    m_layout = layout;
    update();
}

void TBitBtnEx::setMargin(int margin)
{
    m_margin = margin;
    update();
}

void TBitBtnEx::setSpacing(int spacing)
{
    m_spacing = spacing;
    update();
}

void TBitBtnEx::setDefault(bool isDefault)
{
    m_default = isDefault;
    update();
}

QColor TBitBtnEx::fontColor() const
{
    return palette().color(QPalette::ButtonText);
}

void TBitBtnEx::setFontColor(const QColor &color)
{
    setPaletteColor(*this, QPalette::ButtonText, color);
}

QSize TBitBtnEx::sizeHint() const
{
    const QSize caption = fontMetrics().size(Qt::TextSingleLine, text());
    const bool side = m_layout == blGlyphLeft || m_layout == blGlyphRight;
    const int gap = m_glyph.isNull() || text().isEmpty() ? 0 : m_spacing;
    QSize content = side ? QSize(m_glyph.width() + gap + caption.width(),
                                 std::max(m_glyph.height(), caption.height()))
                         : QSize(std::max(m_glyph.width(), caption.width()),
                                 m_glyph.height() + gap + caption.height());
    return content + QSize(12, 10);
}

// Frame and face; returns the rectangle left for glyph and caption.
QRect TBitBtnEx::paintFace(QPainter &painter) const
{
    QRect r = rect();
    if (hasFocus() || m_default) {
        painter.setPen(palette().color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (isDown()) {
        painter.setPen(m_color.darker(170));
        painter.setBrush(m_color);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        return r.adjusted(1, 1, -1, -1);
    }
    // A two-pixel raised frame shaded from the face colour, then the face.
    const QColor outerLight = m_color.lighter(135);
    const QColor innerLight = m_color.lighter(112);
    const QColor outerDark = m_color.darker(260);
    const QColor innerDark = m_color.darker(150);
    for (const auto &[light, dark] : {std::pair{outerLight, outerDark}, {innerLight, innerDark}}) {
        painter.setPen(light);
        painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
        painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
        painter.setPen(dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
    painter.fillRect(r, m_color);
    return r;
}

// Glyph and caption, together centred (or the glyph at Margin from its edge), shifted by one
// pixel while pressed. A disabled button shows its glyph faded on the face colour.
void TBitBtnEx::paintContent(QPainter &painter, const QRect &face) const
{
    const QString caption = text();
    const QSize textSize =
        caption.isEmpty() ? QSize() : fontMetrics().size(Qt::TextSingleLine, caption);
    const QSize glyphSize = m_glyph.isNull() ? QSize() : m_glyph.deviceIndependentSize().toSize();
    const int gap = glyphSize.isEmpty() || textSize.isEmpty() ? 0 : m_spacing;
    const bool side = m_layout == blGlyphLeft || m_layout == blGlyphRight;
    const QSize block = side ? QSize(glyphSize.width() + gap + textSize.width(),
                                     std::max(glyphSize.height(), textSize.height()))
                             : QSize(std::max(glyphSize.width(), textSize.width()),
                                     glyphSize.height() + gap + textSize.height());
    QRect area(QPoint(0, 0), block);
    area.moveCenter(face.center());
    if (m_margin >= 0 && m_layout == blGlyphLeft)
        area.moveLeft(face.left() + m_margin);
    if (isDown())
        area.translate(1, 1);

    QRect glyphRect(QPoint(0, 0), glyphSize);
    QRect textRect(QPoint(0, 0), textSize);
    switch (m_layout) {
    case blGlyphLeft:
        glyphRect.moveTopLeft({area.left(), area.center().y() - glyphSize.height() / 2});
        textRect.moveTopLeft(
            {area.left() + glyphSize.width() + gap, area.center().y() - textSize.height() / 2});
        break;
    case blGlyphRight:
        textRect.moveTopLeft({area.left(), area.center().y() - textSize.height() / 2});
        glyphRect.moveTopLeft(
            {area.left() + textSize.width() + gap, area.center().y() - glyphSize.height() / 2});
        break;
    case blGlyphTop:
        glyphRect.moveTopLeft({area.center().x() - glyphSize.width() / 2, area.top()});
        textRect.moveTopLeft(
            {area.center().x() - textSize.width() / 2, area.top() + glyphSize.height() + gap});
        break;
    case blGlyphBottom:
        textRect.moveTopLeft({area.center().x() - textSize.width() / 2, area.top()});
        glyphRect.moveTopLeft(
            {area.center().x() - glyphSize.width() / 2, area.top() + textSize.height() + gap});
        break;
    }
    painter.save();
    painter.setClipRect(face);
    if (!m_glyph.isNull()) {
        painter.setOpacity(isEnabled() ? 1.0 : 0.4);
        painter.drawPixmap(glyphRect, m_glyph);
        painter.setOpacity(1.0);
    }
    if (!caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(isEnabled() ? fontColor()
                                   : palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, caption);
    }
    painter.restore();
}

// The focus rectangle four pixels inside the button, dotted in the colour that stands out
// against the face.
void TBitBtnEx::paintFocus(QPainter &painter) const
{
    if (!hasFocus())
        return;
    const QColor ink = m_color.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    painter.setPen(QPen(ink, 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(4, 4, -5, -5));
}

void TBitBtnEx::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect face = paintFace(painter);
    paintContent(painter, face);
    paintFocus(painter);
}

void TBitBtnEx::keyPressEvent(QKeyEvent *event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && event->modifiers() == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace velmora
