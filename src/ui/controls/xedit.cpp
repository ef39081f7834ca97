#include "ui/controls/xedit.h"

#include "ui/controls/controltypes.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

namespace velmora {

TxEdit::TxEdit(QWidget *parent)
    : QTextEdit(parent), m_borderColor(palette().color(QPalette::WindowText))
{
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    document()->setDocumentMargin(0);
    connect(this, &QTextEdit::textChanged, this, &TxEdit::onTextChanged);
    SetEditRect();
}

void TxEdit::setText(const QString &text)
{
    // The length limit holds for typing only: a value the program shows (a formatted date is
    // longer than its eight typed digits) is shown whole.
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
}

void TxEdit::setHLayout(TAlignment layout)
{
    m_hLayout = layout;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(horizontalAlignment(layout));
    document()->setDefaultTextOption(option);
    SetEditRect();
}

void TxEdit::setVLayout(TxVAlignment layout)
{
    m_vLayout = layout;
    SetEditRect();
}

void TxEdit::setMargin(int margin)
{
    m_margin = margin;
    SetEditRect();
}

void TxEdit::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    viewport()->update();
}

void TxEdit::setBorderPattern(TxBorderPattern pattern)
{
    m_borderPattern = pattern;
    viewport()->update();
}

void TxEdit::setCtl3D(bool on)
{
    m_ctl3D = on;
    SetEditRect();
}

void TxEdit::setMaxLength(int length)
{
    m_maxLength = length;
    onTextChanged();
}

QColor TxEdit::color() const
{
    return palette().color(QPalette::Base);
}

void TxEdit::setColor(const QColor &color)
{
    setPaletteColor(*this, QPalette::Base, color);
}

QColor TxEdit::fontColor() const
{
    return palette().color(QPalette::Text);
}

void TxEdit::setFontColor(const QColor &color)
{
    setPaletteColor(*this, QPalette::Text, color);
}

int TxEdit::lineCount() const
{
    document()->documentLayout()->documentSize(); // finishes any pending layout
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        lines += layout ? std::max(layout->lineCount(), 1) : 1;
    }
    return std::max(lines, 1);
}

// Places the formatting rectangle: the text block is as high as one "Hg" per line and sits at the
// top, centre or bottom of the cell; a cell lower than its text keeps the text at the top.
void TxEdit::SetEditRect()
{
    const QRect client = viewport()->rect();
    int left = client.left();
    int right = client.left() + client.width();
    if (m_hLayout == taLeftJustify)
        left += m_margin;
    else if (m_hLayout == taRightJustify)
        right -= m_margin;
    // Glyphs keep a little air from the rectangle's sides, as an edit control's own margins do.
    constexpr int sideAir = 2;
    applyTextMargins(left - client.left() + sideAir,
                     client.left() + client.width() - right + sideAir, -1);

    const int cellHeight = client.height();
    const int textHeight = QFontMetrics(font()).height() * lineCount();
    const int edge = m_ctl3D ? 2 : 4;
    int top = client.top() + edge + m_margin;
    if (cellHeight >= textHeight) {
        if (m_vLayout == cxbvCenter)
            top = client.top() + (cellHeight - textHeight) / 2;
        else if (m_vLayout == cxbvBottom)
            top = client.top() + cellHeight - textHeight - edge - m_margin;
    }
    applyTextMargins(-1, -1, top - client.top());
    m_editRect = QRect(QPoint(left, top), QPoint(right - 1, top + textHeight - 1));
    viewport()->update();
}

// Moves the laid-out text by the root frame's margins; -1 leaves a margin as it is.
void TxEdit::applyTextMargins(int left, int right, int top)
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
    update(format.topMargin(), std::max(top, 0), [&format](int v) { format.setTopMargin(v); });
    if (!changed)
        return;
    const bool wasInChange = m_inTextChange;
    m_inTextChange = true;
    root->setFrameFormat(format);
    m_inTextChange = wasInChange;
}

void TxEdit::onTextChanged()
{
    if (m_inTextChange)
        return;
    m_inTextChange = true;
    if (!m_settingText && m_maxLength > 0 && toPlainText().size() > m_maxLength) {
        QTextCursor cursor(document());
        cursor.setPosition(m_maxLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        moveCursor(QTextCursor::End);
    }
    m_inTextChange = false;
    SetEditRect();
    Q_EMIT changed();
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
        selectAll();
        event->accept();
        return;
    }
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !m_wantReturns) {
        event->ignore(); // not inserted; the form's key handling gets it
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TxEdit::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    Q_EMIT entered();
}

void TxEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    Q_EMIT exited();
}

void TxEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    Q_EMIT clicked();
}

void TxEdit::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    SetEditRect();
}

void TxEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    paintBorderSides(painter, viewport()->rect(), m_borderColor, m_borderPattern);
}

void TxEdit::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        SetEditRect();
}

void TxEdit::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    viewport()->update(); // the border stays where it is
}

} // namespace velmora
