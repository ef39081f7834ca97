#include "ui/controls/celleditor.h"

#include "ui/controls/xedit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <utility>

namespace velmora {

namespace {

// The editor lies over its cell, among the cell's siblings; a cell that is a window of its own
// holds it as a child.
QWidget *areaOf(QWidget *cell)
{
    return cell->isWindow() ? cell : cell->parentWidget();
}

} // namespace

CellEditor::CellEditor(TxEdit *cell) : QTextEdit(areaOf(cell)), m_cell(cell)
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
    QWidget *area = areaOf(cell);
    if (!editor) {
        editor = new CellEditor(cell);
        slot->editor = editor;
    } else if (editor->parentWidget() != area) {
        editor->setParent(area); // a cell of another area of the window
    }
    // Moved over the cell, not made anew or given to the cell as a child: a text edit with its
    // document and scroll bars is the dearest part of a focus change, and a new parent would
    // resolve its palette and font again and hide it.
    editor->m_cell = cell;
    if (editor->font() != cell->font())
        editor->setFont(cell->font());
    editor->setGeometry(cell->isWindow() ? cell->rect() : cell->geometry());
    // Above every cell of the area; restacked only when a widget came after it.
    if (area != cell && area->children().constLast() != editor)
        editor->raise();
    editor->m_handingOver = false;
    slot->holder = cell;
    return editor;
}

void CellEditor::release(QFocusEvent *focusOut)
{
    auto *slot = window()->findChild<CellEditorSlot *>(QString(), Qt::FindDirectChildrenOnly);
    if (slot && slot->holder == m_cell)
        slot->holder = nullptr;
    // The focus went straight on to another edit cell of the area, whose entry takes the editor
    // over there at once: hiding and showing it again would only repaint both cells once more.
    // Should that cell's entry move the focus on instead, the editor goes before anything is
    // painted. Its caret blinks on into that cell, whose entry shows it afresh.
    auto *next = qobject_cast<TxEdit *>(QApplication::focusWidget());
    if (next && next != m_cell && areaOf(next) == parentWidget()) {
        m_handingOver = true;
        if (!std::exchange(m_hideCheckPosted, true))
            QMetaObject::invokeMethod(
                this, [this] { hideUnlessTaken(); }, Qt::QueuedConnection);
        return;
    }
    if (focusOut)
        takeEvent(focusOut); // the caret stops blinking
    hide();
}

void CellEditor::hideUnlessTaken()
{
    m_hideCheckPosted = false;
    if (!std::exchange(m_handingOver, false))
        return;
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    takeEvent(&focusOut);
    hide();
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
    if (m_cell)
        m_cell->catchUpEditor(); // a repaint forced before the cell's catch-up arrived
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    if (m_cell)
        paintBorderSides(painter, viewport()->rect(), m_cell->borderColor(),
                         m_cell->borderPattern());
}

void CellEditor::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    viewport()->update(); // the border stays where it is
}

} // namespace velmora
