#include "ui/controls/xedit.h"

#include "ui/controls/celleditor.h"
#include "ui/controls/controltypes.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTextLayout>

#include <utility>

namespace velmora {
namespace {

// Glyphs keep a little air from the rectangle's sides, as an edit control's own margins do.
constexpr int kSideAir = 2;

bool keepsEditorOnFocusOut(Qt::FocusReason reason)
{
    // Only the window lost the activation (a message box) or a pop-up opened: the cell is still
    // the one being edited.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TxEdit::TxEdit(QWidget *parent)
    : QWidget(parent), m_borderColor(palette().color(QPalette::WindowText)),
      m_color(palette().color(QPalette::Base)), m_fontColor(palette().color(QPalette::Text))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TxEdit::~TxEdit()
{
    // The editor lies over the cell, not inside it: it outlives the cell, hidden.
    releaseEditor();
}

QString TxEdit::text() const
{
    return m_editor && !m_editorBehind ? m_editor->toPlainText() : m_text;
}

void TxEdit::setText(const QString &text)
{
    // The length limit holds for typing only: a value the program shows (a formatted date is
    // longer than its eight typed digits) is shown whole.
    if (m_editor) {
        // The editor takes the text, with the caret at its end, when it is next shown or asked:
        // a cell mostly loses the focus right after the program shows its stored value there, and
        // the editor would lay that text out for nothing.
        m_text = text;
        m_pendingMove = QTextCursor::End;
        if (!std::exchange(m_editorBehind, true))
            QMetaObject::invokeMethod(
                this, [this] { catchUpEditor(); }, Qt::QueuedConnection);
        Q_EMIT changed();
        return;
    }
    m_text = text;
    textLooksChanged();
    Q_EMIT changed();
}

void TxEdit::setHLayout(TAlignment layout)
{
    m_hLayout = layout;
    if (m_editor)
        m_editor->setTextAlignment(horizontalAlignment(layout));
    textLooksChanged();
}

void TxEdit::setVLayout(TxVAlignment layout)
{
    m_vLayout = layout;
    textLooksChanged();
}

void TxEdit::setMargin(int margin)
{
    m_margin = margin;
    textLooksChanged();
}

void TxEdit::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
    if (m_editor)
        m_editor->viewport()->update();
}

void TxEdit::setBorderPattern(TxBorderPattern pattern)
{
    m_borderPattern = pattern;
    update();
    if (m_editor)
        m_editor->viewport()->update();
}

void TxEdit::setCtl3D(bool on)
{
    m_ctl3D = on;
    textLooksChanged();
}

void TxEdit::setMaxLength(int length)
{
    // The limit holds for what is typed from now on; a longer text already in the cell stays.
    m_maxLength = length;
}

void TxEdit::setColor(const QColor &color)
{
    m_color = color;
    applyEditorColors();
    update();
}

void TxEdit::setFontColor(const QColor &color)
{
    m_fontColor = color;
    applyEditorColors();
    update();
}

void TxEdit::applyEditorColors()
{
    if (!m_editor)
        return;
    QPalette p = m_editor->palette();
    // The editor moves from cell to cell, mostly between the same focus colours: a palette set
    // again would go through the editor, its viewport and its scroll bars for nothing.
    if (p.color(QPalette::Base) == m_color && p.color(QPalette::Text) == m_fontColor)
        return;
    p.setColor(QPalette::Base, m_color);
    p.setColor(QPalette::Text, m_fontColor);
    m_editor->setPalette(p);
}

QRect TxEdit::editRect() const
{
    if (CellEditor *editor = heldEditor())
        return textFrame(editor->lineCount()).editRect;
    ensureLayout();
    return m_frame.editRect;
}

int TxEdit::lineCount() const
{
    if (CellEditor *editor = heldEditor())
        return editor->lineCount();
    ensureLayout();
    return m_lines;
}

QTextCursor TxEdit::textCursor() const
{
    CellEditor *editor = heldEditor();
    return editor ? editor->textCursor() : QTextCursor();
}

void TxEdit::moveCursor(QTextCursor::MoveOperation operation)
{
    if (m_editor && !m_editorBehind)
        m_editor->placeCaret(operation);
    else if (m_editor || m_entering)
        m_pendingMove = operation;
}

void TxEdit::selectAll()
{
    if (CellEditor *editor = heldEditor())
        editor->selectAll();
}

QTextEdit *TxEdit::editor() const
{
    return heldEditor();
}

CellEditor *TxEdit::heldEditor() const
{
    catchUpEditor();
    return m_editor;
}

// Gives the editor the text the program set since it last showed the cell's text.
void TxEdit::catchUpEditor() const
{
    if (!std::exchange(m_editorBehind, false) || !m_editor)
        return;
    // The cell told of the change when its text was set.
    const bool wasInChange = std::exchange(m_inTextChange, true);
    m_editor->replaceText(m_text, std::exchange(m_pendingMove, QTextCursor::NoMove));
    m_inTextChange = wasInChange;
    m_editorText = m_text;
    const_cast<TxEdit *>(this)->placeEditorText();
}

// The text block is as high as one "Hg" per line and sits at the top, centre or bottom of the
// cell; a cell lower than its text keeps the text at the top.
TxEdit::TextFrame TxEdit::textFrame(int lines) const
{
    const QRect client = rect();
    int left = client.left();
    int right = client.left() + client.width();
    if (m_hLayout == taLeftJustify)
        left += m_margin;
    else if (m_hLayout == taRightJustify)
        right -= m_margin;
    const int cellHeight = client.height();
    const int textHeight = QFontMetrics(font()).height() * lines;
    const int edge = m_ctl3D ? 2 : 4;
    int top = client.top() + edge + m_margin;
    if (cellHeight >= textHeight) {
        if (m_vLayout == cxbvCenter)
            top = client.top() + (cellHeight - textHeight) / 2;
        else if (m_vLayout == cxbvBottom)
            top = client.top() + cellHeight - textHeight - edge - m_margin;
    }
    TextFrame frame;
    frame.left = left - client.left() + kSideAir;
    frame.right = client.left() + client.width() - right + kSideAir;
    frame.top = top - client.top();
    frame.editRect = QRect(QPoint(left, top), QPoint(right - 1, top + textHeight - 1));
    return frame;
}

// Lays the text out as the editor would: one layout per paragraph, wrapped at word boundaries
// (or anywhere in a word longer than the line) inside the side air and the margin.
void TxEdit::ensureLayout() const
{
    if (m_layoutValid)
        return;
    m_layoutValid = true;
    m_paragraphs.clear();
    const TextFrame sides = textFrame(1);
    const qreal width = std::max(0, this->width() - sides.left - sides.right);
    QTextOption option(horizontalAlignment(m_hLayout));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0;
    int lines = 0;
    for (const QString &paragraph : m_text.split(u'\n')) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font());
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        lines += std::max(layout->lineCount(), 1);
        m_paragraphs.push_back(std::move(layout));
    }
    m_lines = std::max(lines, 1);
    m_frame = textFrame(m_lines);
}

