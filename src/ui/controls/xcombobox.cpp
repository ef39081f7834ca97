#include "ui/controls/xcombobox.h"

#include "ui/controls/controlpictures.h"
#include "ui/controls/controltypes.h"
#include "ui/controls/xinplacelist.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velmora {

TxComboBox::TxComboBox(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(this, &QLineEdit::textChanged, this, &TxComboBox::changed);
    setStyle(cxsDropDown);
    SetEditRect();
}

TxComboBox::~TxComboBox() = default;

TxInPlaceList *TxComboBox::list() const
{
    return const_cast<TxComboBox *>(this)->ensureList();
}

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

void TxComboBox::setItemIndex(int index)
{
    if (!FxInPlaceList) {
        // A row that does not exist selects nothing, as the list window would.
        m_itemIndex = index >= 0 && index < m_items.size() ? index : -1;
        return;
    }
    FxInPlaceList->setCurrentRow(index);
}

void TxComboBox::setStyle(TxComboBoxStyle style)
{
    m_style = style;
    setReadOnly(style == cxsDropDownList);
    if (style == cxsDropDown)
        clear();
}

void TxComboBox::setHLayout(TAlignment layout)
{
    m_hLayout = layout;
    setAlignment(horizontalAlignment(layout) | Qt::AlignTop);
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
    return palette().color(QPalette::Base);
}

void TxComboBox::setColor(const QColor &color)
{
    setPaletteColor(*this, QPalette::Base, color);
}

QColor TxComboBox::fontColor() const
{
    return palette().color(QPalette::Text);
}

void TxComboBox::setFontColor(const QColor &color)
{
    setPaletteColor(*this, QPalette::Text, color);
}

void TxComboBox::setColors(const QColor &color, const QColor &fontColor)
{
    QPalette p = palette();
    if (p.color(QPalette::Base) == color && p.color(QPalette::Text) == fontColor)
        return;
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Text, fontColor);
    setPalette(p);
    update();
}

bool TxComboBox::isListVisible() const
{
    return FxInPlaceList && FxInPlaceList->isVisible();
}

// One line of "Hg" placed at the top, centre or bottom of the cell, left of the drop button.
void TxComboBox::SetEditRect()
{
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
    // The line edit itself keeps one pixel above its line of text.
    setTextMargins(left, top - 1, width() - right, height() - top - FontHeight - 1);
    if (FxInPlaceList)
        FxInPlaceList->resize(width(), FxInPlaceList->height());
    update();
}

QRect TxComboBox::buttonRect() const
{
    if (m_ctl3D)
        return QRect(width() - ButtonWidth - 4, 0, ButtonWidth, height() - 4);
    return QRect(width() - ButtonWidth, 1, ButtonWidth, height() - 2);
}

void TxComboBox::paintButton(QPainter &painter) const
{
    const QRect button = buttonRect();
    painter.setClipRect(button);
    painter.fillRect(button, palette().color(m_buttonDown ? QPalette::Midlight : QPalette::Button));
    const QPixmap glyph = listButtonGlyph(isEnabled());
    QPoint at = button.center() - QPoint(glyph.width() / 2 - 1, glyph.height() / 2 - 1);
    if (m_buttonDown)
        at += QPoint(1, 1);
    painter.drawPixmap(at, glyph);
}

void TxComboBox::setButtonDown(bool down)
{
    if (m_buttonDown == down)
        return;
    m_buttonDown = down;
    update(buttonRect());
}

// A left press on the drop button is the button's, down to its release.
bool TxComboBox::pressButton(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton || !buttonRect().contains(event.position().toPoint()))
        return false;
    m_buttonPressed = true;
    setButtonDown(true);
    return true;
}

void TxComboBox::sizeRows()
{
    if (!FxInPlaceList)
        return;
    for (int i = 0; i < FxInPlaceList->count(); ++i)
        FxInPlaceList->item(i)->setSizeHint(QSize(0, FontHeight));
}

void TxComboBox::ButtonClick()
{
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
    HideList();
    QLineEdit::setVisible(visible);
}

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
    QLineEdit::keyPressEvent(event);
}

void TxComboBox::mousePressEvent(QMouseEvent *event)
{
    if (pressButton(*event)) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

// A second press in quick succession is one more press of the button, never a word selection.
void TxComboBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (pressButton(*event)) {
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void TxComboBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_buttonPressed) {
        setButtonDown(buttonRect().contains(event->position().toPoint()));
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TxComboBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_buttonPressed && event->button() == Qt::LeftButton) {
        m_buttonPressed = false;
        const bool onButton = m_buttonDown;
        setButtonDown(false);
        event->accept();
        if (onButton)
            ButtonClick();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (!isTap(*event, rect()))
        return;
    Q_EMIT clicked();
    if (m_style == cxsDropDownList)
        DropDown();
}

void TxComboBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT entered();
}

void TxComboBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    Q_EMIT exited();
}

void TxComboBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    SetEditRect();
}

void TxComboBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    paintButton(painter);
}

void TxComboBox::hideEvent(QHideEvent *event)
{
    HideList();
    QLineEdit::hideEvent(event);
}

void TxComboBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        HideList();
        m_buttonPressed = false;
        m_buttonDown = false;
    }
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        if (FxInPlaceList)
            FxInPlaceList->setFont(font());
        SetEditRect();
    }
}

} // namespace velmora
