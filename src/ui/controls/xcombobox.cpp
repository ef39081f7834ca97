/*
 * Implements a one-line list cell that paints its own text and drop button and creates two helpers
 * only when first needed. The first helper is a borderless line edit for cells whose text can be
 * typed; the second is the list window, which takes over the rows and selection the cell held
 * until then. The cell always keeps the focus. It hands keys, taps, focus changes and input-method
 * events to the line edit through take(), and handles a press on the drop button itself through
 * m_buttonPressed and m_buttonDown. While the line edit exists it owns the text and m_text stays
 * empty; dropEditor() moves the text back.
 */
#include "ui/controls/xcombobox.h"

#include "ui/controls/controlpictures.h"
#include "ui/controls/controltypes.h"
#include "ui/controls/xinplacelist.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <utility>

namespace velmora {
namespace {

// A line edit keeps its line this far from the sides and the top of its text rectangle.
constexpr int kLineSideAir = 2;
constexpr int kLineTopAir = 1;

// Characters a line edit shows as spaces, so that no font draws a box for them.
QString displayText(QString text)
{
    // Each character is swapped for exactly one space, so indices and the length stay those of
    // m_text, which paintText relies on for cursorToX(). For example, "A\x01B" shows as "A B",
    // while a tab is kept. The argument is a copy, so the stored text is unchanged.
    for (QChar &c : text) {
        if ((c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = QChar(0x20);
    }
    return text;
}

} // namespace

// The editor of a cell whose text can be typed: it covers the cell and paints the drop button over
// its right edge, but never takes the focus or a tap itself.
class TxComboBox::TypingEditor : public QLineEdit
{
public:
    // The cell is the parent, so the editor is deleted with the cell. NoFocus keeps the focus on
    // the cell. Being transparent for the mouse sends every tap to the cell, which decides whether
    // the editor gets it.
    explicit TypingEditor(TxComboBox *cell) : QLineEdit(cell), m_cell(cell)
    {
        setFrame(false);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Feeds an event straight to the line edit's handler, although the editor never holds the
    // focus, and returns whether it was handled.
    bool take(QEvent *event) { return QLineEdit::event(event); }

protected:
    // The editor covers the whole cell and the cell then skips its own painting, so the drop
    // button has to be drawn here, after the text.
    void paintEvent(QPaintEvent *event) override
    {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        m_cell->paintButton(painter);
    }

private:
    TxComboBox *m_cell;
};

// setStyle() enables the input method and clears the text; SetEditRect() then computes FontHeight
// and the text margins that painting depends on.
TxComboBox::TxComboBox(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setStyle(cxsDropDown);
    SetEditRect();
}

TxComboBox::~TxComboBox() = default;

TxInPlaceList *TxComboBox::list() const
{
    // list() is const but creates the window on first use, hence the cast.
    return const_cast<TxComboBox *>(this)->ensureList();
}

// After this runs, the window holds the rows and the current row, m_items is emptied, and every
// row accessor reads the window instead. Rows inserted later are sized to FontHeight through the
// rowsInserted connection. The window takes the cell's width and keeps its own height.
TxInPlaceList *TxComboBox::ensureList()
{
    if (FxInPlaceList)
        return FxInPlaceList;
    FxInPlaceList = new TxInPlaceList(this);
    FxInPlaceList->setFont(font());
    FxInPlaceList->addItems(m_items);
    FxInPlaceList->setCurrentRow(m_itemIndex);
    connect(FxInPlaceList->model(), &QAbstractItemModel::rowsInserted, this, &TxComboBox::sizeRows);
    sizeRows();
    FxInPlaceList->resize(width(), FxInPlaceList->height());
    m_items.clear();
    return FxInPlaceList;
}

QStringList TxComboBox::items() const
{
    if (!FxInPlaceList)
        return m_items;
    QStringList result;
    for (int i = 0; i < FxInPlaceList->count(); ++i)
        result << FxInPlaceList->item(i)->text();
    return result;
}

// Before the window exists, new rows also reset the selection to none.
void TxComboBox::setItems(const QStringList &items)
{
    if (!FxInPlaceList) {
        m_items = items;
        m_itemIndex = -1;
        return;
    }
    FxInPlaceList->clear();
    FxInPlaceList->addItems(items);
}

void TxComboBox::addItem(const QString &item)
{
    if (!FxInPlaceList) {
        m_items << item;
        return;
    }
    FxInPlaceList->addItem(item);
}

int TxComboBox::itemIndex() const
{
    return FxInPlaceList ? FxInPlaceList->currentRow() : m_itemIndex;
}

// With three stored rows, index 1 stays 1, while 3 or -2 becomes -1.
void TxComboBox::setItemIndex(int index)
{
    if (!FxInPlaceList) {
        // A row that does not exist selects nothing, as the list window would.
        m_itemIndex = index >= 0 && index < m_items.size() ? index : -1;
        return;
    }
    FxInPlaceList->setCurrentRow(index);
}

// Only the typeable style accepts input-method text. Switching to it clears the text; switching to
// pick-only removes the editor and keeps its text in m_text.
void TxComboBox::setStyle(TxComboBoxStyle style)
{
    m_style = style;
    setAttribute(Qt::WA_InputMethodEnabled, style == cxsDropDown);
    if (style == cxsDropDown)
        clear();
    else
        dropEditor();
}

QString TxComboBox::text() const
{
    return m_editor ? m_editor->text() : m_text;
}

// Setting the same text still drops the selection but sends no changed(). A new text discards the
// cached layout so the next paint builds it again.
void TxComboBox::setText(const QString &text)
{
    if (m_editor) {
        m_editor->setText(text); // tells of the change itself
        return;
    }
    m_allSelected = false;
    if (text == m_text)
        return;
    m_text = text;
    m_layout.reset();
    update();
    Q_EMIT changed();
}

// Without an editor the selection is all or nothing.
QString TxComboBox::selectedText() const
{
    if (m_editor)
        return m_editor->selectedText();
    return m_allSelected ? m_text : QString();
}

// An empty text cannot be selected, so m_allSelected stays false for it.
void TxComboBox::selectAll()
{
    if (m_editor) {
        m_editor->selectAll();
        return;
    }
    m_allSelected = !m_text.isEmpty();
    update();
}

// Without an editor the caret is taken to be at the end, which is where paintText scrolls to.
int TxComboBox::cursorPosition() const
{
    return m_editor ? m_editor->cursorPosition() : int(m_text.size());
}

// A pick-only cell has no caret, so this only drops its whole selection; a typeable cell creates
// its editor to place the caret.
void TxComboBox::setCursorPosition(int position)
{
    if (isReadOnly()) {
        m_allSelected = false;
        update();
        return;
    }
    ensureEditor()->setCursorPosition(position);
}

// The text and the selection move into the new editor before textChanged is connected, so this
// transfer sends no changed(). m_text is then cleared so the editor alone holds the text. Because
// the editor never gets real focus, a cell that already has the focus sends it a synthetic FocusIn
// so it shows its caret.
TxComboBox::TypingEditor *TxComboBox::ensureEditor()
{
    if (m_editor)
        return m_editor;
    m_editor = new TypingEditor(this);
    m_editor->setText(m_text);
    if (m_allSelected)
        m_editor->selectAll();
    m_text.clear();
    m_layout.reset();
    applyEditorLook();
    connect(m_editor, &QLineEdit::textChanged, this, &TxComboBox::changed);
    // The input method asks the cell, not its editor, where the caret is.
    connect(m_editor, &QLineEdit::cursorPositionChanged, this, [this] { updateMicroFocus(); });
    m_editor->show();
    if (hasFocus()) {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
        m_editor->take(&focusIn);
    }
    return m_editor;
}

// A cell that becomes pick-only paints its text itself again.
void TxComboBox::dropEditor()
{
    if (!m_editor)
        return;
    m_text = m_editor->text();
    m_allSelected = false;
    // m_editor is set to null before the delete, so anything that runs while the editor is
    // destroyed finds no editor.
    delete std::exchange(m_editor, nullptr);
    m_layout.reset();
    update();
}

// The editor covers the whole cell and is aligned to the top. The margins computed by
// SetEditRect() place its line. Its palette is reset only when it differs, which avoids a palette
// change for nothing.
void TxComboBox::applyEditorLook()
{
    if (!m_editor)
        return;
    m_editor->setGeometry(rect());
    m_editor->setAlignment(horizontalAlignment(m_hLayout) | Qt::AlignTop);
    m_editor->setTextMargins(m_textMargins);
    const QPalette p = cellPalette();
    if (m_editor->palette() != p)
        m_editor->setPalette(p);
    m_editor->update();
}

void TxComboBox::forwardToEditor(QEvent *event)
{
    // An ignored key or tap goes on to the parent widget.
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    ensureEditor()->take(event);
}

// Each layout setter recomputes the text rectangle, the editor geometry and the list width through
// SetEditRect().
void TxComboBox::setHLayout(TAlignment layout)
{
    m_hLayout = layout;
    SetEditRect();
}

void TxComboBox::setVLayout(TxVAlignment layout)
{
    m_vLayout = layout;
    SetEditRect();
}

void TxComboBox::setMargin(int margin)
{
    m_margin = margin;
    SetEditRect();
}

void TxComboBox::setCtl3D(bool on)
{
    m_ctl3D = on;
    SetEditRect();
}

QColor TxComboBox::color() const
{
    // An invalid colour means none of the cell's own, so the palette colour shows through.
    return m_color.isValid() ? m_color : palette().color(QPalette::Base);
}

void TxComboBox::setColor(const QColor &color)
{
    setColors(color, m_fontColor);
}

QColor TxComboBox::fontColor() const
{
    return m_fontColor.isValid() ? m_fontColor : palette().color(QPalette::Text);
}

void TxComboBox::setFontColor(const QColor &color)
{
    setColors(m_color, color);
}

void TxComboBox::setColors(const QColor &color, const QColor &fontColor)
{
    // Passing an invalid colour returns the cell to the palette's colour.
    if (m_color == color && m_fontColor == fontColor)
        return;
    m_color = color;
    m_fontColor = fontColor;
    applyEditorLook();
    update();
}

QPalette TxComboBox::cellPalette() const
{
    QPalette p = palette();
    if (m_color.isValid())
        p.setColor(QPalette::Base, m_color);
    if (m_fontColor.isValid())
        p.setColor(QPalette::Text, m_fontColor);
    return p;
}

bool TxComboBox::isListVisible() const
{
    return FxInPlaceList && FxInPlaceList->isVisible();
}

// One line of "Hg" placed at the top, centre or bottom of the cell, left of the drop button.
void TxComboBox::SetEditRect()
{
    // Worked example: with width 100, height 24, a flat cell, margin 0, centred, and FontHeight
    // 16, right is 100-20-2=78 and top is (24-16)/2=4. That gives editRect (0,4)-(77,19) and
    // margins (0,3,22,3). Centring ignores both edge and margin.
    FontHeight = QFontMetrics(font()).height();
    const int edge = m_ctl3D ? 2 : 4;
    int left = 0;
    int right = width() - ButtonWidth - 2;
    if (m_hLayout == taLeftJustify)
        left += m_margin;
    else if (m_hLayout == taRightJustify)
        right -= m_margin;
    int top = edge + m_margin;
    if (m_vLayout == cxbvCenter)
        top = (height() - FontHeight) / 2;
    else if (m_vLayout == cxbvBottom)
        top = height() - FontHeight - edge - m_margin;
    m_editRect = QRect(QPoint(left, top), QPoint(right - 1, top + FontHeight - 1));
    // The line keeps one pixel above its text.
    m_textMargins = QMargins(left, top - kLineTopAir, width() - right,
                             height() - top - FontHeight - kLineTopAir);
    applyEditorLook();
    if (FxInPlaceList)
        FxInPlaceList->resize(width(), FxInPlaceList->height());
    update();
}

// For a 100 x 24 cell the flat button is (80,1,20,22) and the 3-D one is (76,0,20,20).
QRect TxComboBox::buttonRect() const
{
    if (m_ctl3D)
        return QRect(width() - ButtonWidth - 4, 0, ButtonWidth, height() - 4);
    return QRect(width() - ButtonWidth, 1, ButtonWidth, height() - 2);
}

// Built once per text and font, with a single line of unlimited width so it never wraps. Trailing
// spaces count toward the width, as they do in a line edit.
const QTextLayout &TxComboBox::textLayout() const
{
    if (!m_layout) {
        m_layout = std::make_unique<QTextLayout>(displayText(m_text), font());
        QTextOption option = m_layout->textOption();
        option.setTextDirection(layoutDirection());
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);
        m_layout->beginLayout();
        m_layout->createLine();
        m_layout->endLayout();
    }
    return *m_layout;
}

// The text as a line edit shows it with its caret at the end: the line at the top of the text
// rectangle, placed by the alignment while it fits, otherwise scrolled to show its end; the
// baseline stays where the font puts it, whatever fallback font the text needs.
void TxComboBox::paintText(QPainter &painter) const
{
    // The background comes from the style's line-edit panel, drawn with no frame lines.
    const QPalette p = cellPalette();
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.palette = p;
    panel.lineWidth = 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (isReadOnly())
        panel.state |= QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;
    QWidget::style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    if (m_text.isEmpty())
        return;
    const QRect r = rect().marginsRemoved(m_textMargins);
    const QFontMetrics metrics = fontMetrics();
    const QRect lineRect(r.x() + kLineSideAir, r.y() + kLineTopAir, r.width() - 2 * kLineSideAir,
                         metrics.height());
    const QTextLayout &layout = textLayout();
    const QTextLine line = layout.lineAt(0);
    const int widthUsed = qRound(line.naturalTextWidth()) + 1;
    int scroll = 0;
    if (widthUsed > lineRect.width()) {
        scroll = qRound(line.cursorToX(int(m_text.size()))) - lineRect.width() + 1;
    } else {
        const Qt::Alignment align =
            QStyle::visualAlignment(layoutDirection(), horizontalAlignment(m_hLayout));
        if (align & Qt::AlignRight)
            scroll = widthUsed - lineRect.width() + 1;
        else if (align & Qt::AlignHCenter)
            scroll = (widthUsed - lineRect.width()) / 2;
    }
    // When a fallback font makes the line's ascent 14 while the font's ascent is 12, the text
    // moves up 2 pixels, so the baseline stays where the font puts it.
    const QPoint topLeft =
        lineRect.topLeft() - QPoint(scroll, qRound(line.ascent()) - metrics.ascent());
    QList<QTextLayout::FormatRange> selections;
    if (m_allSelected) {
        QTextLayout::FormatRange all;
        all.start = 0;
        all.length = int(m_text.size());
        all.format.setBackground(p.brush(QPalette::Highlight));
        all.format.setForeground(p.brush(QPalette::HighlightedText));
        selections << all;
    }
    // The clip keeps scrolled text out of the margins and the button area. It is removed
    // afterwards so paintButton can set its own.
    painter.setClipRect(r);
    painter.setPen(p.text().color());
    layout.draw(&painter, topLeft, selections, r);
    painter.setClipping(false);
}

void TxComboBox::paintButton(QPainter &painter) const
{
    const QRect button = buttonRect();
    painter.setClipRect(button);
    // A held button is filled with Midlight and its glyph moves down and right by one pixel.
    painter.fillRect(button, palette().color(m_buttonDown ? QPalette::Midlight : QPalette::Button));
    const QPixmap glyph = listButtonGlyph(isEnabled());
    QPoint at = button.center() - QPoint(glyph.width() / 2 - 1, glyph.height() / 2 - 1);
    if (m_buttonDown)
        at += QPoint(1, 1);
    painter.drawPixmap(at, glyph);
}

// Only the button area is repainted. When an editor exists it covers the cell and paints the
// button, so it is updated as well.
void TxComboBox::setButtonDown(bool down)
{
    if (m_buttonDown == down)
        return;
    m_buttonDown = down;
    update(buttonRect());
    if (m_editor)
        m_editor->update(buttonRect());
}

// A left press on the drop button is the button's, down to its release.
bool TxComboBox::pressButton(const QMouseEvent &event)
{
    // Only a left press inside buttonRect() starts a button press; any other press goes on to the
    // text.
    if (event.button() != Qt::LeftButton || !buttonRect().contains(event.position().toPoint()))
        return false;
    m_buttonPressed = true;
    setButtonDown(true);
    return true;
}

// Each row is one FontHeight high, which is the unit the list height is computed from.
void TxComboBox::sizeRows()
{
    if (!FxInPlaceList)
        return;
    for (int i = 0; i < FxInPlaceList->count(); ++i)
        FxInPlaceList->item(i)->setSizeHint(QSize(0, FontHeight));
}

void TxComboBox::ButtonClick()
{
    // The focus moves to the cell first so that the list's navigation keys arrive here.
    setFocus(Qt::MouseFocusReason);
    DropDown();
}

void TxComboBox::DropDown()
{
    if (isListVisible())
        HideList();
    else
        ShowList();
}

void TxComboBox::ShowList()
{
    ensureList();
    sizeRows();
    // With FontHeight 16 and 8 rows the list is 130 high. A cell at y 500, 24 high, in a 600-high
    // window fails 500+24+130<600, so the list opens above it at y -130. Because the list is as
    // wide as the cell, x is simply -inset.
    const int listHeight = FontHeight * m_dropDownCount + 2;
    FxInPlaceList->resize(width(), listHeight);
    const QWidget *form = window();
    const int comboTop = mapTo(form, QPoint(0, 0)).y();
    const bool below = comboTop + height() + listHeight < form->height();
    const int inset = m_ctl3D ? 4 : 0;
    const QPoint local(width() - FxInPlaceList->width() - inset,
                       below ? height() : -listHeight - inset);
    FxInPlaceList->move(mapToGlobal(local));
    FxInPlaceList->show();
    FxInPlaceList->raise();
    // Scrolls so the current row is in view when the list opens.
    if (FxInPlaceList->currentItem() != nullptr)
        FxInPlaceList->scrollToItem(FxInPlaceList->currentItem());
    update();
}

void TxComboBox::HideList()
{
    if (FxInPlaceList)
        FxInPlaceList->hide();
}

void TxComboBox::setVisible(bool visible)
{
    // The list is hidden on any change of the cell's visibility, whether it is being shown or
    // hidden.
    HideList();
    QWidget::setVisible(visible);
}

bool TxComboBox::event(QEvent *event)
{
    // Typing keys belong to the text, not to a shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride && m_editor)
        return m_editor->take(event);
    return QWidget::event(event);
}

// Keys a pick-only line edit takes for its caret and its selection, so they never reach the form.
bool TxComboBox::keepsKeyWithoutEditor(const QKeyEvent &event) const
{
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return event.matches(QKeySequence::Copy);
    }
}

// Keys are tried in this order: the keyPressed handlers, select-all, Escape, the open list, the
// editor, and finally the keys a pick-only cell keeps. Escape is accepted even when no list is
// open.
void TxComboBox::keyPressEvent(QKeyEvent *event)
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
    if (event->key() == Qt::Key_Escape) {
        HideList();
        event->accept();
        return;
    }
    if (isListVisible() && FxInPlaceList->ListKeyDown(event)) {
        event->accept();
        return;
    }
    if (!isReadOnly()) {
        forwardToEditor(event); // a key the editor does not take stays ignored for the form
        return;
    }
    if (!keepsKeyWithoutEditor(*event)) {
        event->ignore();
        return;
    }
    // Copy works only with the whole text selected; any other key the cell keeps just drops the
    // selection.
    if (event->matches(QKeySequence::Copy) && m_allSelected)
        QGuiApplication::clipboard()->setText(m_text);
    else if (m_allSelected) {
        m_allSelected = false;
        update();
    }
    event->accept();
}

void TxComboBox::inputMethodEvent(QInputMethodEvent *event)
{
    forwardToEditor(event);
}

QVariant TxComboBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The editor fills the cell at rect(), so its caret geometry is already in the cell's
    // coordinates.
    if (!m_editor || query == Qt::ImHints || query == Qt::ImEnabled)
        return QWidget::inputMethodQuery(query);
    return m_editor->inputMethodQuery(query);
}

