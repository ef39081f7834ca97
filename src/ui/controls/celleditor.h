#pragma once

#include "ui/controls/controltypes.h"

#include <QPointer>
#include <QTextEdit>

namespace velmora {

class TxEdit;

// The text edit over the edit cell that is being edited: plain text, no frame, no scroll bars,
// wrapping at the cell's width, with the cell's border drawn over it. It never takes the focus
// or a tap itself: the cell keeps both and hands their events on (taps go through it to the cell
// below). A window has one, a sibling of the cells, which moves over the cell being edited
// (CellEditor::takeFor).
class CellEditor : public QTextEdit
{
public:
    // The window's editor, placed over `cell` with the cell's font; made on the first need. A cell
    // that still holds it (the window lost the activation while it was edited) lets it go first.
    static CellEditor *takeFor(TxEdit *cell);
    // The cell lets the editor go: hidden, until the next cell of the window takes it. The cell's
    // focus-out, if it lost the focus, ends the editor's caret.
    void release(QFocusEvent *focusOut = nullptr);

    // Replaces the text and puts the caret at its start or end. The document and its root frame
    // stay, so the text margins of the cell before are kept and only the new text is laid out.
    void replaceText(const QString &text, QTextCursor::MoveOperation caret);
    // Aligns every line of the text; an unchanged alignment leaves the laid-out text alone.
    void setTextAlignment(Qt::Alignment alignment);
    // Moves the caret; one already at the start or end asked for only stays in sight.
    void placeCaret(QTextCursor::MoveOperation operation);
    // Lays the text out at the editor's width, once the editor is shown at a width it has not
    // wrapped at yet: a hidden editor learns its width only from a resize.
    void wrapAtWidth();
    // Lines the text takes after wrapping, at least 1.
    int lineCount() const;
    // Moves the laid-out text by the root frame's margins; -1 leaves a margin as it is.
    void setTextMargins(int left, int right, int top);

    // The cell's events, handled here and not passed on: a key or tap the editor leaves alone goes
    // back to the cell's own handling, never round again to the cell.
    bool takeEvent(QEvent *event) { return QTextEdit::event(event); }
    bool takeTap(QEvent *event) { return QTextEdit::viewportEvent(event); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    explicit CellEditor(TxEdit *cell);
    void hideUnlessTaken();

    QPointer<TxEdit> m_cell;
    // Let go by a cell while the focus goes on to another edit cell, which has not taken it yet.
    bool m_handingOver = false;
    bool m_hideCheckPosted = false;
    QSize m_wrapSize; // the size the text was last laid out for by wrapAtWidth()
};

// Where a window keeps its one cell editor: a plain child of the window that remembers the editor
// and the cell holding it.
class CellEditorSlot : public QObject
{
    Q_OBJECT

public:
    explicit CellEditorSlot(QWidget *window) : QObject(window) {}
    QPointer<CellEditor> editor;
    QPointer<TxEdit> holder;
};

} // namespace velmora
