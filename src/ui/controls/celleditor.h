#pragma once

#include "ui/controls/controltypes.h"

#include <QTextEdit>

namespace velmora {

class TxEdit;

// The text edit inside the edit cell that is being edited: plain text, no frame, no scroll bars,
// wrapping at the cell's width, with the cell's border drawn over it. It never takes the focus
// or a tap itself: the cell keeps both and hands their events on.
class CellEditor : public QTextEdit
{
public:
    explicit CellEditor(TxEdit *cell);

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
    TxEdit *m_cell;
};

} // namespace velmora
