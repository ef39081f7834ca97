#pragma once

#include "ui/controls/controltypes.h"

#include <QWidget>

#include <optional>

namespace velmora {

// A read-out cell: a filled background, the chosen border sides, and multi-line word-wrapped text
// placed by HLayout, VLayout and Margin. The two characters backslash and "n" in the caption
// break the line, which is how line breaks travel in cell texts.
class TxPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int tag MEMBER m_tag) // the TagID of the cell it shows

public:
    explicit TxPanel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    TAlignment hLayout() const { return m_hLayout; }
    void setHLayout(TAlignment layout);
    TxVAlignment vLayout() const { return m_vLayout; }
    void setVLayout(TxVAlignment layout);
    int margin() const { return m_margin; }
    void setMargin(int margin);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    TxBorderPattern borderPattern() const { return m_borderPattern; }
    void setBorderPattern(TxBorderPattern pattern);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor fontColor() const;
    void setFontColor(const QColor &color);

    // The caption as drawn: every backslash + "n" turned into a line break.
    QString displayText() const;
    // Where the text goes in the client area, after wrapping and placement.
    QRect textRect() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int textFlags() const;

    QString m_caption;
    TAlignment m_hLayout = taLeftJustify;
    TxVAlignment m_vLayout = cxbvCenter;
    int m_margin = 0;
    QColor m_borderColor;
    TxBorderPattern m_borderPattern = AllBorderSides;
    QColor m_color;
    // A colour set here is kept here rather than in a palette of the widget's own: thousands of
    // cells would each pay a palette resolution and propagation for it.
    std::optional<QColor> m_fontColor;
    int m_tag = -1;
};

} // namespace velmora
