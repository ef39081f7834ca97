#pragma once

#include "core/common/error.h"
#include "core/input/touchkeyboard.h"
#include "core/model/cellrules.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace velmora {

struct EntryFormState;
struct TCellAttr;
class TColorSpeedButton;
class TxCheckBox;
class TxComboBox;
class TxEdit;
class Tvelmora02Frm;

// What the entry screen does when its cell controls gain or lose the focus, are tapped or get
// Enter: the focus colours, storing the value into the cell and the record table, running the
// cell's onClick line, moving on to the next cell, the input and cancel conditions, the radio
// groups of check boxes and toggle buttons. Owned by the form; each handler catches a
// velmora::Error at its edge and shows it, so the screen stays usable.
class CellEvents : public QObject
{
    Q_OBJECT

public:
    explicit CellEvents(Tvelmora02Frm &form);

    // Connects a cell's control to the handlers of its kind.
    void wire(QWidget *control, const QString &cellType);

    void EditEnter(TxEdit *edit);
    void EditExit(TxEdit *edit);
    // Acts on key 13 only (commits and sets key to 0); other keys are left to the edit.
    void EditKeyPress(TxEdit *edit, int &key);
    void EditClick(TxEdit *edit);

    void ComboBoxEnter(TxComboBox *list);
    void ComboBoxExit(TxComboBox *list);
    void ComboBoxChange(TxComboBox *list);
    void ComboBoxKeyPress(TxComboBox *list, int &key);
    void ComboBoxClick(TxComboBox *list);

    void CheckBoxEnter(TxCheckBox *box);
    void CheckBoxExit(TxCheckBox *box);
    void CheckBoxClick(TxCheckBox *box);

    void ButtonMouseDown(TColorSpeedButton *button);
    void ButtonMouseUp(TColorSpeedButton *button);
    void ButtonClick(TColorSpeedButton *button);
    void ToggleBtnClick(TColorSpeedButton *button);

    void UnLockbtnClick();
    void scrnListChange();
    void scrnListExit(TxComboBox *list);
    void docNameClick();

    // The message of an unmet input condition, and of a cancel condition, from MESSAGE_CONDITION.
    static QString inputMessage(const EntryFormState &state);
    static QString cancelMessage(const EntryFormState &state);

    // The screen puts its start cell here before focusing it: that first entry leaves the
    // keypad as the screen's setting has it.
    void setStartCell(QWidget *control) { m_startCell = control; }

    TouchKeyboard &touchKeyboard() { return m_touchKeyboard; }
    // How long a tapped button shows its focused colours.
    int flashMilliseconds = 100;

private:
    // Runs a handler's body; a velmora::Error ends it and is shown, the screen stays usable.
    template <typename F> void guarded(F &&body)
    {
        try {
            body();
        } catch (const Error &error) {
            showError(error.message());
        }
    }
    void showError(const QString &message);
    // The cell behind a control (from its name); false for a control that is no cell.
    bool placeOf(const QWidget *control, CellPlace *place) const;
    TCellAttr &cellAt(CellPlace place);
    void setColors(QWidget *control, const ColorPair &colors);
    void advanceFrom(CellPlace place);
    void showKeyPadFor(const TCellAttr &cell);
    void showKeyPadOnEntry(QWidget *control, const TCellAttr &cell);
    // Data, formatting, DataFormatted and the write shared by Enter and leaving an edit.
    void storeEditValue(TxEdit *edit, CellPlace place);
    void writeCell(CellPlace place);
    void setToggle(CellPlace place, bool on);
    // Focus changes that only come from the window being deactivated or reactivated (a message
    // box, the drop-down list) are not entries or exits of the cell.
    bool isRealEnter(QWidget *control);
    bool isRealExit(QWidget *control);

    Tvelmora02Frm &m_form;
    TouchKeyboard m_touchKeyboard;
    QPointer<QWidget> m_entered;
    QPointer<QWidget> m_startCell;
};

} // namespace velmora
