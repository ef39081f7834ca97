#pragma once

#include "ui/controls/controltypes.h"

#include <QPointer>
#include <QTextCursor>
#include <QWidget>

#include <memory>
#include <vector>

class QTextEdit;
class QTextLayout;

namespace velmora {

class CellEditor;

// An edit cell: multi-line plain text that wraps at the right edge, placed inside the cell by
// HLayout, VLayout and Margin, with the chosen border sides drawn in BorderColor. The whole widget
// is client area (no frame, no scroll bars).
//
// A screen holds thousands of these, so a cell that is not being edited only paints its text. The
// editing machinery (a text edit with its document, caret and input method) is the window's one
// CellEditor, which moves into the cell when it takes the focus and is let go when it loses it;
// the cell itself keeps the focus and hands keys, taps and the input method's events on to its
// editor, so to everyone else it is one widget.
//
// Keys: Ctrl+A selects all and is swallowed; Return is inserted only when WantReturns is true,
// otherwise it is left to the form (ignored here, so it travels to the parent widgets); Tab moves
// the focus. keyPressed() lets the owner see and swallow every key first.
class TxEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int tag MEMBER m_tag) // the TagID of the cell it shows

public:
    explicit TxEdit(QWidget *parent = nullptr);
    ~TxEdit() override;

    QString text() const;
    // Sets the text; while the cell is being edited the caret goes to its end.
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
    // Longest text typed, committed or pasted into the edit; 0 means no limit. Input beyond it is
    // refused, text the program sets is shown whole.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);

    // The formatting rectangle: where the text lines are laid out inside the client area.
    QRect editRect() const;
    // Lines the text currently takes after wrapping, at least 1.
    int lineCount() const;

    // The caret and the selection live in the editor: a null cursor while the cell is not being
    // edited, and moving the caret of such a cell does nothing.
    QTextCursor textCursor() const;
    void moveCursor(QTextCursor::MoveOperation operation);
    void selectAll();
    // The editor while the cell is being edited, otherwise null.
    QTextEdit *editor() const;

Q_SIGNALS:
    void changed();
    void entered();
    void exited();
    void clicked();
    // Sent before the edit handles a key; set *handled to swallow the key.
    void keyPressed(QKeyEvent *event, bool *handled);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Where the text goes inside the client area: the air left and right of the lines, the top
    // of the first line, and the formatting rectangle.
    struct TextFrame {
        int left = 0;
        int right = 0;
        int top = 0;
        QRect editRect;
    };
    TextFrame textFrame(int lines) const;

    CellEditor *ensureEditor();
    // The editor while the cell is being edited, showing the cell's text; otherwise null.
    CellEditor *heldEditor() const;
    void catchUpEditor() const;
    friend class CellEditor; // lets a cell that still holds the window's editor give it up
    void releaseEditor(QFocusEvent *focusOut = nullptr);
    void placeEditorText();
    void forwardToEditor(QEvent *event);
    void onEditorTextChanged();
    struct Inserted {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    static Inserted insertedText(const QString &before, const QString &now, int caret);
    void refuseBeyondMaxLength();
    void textLooksChanged();
    void applyEditorColors();

    // The painted text of a cell that is not being edited, laid out on demand.
    void ensureLayout() const;
    void paintText(QPainter &painter) const;

    QString m_text;
    TAlignment m_hLayout = taLeftJustify;
    TxVAlignment m_vLayout = cxbvCenter;
    int m_margin = 0;
    bool m_wantReturns = false;
    QColor m_borderColor;
    // Kept here rather than in the palette: a palette of its own costs every cell a palette
    // resolution and propagation, and only the editor needs one.
    QColor m_color;
    QColor m_fontColor;
    TxBorderPattern m_borderPattern = AllBorderSides;
    bool m_ctl3D = false;
    int m_maxLength = 0;
    mutable bool m_inTextChange = false;
    // The program set the text of the cell being edited and the editor does not show it yet.
    mutable bool m_editorBehind = false;
    // While the entry's handlers run the editor is not here yet: a caret move they ask for is
    // made when it moves in.
    bool m_entering = false;
    mutable QTextCursor::MoveOperation m_pendingMove = QTextCursor::NoMove;
    mutable QString m_editorText; // the editor's text before its latest change
    QPointer<CellEditor> m_editor;

    mutable bool m_layoutValid = false;
    mutable std::vector<std::unique_ptr<QTextLayout>> m_paragraphs;
    mutable int m_lines = 1;
    mutable TextFrame m_frame;
    int m_tag = -1;
};

} // namespace velmora
