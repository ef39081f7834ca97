#pragma once

#include <QAbstractButton>
#include <QPixmap>

class QShortcut;

namespace velmora {

// A bitmap button (a glyph and a caption) whose face has a colour of its own. The face, the
// pressed face and the background behind the glyph's transparent parts all follow Color, in every
// state; the frame is the system's push-button frame (the pressed face is outlined in the button
// shadow colour), so the default colour looks like a plain button. Changing Color repaints at
// once. The focus rectangle, four pixels inside, is dotted in Color the way the platform draws
// it: each dot inverts what lies under it, so it shows on a face of any colour.
//
// The glyph may be a strip of up to four pictures side by side (NumGlyphs): up, disabled,
// pressed, exclusive. A glyph without an alpha channel is transparent wherever it has the colour
// of its lower-left pixel. Without a picture of its own the disabled state shows the up picture
// embossed: its shape in the highlight colour, one pixel down and right, under the same shape in
// the shadow colour. A Kind other than bkCustom gives the button a standard caption, picture and
// dialog answer. Clicked, a button with a ModalResult ends its dialog with that result; a Cancel
// button is clicked by Escape and the Default button by Enter anywhere in its window (a focused
// button takes Enter itself).
class TBitBtnEx : public QAbstractButton
{
    Q_OBJECT

public:
    enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    // The look of the frame: bsWin31 is the old one (a black outline with cut corners around a
    // two-pixel bevel), the others the system's push-button frame.
    enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
    enum TBitBtnKind {
        bkCustom,
        bkOK,
        bkCancel,
        bkHelp,
        bkYes,
        bkNo,
        bkClose,
        bkAbort,
        bkRetry,
        bkIgnore,
        bkAll
    };
    // The answers a dialog ends with; 0 leaves the dialog open.
    enum TModalResult {
        mrNone = 0,
        mrOk = 1,
        mrCancel = 2,
        mrAbort = 3,
        mrRetry = 4,
        mrIgnore = 5,
        mrYes = 6,
        mrNo = 7,
        mrAll = 8
    };
    static constexpr int MaxGlyphs = 4;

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
    // Style in the platform's terms; named so that it does not hide QWidget::style().
    TButtonStyle buttonStyle() const { return m_buttonStyle; }
    void setButtonStyle(TButtonStyle style);

    // The standard kind; it reads bkCustom once the glyph, Default, Cancel or ModalResult no
    // longer are the kind's own. Setting a kind sets its caption, Default, Cancel and ModalResult.
    TBitBtnKind kind() const;
    void setKind(TBitBtnKind kind);
    // Pictures in the glyph strip, 1 to 4. A new glyph whose width is 1 to 4 times its height
    // sets it to that count.
    int numGlyphs() const { return m_numGlyphs; }
    void setNumGlyphs(int count);
    // Breaks the caption into lines at word boundaries to fit the button.
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap);
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result);
    bool isCancel() const { return m_cancel; }
    void setCancel(bool cancel);

    QColor fontColor() const;
    void setFontColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect paintFace(QPainter &painter) const;
    QRect paintSystemFrame(QPainter &painter, QRect r) const;
    QRect paintWin31Frame(QPainter &painter, QRect r) const;
    void paintGlyph(QPainter &painter, const QRect &place, const QPixmap &glyph,
                    bool embossed) const;
    void paintContent(QPainter &painter, const QRect &face) const;
    void paintFocus(QPainter &painter) const;
    // The picture of the current state from the strip; `faded` when the disabled state has no
    // picture of its own and the up picture stands in for it (embossed).
    QPixmap stateGlyph(bool *faded) const;
    QSize captionSize(const QRect &face, const QSize &glyphSize) const;
    void answerDialog();

    QColor m_color;
    QPixmap m_glyph;
    QPixmap m_kindGlyph; // the kind's picture, shown while no glyph is set
    TButtonLayout m_layout = blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
    bool m_default = false;
    TBitBtnKind m_kind = bkCustom;
    int m_numGlyphs = 1;
    bool m_wordWrap = false;
    int m_modalResult = mrNone;
    bool m_cancel = false;
    TButtonStyle m_buttonStyle = bsAutoDetect;
    QShortcut *m_escape = nullptr;
    QShortcut *m_return = nullptr;
    QShortcut *m_enter = nullptr;
};

} // namespace velmora
