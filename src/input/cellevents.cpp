/*
 * Connects each cell control's signals to handlers that move data between the control, the cell
 * model and the record store. wire chooses the handlers by the control's class; each handler
 * recovers the cell's row and column from the control's object name, and most do their work inside
 * guarded. Entry and exit handlers share m_entered, so a repeated focus-in or a lost window
 * activation is not treated as a new entry or exit. Edits and lists commit on Enter or a pick by
 * writing the record, running the cell's onClick command line and moving focus to the cell whose
 * tag is TagIDNextPos.
 */
#include "input/cellevents.h"

#include "command/commandcontext.h"
#include "command/commandrunner.h"
#include "command/conditions.h"
#include "command/screencommands.h"
#include "common/error.h"
#include "controls/colorspeedbutton.h"
#include "controls/xcheckbox.h"
#include "controls/xcombobox.h"
#include "controls/xedit.h"
#include "controls/xpanel.h"
#include "entry/cellcontrols.h"
#include "entry/cellstyle.h"
#include "entry/dialogs.h"
#include "entry/velmora02frm.h"
#include "input/changedataformat.h"
#include "input/entrycleanup.h"
#include "input/keypad.h"
#include "records/recordstore.h"

#include <QKeyEvent>
#include <QScrollArea>

namespace velmora {
namespace {

const QString kConditionHead = QStringLiteral("以下の入力項目が、入力条件として登録されています。");
const QString kCancelTail = QStringLiteral("先に、上記の入力条件のデータを取消してください。");
const QString kLeaveTitle = QStringLiteral("終了前の確認");
const QString kLeaveQuestion = QStringLiteral("入力画面を終了しメニューに戻ります。よろしいですか");
const QString kCrLf = QStringLiteral("\r\n");

// Shows a text in an edit with the cursor at its end; an unchanged text is left alone, since
// rebuilding the edit's document is the dearest step of a focus change.
void showInEdit(TxEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
    edit->moveCursor(QTextCursor::End);
}

bool isEnterKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

CellEvents::CellEvents(Tvelmora02Frm &form) : QObject(&form), m_form(form) {}

QString CellEvents::inputMessage(const EntryFormState &state)
{
    // The message is the fixed heading, a blank line, then the condition text held in
    // state.MESSAGE_CONDITION, with CR LF line breaks.
    return kConditionHead + kCrLf + kCrLf + state.MESSAGE_CONDITION;
}

QString CellEvents::cancelMessage(const EntryFormState &state)
{
    return inputMessage(state) + kCrLf + kCancelTail;
}

void CellEvents::wire(QWidget *control, const QString &cellType)
{
    if (auto *edit = qobject_cast<TxEdit *>(control)) {
        connect(edit, &TxEdit::entered, this, [this, edit] { EditEnter(edit); });
        connect(edit, &TxEdit::exited, this, [this, edit] { EditExit(edit); });
        connect(edit, &TxEdit::clicked, this, [this, edit] { EditClick(edit); });
        // Only Return or Enter reaches EditKeyPress. It receives 13, sets it to 0 when it takes
        // the key, and handled is set true only in that case.
        connect(edit, &TxEdit::keyPressed, this, [this, edit](QKeyEvent *event, bool *handled) {
            if (!isEnterKey(event))
                return;
            int key = 13;
            EditKeyPress(edit, key);
            *handled = key == 0;
        });
    } else if (auto *list = qobject_cast<TxComboBox *>(control)) {
        connect(list, &TxComboBox::entered, this, [this, list] { ComboBoxEnter(list); });
        connect(list, &TxComboBox::exited, this, [this, list] { ComboBoxExit(list); });
        connect(list, &TxComboBox::changed, this, [this, list] { ComboBoxChange(list); });
        connect(list, &TxComboBox::clicked, this, [this, list] { ComboBoxClick(list); });
        connect(list, &TxComboBox::keyPressed, this, [this, list](QKeyEvent *event, bool *handled) {
            // An open drop-down list takes Enter as the pick of its row.
            if (!isEnterKey(event) || list->isListVisible())
                return;
            int key = 13;
            ComboBoxKeyPress(list, key);
            *handled = key == 0;
        });
    } else if (auto *box = qobject_cast<TxCheckBox *>(control)) {
        connect(box, &TxCheckBox::entered, this, [this, box] { CheckBoxEnter(box); });
        connect(box, &TxCheckBox::exited, this, [this, box] { CheckBoxExit(box); });
        connect(box, &TxCheckBox::clicked, this, [this, box] { CheckBoxClick(box); });
    } else if (auto *button = qobject_cast<TColorSpeedButton *>(control)) {
        connect(button, &QAbstractButton::pressed, this,
                [this, button] { ButtonMouseDown(button); });
        connect(button, &QAbstractButton::released, this,
                [this, button] { ButtonMouseUp(button); });
        // Toggle cells ("G") get ToggleBtnClick on a click and other buttons get ButtonClick;
        // press and release go to the same handlers for both kinds.
        if (cellType == u"G")
            connect(button, &QAbstractButton::clicked, this,
                    [this, button] { ToggleBtnClick(button); });
        else
            connect(button, &QAbstractButton::clicked, this,
                    [this, button] { ButtonClick(button); });
    }
}

void CellEvents::showError(const QString &message)
{
    m_form.showError(message);
}

bool CellEvents::placeOf(const QWidget *control, CellPlace *place) const
{
    // False for a null control or an object name that cellFromControlName cannot read, so handlers
    // return early for widgets not made by createCellControl.
    return control && cellFromControlName(control->objectName(), &place->row, &place->column);
}

TCellAttr &CellEvents::cellAt(CellPlace place)
{
    return m_form.model().grid().cell(place.row, place.column);
}

void CellEvents::setColors(QWidget *control, const ColorPair &colors)
{
    // Both colours are converted before either is applied, so a bad colour text throws before the
    // control changes. Edits are compared first so that an unchanged colour is not set again.
    const QColor background = cellColor(colors.background);
    const QColor font = cellColor(colors.font);
    if (auto *edit = qobject_cast<TxEdit *>(control)) {
        if (edit->color() != background)
            edit->setColor(background);
        if (edit->fontColor() != font)
            edit->setFontColor(font);
    } else if (auto *list = qobject_cast<TxComboBox *>(control)) {
        list->setColor(background);
        list->setFontColor(font);
    } else if (auto *button = qobject_cast<TColorSpeedButton *>(control)) {
        button->setColor(background);
        button->setFontColor(font);
    }
}

void CellEvents::advanceFrom(CellPlace place)
{
    CellPlace next;
    // Nothing moves when no cell carries the TagIDNextPos tag.
    if (findCellByTag(m_form.model().grid(), cellAt(place).TagIDNextPos, &next))
        m_form.focusCell(next.row, next.column);
}

void CellEvents::showKeyPadFor(const TCellAttr &cell)
{
    // Any value other than "off", empty included, shows the keypad; this method never hides it.
    if (cell.KbdShowFocused != u"off")
        m_form.KeyPadShow(true);
}

void CellEvents::showKeyPadOnEntry(QWidget *control, const TCellAttr &cell)
{
    // The start cell's entry arrives when the window first becomes active, after the screen has
    // decided about the keypad: the screen's own setting wins there.
    const bool startEntry = m_startCell == control;
    // m_startCell is cleared on the first entry of any control, so the exception applies at most
    // once.
    m_startCell = nullptr;
    if (!startEntry)
        showKeyPadFor(cell);
}

void CellEvents::writeCell(CellPlace place)
{
    m_form.records().write(place.row, place.column, ENTRY_ORDINARY, QString());
}

bool CellEvents::isRealEnter(QWidget *control)
{
    // A second entered signal for the same control, with no real exit in between, is ignored.
    if (m_entered == control)
        return false;
    m_entered = control;
    return true;
}

bool CellEvents::isRealExit(QWidget *control)
{
    // The window still names the control as its focus: only the window lost the activation.
    if (control->window()->focusWidget() == control)
        return false;
    // m_entered is cleared only when it names this control, so a late exit does not erase the mark
    // of a control entered since.
    if (m_entered == control)
        m_entered = nullptr;
    return true;
}

// ---- edits

void CellEvents::EditEnter(TxEdit *edit)
{
    CellPlace place;
    if (!placeOf(edit, &place) || !isRealEnter(edit))
        return;
    guarded([&] {
        const TCellAttr &cell = cellAt(place);
        EntryFormState &state = m_form.model().state();
        showKeyPadOnEntry(edit, cell);
        m_form.keyPad().KbdChangeButtonFace(cell.CellType, cell.Params, 0);
        setColors(edit, focusedColors(cell));
        showInEdit(edit, cleanUpEntry(cell.CellType, edit->text()));
        // startInput marks an open edit: EditExit stores the value only while it is set, and a
        // completed Enter commit clears it.
        state.startInput = true;
        if (cell.CellType == u"J")
            m_touchKeyboard.open();
        m_form.kbdDescPanel()->setCaption(cell.Desc);
        if (state.inpPos == u"K")
            m_form.kbdDataPanel()->setCaption(edit->text());
    });
}

void CellEvents::storeEditValue(TxEdit *edit, CellPlace place)
{
    TCellAttr &cell = cellAt(place);
    QString text = edit->text();
    // Data keeps the text as typed and DataFormatted gets ChangeDataFormat's result; an empty text
    // is stored empty without formatting, and the record is written either way.
    cell.Data = text;
    if (!text.isEmpty()) {
        text = ChangeDataFormat(cell.CellType, text, cell.Format);
        showInEdit(edit, text);
    }
    cell.DataFormatted = text;
    writeCell(place);
}

void CellEvents::EditKeyPress(TxEdit *edit, int &key)
{
    CellPlace place;
    if (key != 13 || !placeOf(edit, &place))
        return;
    // The key is zeroed before guarded runs, so the Enter counts as taken even when the commit is
    // refused or fails.
    key = 0;
    guarded([&] {
        EntryModel &model = m_form.model();
        TCellAttr &cell = cellAt(place);
        cell.Data = edit->text();
        // When checkCondition with "I" and the cell's CndInp is true for a non-empty value, the
        // message is shown, the edit and Data are cleared, and nothing is stored or written.
        if (!cell.Data.isEmpty() && checkCondition(model, QStringLiteral("I"), cell.CndInp)) {
            m_form.showMessage(inputMessage(model.state()));
            edit->setText(QString());
            cellAt(place).Data.clear();
            return;
        }
        storeEditValue(edit, place);
        // An error in the line ends the commit there: the worker stays on the cell.
        if (!m_form.runner().ExecCommand(cellAt(place).onClick))
            return;
        // With outOfRange set after the command line, startInput stays true and the focus stays on
        // the cell.
        if (!model.state().outOfRange) {
            model.state().startInput = false;
            advanceFrom(place);
        }
    });
}

void CellEvents::EditExit(TxEdit *edit)
{
    CellPlace place;
    if (!placeOf(edit, &place) || !isRealExit(edit))
        return;
    EntryFormState &state = m_form.model().state();
    guarded([&] {
        setColors(edit, editExitColors(cellAt(place), edit->text().isEmpty()));
        if (state.startInput) {
            // Left without Enter: the value is kept, but neither the input condition nor the
            // cell's command line is looked at.
            storeEditValue(edit, place);
            state.startInput = false;
        }
    });
    // These steps run on every real exit, whether or not an edit was open.
    m_touchKeyboard.close();
    m_form.kbdDescPanel()->setCaption(QString());
    if (state.inpPos == u"K")
        m_form.kbdDataPanel()->setCaption(QString());
}

void CellEvents::EditClick(TxEdit *edit)
{
    CellPlace place;
    if (placeOf(edit, &place))
        showKeyPadFor(cellAt(place));
}

// ---- lists

void CellEvents::ComboBoxEnter(TxComboBox *list)
{
    CellPlace place;
    if (!placeOf(list, &place) || !isRealEnter(list))
        return;
    guarded([&] {
        const TCellAttr &cell = cellAt(place);
        showKeyPadOnEntry(list, cell);
        m_form.keyPad().KbdChangeButtonFace(QStringLiteral("L"), cell.Params, 0);
        setColors(list, focusedColors(cell));
        m_form.kbdDescPanel()->setCaption(cell.Desc);
        // cbChange is turned on here, so only list changes after a real entry reach
        // ComboBoxChange.
        m_form.model().state().cbChange = true;
    });
}

void CellEvents::ComboBoxChange(TxComboBox *list)
{
    CellPlace place;
    if (!m_form.model().state().cbChange || !placeOf(list, &place))
        return;
    guarded([&] {
        // value() gives an empty text for index -1 or any index outside the items, so a list with
        // no selection stores an empty Data.
        cellAt(place).Data = list->items().value(list->itemIndex());
        writeCell(place);
        if (m_form.runner().ExecCommand(cellAt(place).onClick))
            advanceFrom(place);
    });
}

void CellEvents::ComboBoxKeyPress(TxComboBox *list, int &key)
{
    CellPlace place;
    if (key != 13 || !placeOf(list, &place))
        return;
    key = 0;
    guarded([&] {
        // Enter writes the record for the Data already held by the cell; the list's selection is
        // not read again here.
        writeCell(place);
        if (m_form.runner().ExecCommand(cellAt(place).onClick))
            advanceFrom(place);
    });
}

void CellEvents::ComboBoxExit(TxComboBox *list)
{
    CellPlace place;
    if (!placeOf(list, &place) || !isRealExit(list))
        return;
    // A list with a selected row (itemIndex 0 or more) gets the exit colours for a filled cell.
    guarded([&] { setColors(list, listExitColors(cellAt(place), list->itemIndex() >= 0)); });
    list->HideList();
    m_form.kbdDescPanel()->setCaption(QString());
}

void CellEvents::ComboBoxClick(TxComboBox *list)
{
    CellPlace place;
    if (placeOf(list, &place))
        showKeyPadFor(cellAt(place));
}

// ---- frame

void CellEvents::UnLockbtnClick()
{
    // Re-enables sH and sV, hides LockPanel, focuses the cell named in the session's CellInfo and,
    // when that cell is an edit, runs its Enter commit again through EditKeyPress.
    m_form.sH()->setEnabled(true);
    m_form.sV()->setEnabled(true);
    m_form.LockPanel()->hide();
    const TCellInfo &checked = m_form.model().session().CellInfo;
    m_form.focusCell(checked.Row, checked.Column);
    if (auto *edit = qobject_cast<TxEdit *>(m_form.cellControl(checked.Row, checked.Column))) {
        int key = 13;
        EditKeyPress(edit, key);
    }
}

void CellEvents::scrnListChange()
{
    // The identifier is taken from scrnIDList at the same position as the pick in scrnList, so the
    // two lists must stay in the same order; a negative position or an empty identifier changes
    // nothing.
    const int position = m_form.scrnList()->itemIndex();
    const QString scrnID = m_form.scrnIDList()->items().value(position);
    if (position < 0 || scrnID.isEmpty())
        return;
    guarded([&] { changeScreen(m_form.runner().context(), scrnID); });
}

void CellEvents::scrnListExit(TxComboBox *list)
{
    list->HideList();
}

void CellEvents::docNameClick()
{
    // Only a Yes ends the screen, with ResultBackToLists as the modal result.
    if (m_form.dialogs().askWarning(&m_form, kLeaveTitle, kLeaveQuestion))
        m_form.done(Tvelmora02Frm::ResultBackToLists);
}

} // namespace velmora
