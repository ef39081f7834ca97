#pragma once

#include "core/model/cellkind.h"
#include "core/model/cellplace.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace velmora {

class CellInput;
class TColorSpeedButton;
class TxCheckBox;
class TxComboBox;
class TxEdit;

// Wires the cell controls of an entry screen to the input cycle: each event of a control becomes
// one call into CellInput with the cell's place (from the control's name) and what the control
// holds. Decides only what is a widget matter: which focus changes are real entries and exits,
// and which list changes are the worker's picks.
class CellEvents : public QObject
{
    Q_OBJECT

public:
    CellEvents(CellInput &input, QObject *parent);

    // Connects a cell's control to the handlers of its kind, on the control's first focus, key or
    // tap.
    void wire(QWidget *control, CellKind kind);

    // Enter on a control (the keypad's Enter key, the hardware Enter key): commits its cell.
    void commit(QWidget *control);

    // The screen names its start cell before focusing it (see CellInput::setStartCell).
    void setStartCell(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControl(QWidget *control, CellKind kind);
    // The cell behind a control (from its name); false for a control that is no cell.
    static bool placeOf(const QWidget *control, CellPlace *place);
    // Focus changes that only come from the window being deactivated or reactivated (a message
    // box, the drop-down list) are not entries or exits of the cell.
    bool isRealEnter(QWidget *control);
    bool isRealExit(QWidget *control);

    void wireEdit(TxEdit *edit, CellPlace place);
    void wireList(TxComboBox *list, CellPlace place);
    void wireCheckBox(TxCheckBox *box, CellPlace place);
    void wireButton(TColorSpeedButton *button, CellPlace place, bool toggle);

    CellInput &m_input;
    QPointer<QWidget> m_entered;
    // Controls waiting for their first focus, key or tap, with their cell kind.
    QHash<QObject *, CellKind> m_unwired;
};

} // namespace velmora
