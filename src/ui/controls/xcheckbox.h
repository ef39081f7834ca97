#pragma once

#include "ui/controls/controltypes.h"

#include <QPixmap>
#include <QWidget>

namespace velmora {

// A finger-sized check box: a picture of at least 28 x 28 pixels filling the control, centred.
// A tap on the picture toggles the state and then sends clicked(); Space toggles it without
// clicked(); setChecked() stores the state from code and sends nothing.
class TxCheckBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int tag MEMBER m_tag) // the TagID of the cell it shows

public:
    static constexpr int MinimumSide = 28;

    explicit TxCheckBox(QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    TxCheckBoxColor checkColor() const { return m_checkColor; }
    void setCheckColor(TxCheckBoxColor color);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The picture the control shows now.
    QPixmap picture() const;

Q_SIGNALS:
    void clicked();
    void entered();
    void exited();
    void resized();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void LoadImage();
    void ImageClick();

    QPixmap m_picture; // shared with every box of the same state and colour
    // Kept here rather than in a palette of its own, which would cost every box a palette
    // resolution and propagation.
    QColor m_color;
    bool m_checked = false;
    TxCheckBoxColor m_checkColor = cxbcBlue;
    int m_tag = -1;
};

} // namespace velmora