void TxComboBox::mousePressEvent(QMouseEvent *event)
{
    if (pressButton(*event)) {
        event->accept();
        return;
    }
    // The first press on a typeable cell creates its editor.
    if (!isReadOnly())
        forwardToEditor(event);
}

// A second press in quick succession is one more press of the button, never a word selection.
void TxComboBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void TxComboBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_buttonPressed) {
        // While the press belongs to the button, the sunk look follows the finger off the button
        // and back onto it.
        setButtonDown(buttonRect().contains(event->position().toPoint()));
        event->accept();
        return;
    }
    if (m_editor)
        m_editor->take(event);
}

void TxComboBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_buttonPressed && event->button() == Qt::LeftButton) {
        m_buttonPressed = false;
        // This is read before setButtonDown(false) resets it. A release away from the button
        // cancels the press.
        const bool onButton = m_buttonDown;
        setButtonDown(false);
        event->accept();
        if (onButton)
            ButtonClick();
        return;
    }
    if (m_editor)
        m_editor->take(event);
    // A release that isTap accepts within the cell sends clicked(); in pick-only style it also
    // opens or closes the list.
    if (!isTap(*event, rect()))
        return;
    Q_EMIT clicked();
    if (m_style == cxsDropDownList)
        DropDown();
}

void TxComboBox::focusInEvent(QFocusEvent *event)
{
    // A typeable cell gets its editor as soon as it has the focus, before entered() is sent.
    QWidget::focusInEvent(event);
    if (!isReadOnly()) {
        ensureEditor()->take(event); // the editor shows its caret
    } else {
        // Reached by the keyboard, a line edit selects its whole text.
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            selectAll();
        update();
    }
    Q_EMIT entered();
}

void TxComboBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_editor) {
        m_editor->take(event);
    } else {
        const Qt::FocusReason reason = event->reason();
        // Deactivating the window or opening a pop-up keeps the selection; other reasons drop it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_allSelected = false;
        update();
    }
    Q_EMIT exited();
}

void TxComboBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Recomputes the text rectangle, the editor geometry and the list width for the new size.
    SetEditRect();
}

void TxComboBox::paintEvent(QPaintEvent *)
{
    if (m_editor)
        return; // the editor covers the whole cell and paints the button itself
    QPainter painter(this);
    paintText(painter);
    paintButton(painter);
}

void TxComboBox::hideEvent(QHideEvent *event)
{
    HideList();
    QWidget::hideEvent(event);
}

void TxComboBox::changeEvent(QEvent *event)
{
    // Disabling closes the list and clears any held button, so a later release cannot click it.
    if (event->type() == QEvent::EnabledChange) {
        HideList();
        m_buttonPressed = false;
        m_buttonDown = false;
    }
    QWidget::changeEvent(event);
    // A new font changes FontHeight and the cached layout. The list's row heights catch up at the
    // next sizeRows() call.
    if (event->type() == QEvent::FontChange) {
        m_layout.reset();
        if (FxInPlaceList)
            FxInPlaceList->setFont(font());
        SetEditRect();
    } else if (event->type() == QEvent::PaletteChange) {
        // cellPalette() is derived from the widget palette, so the editor is given the new one.
        applyEditorLook();
    }
}

} // namespace velmora
