/*
 * Builds and drives the drop-down list of a combo box: a frameless tool window whose current row
 * follows the pointer. On a left release, or on Return or Enter, it copies the current row's text
 * into the combo box and asks the combo box to hide it. The combo box passes keys to ListKeyDown
 * while the list is open, and the list itself handles only mouse moves and releases.
 */
#include "ui/controls/xinplacelist.h"

#include "ui/controls/xcombobox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace velmora {

TxInPlaceList::TxInPlaceList(TxComboBox *comboBox) : QListWidget(comboBox), m_comboBox(comboBox)
{
    // Tool with WindowDoesNotAcceptFocus, together with WA_ShowWithoutActivating, keeps the combo
    // box's window active and its focus where it is while the list shows.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setMouseTracking(true);
    viewport()->setMouseTracking(true); // the rows follow the pointer without a press
    hide();
}

void TxInPlaceList::selectRowAt(const QPoint &pos)
{
    const QModelIndex index = indexAt(pos);
    if (index.isValid())
        setCurrentRow(index.row());
}

void TxInPlaceList::mouseMoveEvent(QMouseEvent *event)
{
    selectRowAt(event->position().toPoint());
    event->accept();
}

void TxInPlaceList::mouseReleaseEvent(QMouseEvent *event)
{
    // Other buttons neither pick nor close the list.
    if (event->button() != Qt::LeftButton)
        return;
    selectRowAt(event->position().toPoint());
    ListClick();
    m_comboBox->HideList();
}

void TxInPlaceList::ListClick()
{
    const QListWidgetItem *item = currentItem();
    if (item != nullptr)
        m_comboBox->setText(item->text());
}

bool TxInPlaceList::ListKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        // Clamped at both ends, so Up on row 0 stays on row 0; with no current row (-1), Up and
        // Down both land on row 0.
        setCurrentRow(std::max(currentRow() - 1, 0));
        return true;
    case Qt::Key_Down:
        setCurrentRow(std::min(currentRow() + 1, count() - 1));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ListClick();
        m_comboBox->HideList();
        return true;
    case Qt::Key_Escape:
        m_comboBox->HideList();
        return true;
    default:
        return false;
    }
}

} // namespace velmora
