#include "ui/controls/celleditor.h"

#include "ui/controls/xedit.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

namespace velmora {

CellEditor::CellEditor(TxEdit *cell) : QTextEdit(cell), m_cell(cell)
{
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    document()->setDocumentMargin(0);
}

CellEditor *CellEditor::takeFor(TxEdit *cell)
{
    QWidget *window = cell->window();
    auto *slot = window->findChild<CellEditorSlot *>(QString(), Qt::FindDirectChildrenOnly);
    if (!slot)
        slot = new CellEditorSlot(window);
    if (slot->holder && slot->holder != cell)
        slot->holder->releaseEditor();
    CellEditor *editor = slot->editor;
    if (!editor) {
        editor = new CellEditor(cell);
        slot->editor = editor;
    } else if (editor->parentWidget() != cell) {
        // Moved, not made anew: a text edit with its document and scroll bars is the dearest
        // part of a focus change. The font follows the new cell.
        editor->setParent(cell);
        editor->m_cell = cell;
    }
    slot->holder = cell;
    return editor;
}

void CellEditor::release()
{
    hide();
    if (auto *slot = window()->findChild<CellEditorSlot *>(QString(), Qt::FindDirectChildrenOnly);
        slot && slot->holder == m_cell)
        slot->holder = nullptr;
}

void CellEditor::replaceText(const QString &text, QTextCursor::MoveOperation caret)
{
    QTextCursor cursor(document());
    cursor.beginEditBlock(); // one change and one textChanged for the removal and the insertion
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    // The lines keep their shaped glyphs: placing, drawing and hiding the caret would shape each
    // line again every time.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    cursor.endEditBlock();
    placeCaret(caret);
}

void CellEditor::setTextAlignment(Qt::Alignment alignment)
{
    // A new text option lays the whole document out again, even when it is the same option.
    QTextOption option = document()->defaultTextOption();
    if (option.alignment() == alignment)
        return;
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
}

void CellEditor::placeCaret(QTextCursor::MoveOperation operation)
{
    // Moving the caret lays the text out again to find where it goes and repaints it twice.
    const QTextCursor caret = textCursor();
    const bool there =
        !caret.hasSelection() && ((operation == QTextCursor::End && caret.atEnd()) ||
                                  (operation == QTextCursor::Start && caret.atStart()));
    if (there) {
        // Text that fits has nothing to scroll: finding the caret's place would only shape the
        // line once more.
        if (verticalScrollBar()->maximum() > 0 || horizontalScrollBar()->maximum() > 0)
            ensureCursorVisible();
    } else
        moveCursor(operation);
}

void CellEditor::wrapAtWidth()
{
    if (m_wrapSize == size())
        return;
    m_wrapSize = size();
    QResizeEvent resize(size(), QSize());
    QCoreApplication::sendEvent(this, &resize);
}

int CellEditor::lineCount() const
{
    document()->documentLayout()->documentSize(); // finishes any pending layout
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        lines += layout ? std::max(layout->lineCount(), 1) : 1;
    }
    return std::max(lines, 1);
}

void CellEditor::setTextMargins(int left, int right, int top)
{
    QTextFrame *root = document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    bool changed = false;
    const auto update = [&changed](qreal current, int wanted, auto setter) {
        if (wanted >= 0 && current != wanted) {
            setter(wanted);
            changed = true;
        }
    };
    update(format.leftMargin(), left, [&format](int v) { format.setLeftMargin(v); });
    update(format.rightMargin(), right, [&format](int v) { format.setRightMargin(v); });
    update(format.topMargin(), top, [&format](int v) { format.setTopMargin(v); });
    if (changed)
        root->setFrameFormat(format);
}

void CellEditor::paintEvent(QPaintEvent *event)
{
    m_cell->catchUpEditor(); // a repaint forced before the cell's catch-up arrived
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    paintBorderSides(painter, viewport()->rect(), m_cell->borderColor(), m_cell->borderPattern());
}

void CellEditor::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    viewport()->update(); // the border stays where it is
}

} // namespace velmora
