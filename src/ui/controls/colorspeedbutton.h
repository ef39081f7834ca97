#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <optional>

namespace velmora {

// A flat-faced button for keypads and button cells: a 1-pixel raised (or, while down, sunken)
// frame, and inside it either a flat face of Color or Bitmap stretched over the face and
// AND-combined with Color; the caption is centred on one line in the button's font colour.
class TColorSpeedButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(int tag MEMBER m_tag) // the TagID of the cell it shows

public:
    explicit TColorSpeedButton(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    const QPixmap &bitmap() const { return m_bitmap; }
    void setBitmap(const QPixmap &bitmap);

    QColor fontColor() const;
    void setFontColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFrame(QPainter &painter) const;

    QPixmap m_bitmap;
    QColor m_color;
    // A colour set here is kept here rather than in a palette of the widget's own: thousands of
    // cells would each pay a palette resolution and propagation for it.
    std::optional<QColor> m_fontColor;
    int m_tag = -1;
};

} // namespace velmora
