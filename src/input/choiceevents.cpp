// The entry screen's handlers for check boxes, buttons and toggle buttons: the cells that are
// tapped rather than typed into, with their radio groups.
#include "command/commandrunner.h"
#include "command/conditions.h"
#include "controls/colorspeedbutton.h"
#include "controls/xcheckbox.h"
#include "controls/xpanel.h"
#include "entry/cellcontrols.h"
#include "entry/velmora02frm.h"
#include "input/cellevents.h"

#include <QThread>

namespace velmora {

// ---- check boxes

void CellEvents::CheckBoxEnter(TxCheckBox *box)
{
    // Runs only when placeOf finds the box's cell and isRealEnter accepts the focus change. The
    // key pad is hidden because a check box takes no typed text. The cell's description stays in
    // the panel until CheckBoxExit clears it.
    CellPlace place;
    if (!placeOf(box, &place) || !isRealEnter(box))
        return;
    m_form.KeyPadShow(false);
    guarded([&] { box->setColor(cellColor(cellAt(place).ColorFocused)); });
    m_form.kbdDescPanel()->setCaption(cellAt(place).Desc);
}

void CellEvents::CheckBoxExit(TxCheckBox *box)
{
    CellPlace place;
    if (!placeOf(box, &place) || !isRealExit(box))
        return;
    guarded([&] {
        const TCellAttr &cell = cellAt(place);
        // Leaves the box coloured by its value: the entered colour while it is checked, the plain
        // colour otherwise.
        box->setColor(cellColor(box->isChecked() ? cell.ColorEntered : cell.Color));
    });
    m_form.kbdDescPanel()->setCaption(QString());
}

void CellEvents::CheckBoxClick(TxCheckBox *box)
{
    CellPlace place;
    if (!placeOf(box, &place))
        return;
    guarded([&] {
        EntryModel &model = m_form.model();
        // The tap has already flipped the box, so checked is its new state. A true input condition
        // (I) refuses the tick, and a true cancel condition (C) refuses the untick. In either case
        // the message is shown and the box is flipped back.
        const bool checked = box->isChecked();
        if (checked && checkCondition(model, QStringLiteral("I"), cellAt(place).CndInp)) {
            m_form.showMessage(inputMessage(model.state()));
            box->setChecked(false);
            return;
        }
        if (!checked && checkCondition(model, QStringLiteral("C"), cellAt(place).CndCan)) {
            m_form.showMessage(cancelMessage(model.state()));
            box->setChecked(true);
            return;
        }
        TCellAttr &cell = cellAt(place);
        box->setColor(cellColor(checked ? cell.ColorEntered : cell.Color));
        // The cell stores 1 or 0 and is written before the rest of the group is touched.
        cell.Data = checked ? QStringLiteral("1") : QStringLiteral("0");
        writeCell(place);
        const QString group = cell.CheckBoxGroupID;
        // Ticking a box that has a group ID clears the X-type members that groupMembers returns. A
        // member's control is unticked and recoloured when it has one, and its data is set to 0
        // and written in any case. For example, with A, B and C in group g, ticking B leaves A and
        // C at 0.
        if (checked && !group.isEmpty()) {
            for (CellPlace other : groupMembers(model.grid(), QStringLiteral("X"), group, place)) {
                if (auto *otherBox =
                        qobject_cast<TxCheckBox *>(m_form.cellControl(other.row, other.column))) {
                    otherBox->setChecked(false);
                    otherBox->setColor(cellColor(cellAt(other).Color));
                }
                cellAt(other).Data = QStringLiteral("0");
                writeCell(other);
            }
        }
        // An error in the line ends the tap there: the worker stays on the cell.
        if (checked && !m_form.runner().ExecCommand(cellAt(place).onClick))
            return;
        // Reached after an untick, or after a tick whose line ran without an error.
        advanceFrom(place);
    });
}

// ---- buttons and toggle buttons

void CellEvents::ButtonMouseDown(TColorSpeedButton *button)
{
    CellPlace place;
    if (placeOf(button, &place))
        guarded([&] { setColors(button, focusedColors(cellAt(place))); });
}

void CellEvents::ButtonMouseUp(TColorSpeedButton *button)
{
    CellPlace place;
    if (placeOf(button, &place))
        guarded([&] { setColors(button, normalColors(cellAt(place))); });
}

void CellEvents::ButtonClick(TColorSpeedButton *button)
{
    CellPlace place;
    if (!placeOf(button, &place))
        return;
    guarded([&] {
        // A short flash shows the tap; only this button is repainted, no other input is handled.
        setColors(button, focusedColors(cellAt(place)));
        button->repaint();
        // msleep blocks the GUI thread for flashMilliseconds. repaint() rather than update() is
        // needed so that each colour reaches the screen before and after the pause.
        QThread::msleep(static_cast<unsigned long>(flashMilliseconds));
        setColors(button, normalColors(cellAt(place)));
        button->repaint();
        EntryModel &model = m_form.model();
        // A button has only the input condition, and it never moves on from its cell: it either
        // shows the refusal or runs its line.
        if (checkCondition(model, QStringLiteral("I"), cellAt(place).CndInp))
            m_form.showMessage(inputMessage(model.state()));
        else
            m_form.runner().ExecCommand(cellAt(place).onClick);
    });
}

void CellEvents::setToggle(CellPlace place, bool on)
{
    // Keeps the value and the button in step: on shows the entered colour pair, off the normal
    // pair. A cell without a TColorSpeedButton control is still stored and written.
    TCellAttr &cell = cellAt(place);
    cell.Data = on ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *button =
            qobject_cast<TColorSpeedButton *>(m_form.cellControl(place.row, place.column))) {
        button->setChecked(on);
        setColors(button,
                  on ? ColorPair{cell.ColorEntered, cell.FontColorEntered} : normalColors(cell));
    }
    writeCell(place);
}

void CellEvents::ToggleBtnClick(TColorSpeedButton *button)
{
    CellPlace place;
    if (!placeOf(button, &place))
        return;
    guarded([&] {
        EntryModel &model = m_form.model();
        const QString data = cellAt(place).Data;
        // Any value other than empty or 0 counts as on, but only exactly 1 shows the button as
        // checked. For example, Data 2 is treated as on, shows unchecked, and the tap turns it
        // off.
        const bool wasOn = !data.isEmpty() && data != u"0";
        // The tap has toggled the button already; the cell's value decides what it shows.
        button->setChecked(data == u"1");
        // Turning on is checked against the input condition, turning off against the cancel
        // condition. A refusal leaves both the value and the button as they were.
        if (data != u"1" && checkCondition(model, QStringLiteral("I"), cellAt(place).CndInp)) {
            m_form.showMessage(inputMessage(model.state()));
            return;
        }
        if (wasOn && checkCondition(model, QStringLiteral("C"), cellAt(place).CndCan)) {
            m_form.showMessage(cancelMessage(model.state()));
            return;
        }
        setToggle(place, !wasOn);
        const QString group = cellAt(place).CheckBoxGroupID;
        if (!group.isEmpty()) {
            // Every G-type member of the group whose value is 1 is turned off, whether this button
            // went on or off.
            for (CellPlace other : groupMembers(model.grid(), QStringLiteral("G"), group, place)) {
                if (cellAt(other).Data == u"1")
                    setToggle(other, false);
            }
        }
        // Only a toggle that is now on runs its line; an error in that line keeps the worker on
        // the cell.
        if (cellAt(place).Data == u"1" && !m_form.runner().ExecCommand(cellAt(place).onClick))
            return;
        advanceFrom(place);
    });
}

} // namespace velmora
