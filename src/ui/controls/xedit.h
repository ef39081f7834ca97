#pragma once

#include "ui/controls/controltypes.h"

#include <QTextEdit>

namespace velmora {

// An edit cell: multi-line plain text that wraps at the right edge, placed inside the cell by
// HLayout, VLayout and Margin, with the chosen border sides drawn in BorderColor. The whole widget
// is client area (no frame, no scroll bars).
//
// Keys: Ctrl+A selects all and is swallowed; Return is inserted only when WantReturns is true,
// otherwise it is left to the form (ignored here, so it travels to the parent widgets); Tab moves
// the focus. keyPressed() lets the owner see and swallow every key first.
class TxEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TxEdit(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text);

    TAlignment hLayout() const { return m_hLayout; }
    void setHLayout(TAlignment layout);
    TxVAlignment vLayout() const { return m_vLayout; }
    void setVLayout(TxVAlignment layout);
    int margin() const { return m_margin; }
    void setMargin(int margin);
    bool wantReturns() const { return m_wantReturns; }
    void setWantReturns(bool want) { m_wantReturns = want; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    TxBorderPattern borderPattern() const { return m_borderPattern; }
    void setBorderPattern(TxBorderPattern pattern);
    // The three-dimensional look narrows the edge allowance from 4 to 2 pixels.
    bool ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool on);
    // Longest text the edit takes; 0 means no limit.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    QColor color() const;
    void setColor(const QColor &color);
    QColor fontColor() const;
    void setFontColor(const QColor &color);

    // The formatting rectangle: where the text lines are laid out inside the client area.
    QRect editRect() const { return m_editRect; }
    // Lines the text currently takes after wrapping, at least 1.
    int lineCount() const;

Q_SIGNALS:
    void changed();
    void entered();
    void exited();
    void clicked();
    // Sent before the edit handles a key; set *handled to swallow the key.
    void keyPressed(QKeyEvent *event, bool *handled);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void SetEditRect();
    void applyTextMargins(int left, int right, int top);
    void onTextChanged();

    TAlignment m_hLayout = taLeftJustify;
    TxVAlignment m_vLayout = cxbvCenter;
    int m_margin = 0;
    bool m_wantReturns = false;
    QColor m_borderColor;
    TxBorderPattern m_borderPattern = AllBorderSides;
    bool m_ctl3D = false;
    int m_maxLength = 0;
    QRect m_editRect;
    bool m_inTextChange = false;
    bool m_settingText = false;
};

} // namespace velmora
