#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace velmora {

// A bitmap button (a glyph and a caption) whose face has a colour of its own. The face, the
// pressed face and the background behind the glyph's transparent parts all follow Color, in every
// state; the frame is shaded from Color so that the default colour looks like a plain button.
// Changing Color repaints at once.
class TBitBtnEx : public QAbstractButton
{
    Q_OBJECT

public:
    enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

    explicit TBitBtnEx(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    const QPixmap &glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);
    TButtonLayout glyphLayout() const { return m_layout; }
    void setGlyphLayout(TButtonLayout layout);
    // Distance of the glyph from the edge; -1 centres glyph and caption together.
    int margin() const { return m_margin; }
    void setMargin(int margin);
    // Space between glyph and caption.
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    bool isDefault() const { return m_default; }
    void setDefault(bool isDefault);

    QColor fontColor() const;
    void setFontColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect paintFace(QPainter &painter) const;
    void paintContent(QPainter &painter, const QRect &face) const;
    void paintFocus(QPainter &painter) const;

    QColor m_color;
    QPixmap m_glyph;
    TButtonLayout m_layout = blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
    bool m_default = false;
};

} // namespace velmora