void TxEdit::paintText(QPainter &painter) const
{
    ensureLayout();
    painter.setPen(m_fontColor);
    const QPointF origin(m_frame.left, std::max(m_frame.top, 0));
    for (const auto &layout : m_paragraphs)
        layout->draw(&painter, origin);
}

void TxEdit::paintEvent(QPaintEvent *)
{
    if (m_editor && m_editor->isVisible())
        return; // the editor covers the whole cell
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    paintText(painter);
    paintBorderSides(painter, rect(), m_borderColor, m_borderPattern);
}

void TxEdit::textLooksChanged()
{
    m_layoutValid = false;
    if (m_editor)
        placeEditorText();
    update();
}

CellEditor *TxEdit::ensureEditor()
{
    if (m_editor)
        return heldEditor();
    CellEditor *editor = CellEditor::takeFor(this);
    editor->setTextAlignment(horizontalAlignment(m_hLayout));
    const QTextCursor::MoveOperation asked = std::exchange(m_pendingMove, QTextCursor::NoMove);
    editor->replaceText(m_text, asked == QTextCursor::NoMove ? QTextCursor::Start : asked);
    m_editorText = m_text;
    m_editor = editor;
    applyEditorColors();
    connect(editor, &QTextEdit::textChanged, this, &TxEdit::onEditorTextChanged);
    // The input method asks the cell, not its editor, where the caret is.
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this] { updateMicroFocus(); });
    editor->show();
    editor->wrapAtWidth(); // a cell of the size of the one before needs no new layout
    placeEditorText();
    return editor;
}

// Hands the text back to the cell and lets the window's editor go, hidden, for the next cell.
void TxEdit::releaseEditor(QFocusEvent *focusOut)
{
    if (!m_editor)
        return;
    if (std::exchange(m_editorBehind, false))
        m_pendingMove = QTextCursor::NoMove; // the caret it was to have went with the editor
    else
        m_text = m_editor->toPlainText();
    CellEditor *editor = m_editor;
    m_editor = nullptr;
    editor->disconnect(this);
    editor->release(focusOut);
    m_layoutValid = false;
    update();
}

// Lays the editor's text out like the painted text: side air and margin, then the top that
// depends on how many lines the text takes at that width.
void TxEdit::placeEditorText()
{
    const bool wasInChange = m_inTextChange;
    m_inTextChange = true;
    const TextFrame sides = textFrame(1);
    m_editor->setTextMargins(sides.left, sides.right, -1);
    m_editor->setTextMargins(-1, -1, std::max(textFrame(m_editor->lineCount()).top, 0));
    m_inTextChange = wasInChange;
    m_editor->viewport()->update();
}

