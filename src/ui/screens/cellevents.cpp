#include "ui/screens/cellevents.h"

#include "core/input/cellinput.h"
#include "core/model/cellstyle.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/controls/xcheckbox.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xedit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

namespace velmora {
namespace {

bool isEnterKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

CellEvents::CellEvents(CellInput &input, QObject *parent) : QObject(parent), m_input(input) {}

bool CellEvents::placeOf(const QWidget *control, CellPlace *place)
{
    return control && cellFromControlName(control->objectName(), &place->row, &place->column);
}

bool CellEvents::isRealEnter(QWidget *control)
{
    if (m_entered == control)
        return false;
    if (QWidget *left = m_entered) {
        // The focus moved on while the window was inactive (a line that showed a box moved it
        // before the window manager gave the window back its activation): the cell left then
        // only saw the deactivation. Its exit comes now, before the new cell's entry.
        QFocusEvent exit(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(left, &exit);
    }
    m_entered = control;
    return true;
}

bool CellEvents::isRealExit(QWidget *control)
{
    // The window still names the control as its focus: only the window lost the activation.
    if (control->window()->focusWidget() == control)
        return false;
    if (m_entered == control)
        m_entered = nullptr;
    return true;
}

void CellEvents::setStartCell(QWidget *control)
{
    CellPlace place;
    if (placeOf(control, &place))
        m_input.setStartCell(place);
}

void CellEvents::wire(QWidget *control, CellKind kind)
{
    if (!qobject_cast<TxEdit *>(control) && !qobject_cast<TxComboBox *>(control) &&
        !qobject_cast<TxCheckBox *>(control) && !qobject_cast<TColorSpeedButton *>(control))
        return; // a panel takes no input
    // Connected when the worker first reaches the cell: a screen has thousands of cells and
    // each connection costs memory, while every way in (focus, key, tap) is an event first.
    m_unwired.insert(control, kind);
    control->installEventFilter(this);
}

bool CellEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        if (const auto pending = m_unwired.constFind(watched); pending != m_unwired.constEnd()) {
            const CellKind kind = *pending;
            m_unwired.erase(pending);
            watched->removeEventFilter(this);
            connectControl(static_cast<QWidget *>(watched), kind);
        }
        break;
    default:
        break;
    }
    return false; // the control handles the event as always, now connected
}

void CellEvents::connectControl(QWidget *control, CellKind kind)
{
    // A control's name, and so its cell, is fixed when it is made.
    CellPlace place;
    if (!placeOf(control, &place))
        return;
    if (auto *edit = qobject_cast<TxEdit *>(control))
        wireEdit(edit, place);
    else if (auto *list = qobject_cast<TxComboBox *>(control))
        wireList(list, place);
    else if (auto *box = qobject_cast<TxCheckBox *>(control))
        wireCheckBox(box, place);
    else if (auto *button = qobject_cast<TColorSpeedButton *>(control))
        wireButton(button, place, kind == CellKind::Toggle);
}

void CellEvents::wireEdit(TxEdit *edit, CellPlace place)
{
    connect(edit, &TxEdit::entered, this, [=, this] {
        if (isRealEnter(edit))
            m_input.enterEdit(place, edit->text());
    });
    connect(edit, &TxEdit::exited, this, [=, this] {
        if (isRealExit(edit))
            m_input.leaveEdit(place, edit->text());
    });
    connect(edit, &TxEdit::clicked, this, [=, this] { m_input.tapCell(place); });
    connect(edit, &TxEdit::keyPressed, this, [=, this](QKeyEvent *event, bool *handled) {
        if (!isEnterKey(event))
            return;
        m_input.commitEdit(place, edit->text());
        *handled = true;
    });
}

void CellEvents::wireList(TxComboBox *list, CellPlace place)
{
    connect(list, &TxComboBox::entered, this, [=, this] {
        if (isRealEnter(list))
            m_input.enterList(place);
    });
    connect(list, &TxComboBox::exited, this, [=, this] {
        if (!isRealExit(list))
            return;
        m_input.leaveList(place, list->itemIndex() >= 0);
        list->HideList();
    });
    // The screen shows a program's value with the list's signals blocked, so every change that
    // arrives here is the worker's pick.
    connect(list, &TxComboBox::changed, this,
            [=, this] { m_input.pickListItem(place, list->items().value(list->itemIndex())); });
    connect(list, &TxComboBox::clicked, this, [=, this] { m_input.tapCell(place); });
    connect(list, &TxComboBox::keyPressed, this, [=, this](QKeyEvent *event, bool *handled) {
        // An open drop-down list takes Enter as the pick of its row.
        if (!isEnterKey(event) || list->isListVisible())
            return;
        m_input.commitList(place);
        *handled = true;
    });
}

void CellEvents::wireCheckBox(TxCheckBox *box, CellPlace place)
{
    connect(box, &TxCheckBox::entered, this, [=, this] {
        if (isRealEnter(box))
            m_input.enterCheckBox(place);
    });
    connect(box, &TxCheckBox::exited, this, [=, this] {
        if (isRealExit(box))
            m_input.leaveCheckBox(place, box->isChecked());
    });
    connect(box, &TxCheckBox::clicked, this,
            [=, this] { m_input.tapCheckBox(place, box->isChecked()); });
}

void CellEvents::wireButton(TColorSpeedButton *button, CellPlace place, bool toggle)
{
    connect(button, &QAbstractButton::pressed, this, [=, this] { m_input.pressButton(place); });
    connect(button, &QAbstractButton::released, this, [=, this] { m_input.releaseButton(place); });
    if (toggle)
        connect(button, &QAbstractButton::clicked, this, [=, this] { m_input.tapToggle(place); });
    else
        connect(button, &QAbstractButton::clicked, this, [=, this] { m_input.tapButton(place); });
}

void CellEvents::commit(QWidget *control)
{
    CellPlace place;
    if (!placeOf(control, &place))
        return;
    if (auto *edit = qobject_cast<TxEdit *>(control))
        m_input.commitEdit(place, edit->text());
    else if (qobject_cast<TxComboBox *>(control))
        m_input.commitList(place);
    else if (auto *box = qobject_cast<TxCheckBox *>(control))
        m_input.tapCheckBox(place, box->isChecked());
}

} // namespace velmora