void TxEdit::onEditorTextChanged()
{
    if (m_inTextChange || !m_editor)
        return;
    m_inTextChange = true;
    refuseBeyondMaxLength();
    m_editorText = m_editor->toPlainText();
    m_inTextChange = false;
    placeEditorText();
    Q_EMIT changed();
}

// Where the last change put new text: keys, input-method commits and pastes insert at the caret,
// so the text after the caret is the old text's end; anything else is told by what the old and
// the new text have in common at both ends.
TxEdit::Inserted TxEdit::insertedText(const QString &before, const QString &now, int caret)
{
    const auto commonPrefix = [&](qsizetype limit) {
        qsizetype n = 0;
        while (n < limit && before[n] == now[n])
            ++n;
        return n;
    };
    const qsizetype tail = now.size() - caret;
    if (caret >= 0 && tail >= 0 && tail <= before.size() &&
        QStringView(now).last(tail) == QStringView(before).last(tail)) {
        const qsizetype start = commonPrefix(std::min<qsizetype>(caret, before.size() - tail));
        return {start, caret};
    }
    const qsizetype start = commonPrefix(std::min(before.size(), now.size()));
    qsizetype same = 0;
    const qsizetype limit = std::min(before.size(), now.size()) - start;
    while (same < limit && before[before.size() - 1 - same] == now[now.size() - 1 - same])
        ++same;
    return {start, now.size() - same};
}

// The longest text is a limit on input: what a key, an input-method commit or a paste brings
// beyond the room left (a replaced selection counts as room) is taken out again, and the rest of
// the text stays as it was. A deletion, and a longer text the program put in, are never cut.
void TxEdit::refuseBeyondMaxLength()
{
    const QString now = m_editor->toPlainText();
    if (m_maxLength <= 0 || now.size() <= m_maxLength)
        return;
    const Inserted inserted = insertedText(m_editorText, now, m_editor->textCursor().position());
    const qsizetype excess = std::min(inserted.end - inserted.start, now.size() - m_maxLength);
    if (excess <= 0)
        return;
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(int(inserted.end - excess));
    cursor.setPosition(int(inserted.end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TxEdit::forwardToEditor(QEvent *event)
{
    ensureEditor()->takeEvent(event);
}

bool TxEdit::event(QEvent *event)
{
    // Typing keys belong to the text, not to a shortcut of the window.
    // Whether the editor keeps a key from the shortcuts depends on the key alone, not the text.
    if (event->type() == QEvent::ShortcutOverride && m_editor)
        return m_editor->takeEvent(event);
    return QWidget::event(event);
}

void TxEdit::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    Q_EMIT keyPressed(event, &handled);
    if (handled) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        ensureEditor()->selectAll();
        event->accept();
        return;
    }
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !m_wantReturns) {
        event->ignore(); // not inserted; the form's key handling gets it
        return;
    }
    forwardToEditor(event); // a key the editor does not take stays ignored for the form
}

void TxEdit::inputMethodEvent(QInputMethodEvent *event)
{
    forwardToEditor(event);
}

QVariant TxEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Whether and how the input method serves the cell is the cell's own setting.
    if (!m_editor || query == Qt::ImHints || query == Qt::ImEnabled)
        return QWidget::inputMethodQuery(query);
    return heldEditor()->inputMethodQuery(query);
}

void TxEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The entry's handlers run before the editor moves in: the text and the focus colours they
    // set go into it once, rather than into an editor that shows the cell's old ones first.
    const bool wasEntering = std::exchange(m_entering, true);
    Q_EMIT entered();
    m_entering = wasEntering;
    // Unless they moved the focus on: the window still names the cell as its focus, active or not.
    if (window()->focusWidget() == this)
        forwardToEditor(event); // the editor shows its caret
    if (!m_entering)
        m_pendingMove = QTextCursor::NoMove;
}

void TxEdit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_editor) {
        if (keepsEditorOnFocusOut(event->reason()))
            m_editor->takeEvent(event);
        else
            releaseEditor(event);
    }
    Q_EMIT exited();
}

void TxEdit::mousePressEvent(QMouseEvent *event)
{
    // A tap that gave the cell the focus places the caret in its new editor.
    if (CellEditor *editor = heldEditor())
        editor->takeTap(event);
}

void TxEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (CellEditor *editor = heldEditor())
        editor->takeTap(event);
}

void TxEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (CellEditor *editor = heldEditor())
        editor->takeTap(event);
    if (isTap(*event, rect()))
        Q_EMIT clicked();
}

void TxEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (CellEditor *editor = heldEditor())
        editor->takeTap(event);
}

void TxEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_editor)
        m_editor->setGeometry(isWindow() ? rect() : geometry());
    textLooksChanged();
}

void TxEdit::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_editor && !isWindow())
        m_editor->move(pos());
}

void TxEdit::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden itself (a picture shown in its place), not with its window: the editor over it goes.
    if (isHidden())
        releaseEditor();
}

void TxEdit::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        if (m_editor)
            m_editor->setFont(font());
        textLooksChanged();
    }
}

} // namespace velmora
