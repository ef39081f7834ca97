/*
 * Carries out the entry screen's per-cell handlers for edits, lists, check boxes, push buttons and
 * toggle buttons. A commit generally runs in a fixed order: check the condition through
 * checkCondition, store the value through ValueWriter::takeInput, record it with
 * RecordStore::write, run the cell's onClick line through CommandRunner, then focus the cell named
 * by TagIDNextPos. When an input or cancel condition holds, a message built from MESSAGE_CONDITION
 * is shown and the widget is put back, with nothing stored. EntryFormState::startInput marks an
 * edit in progress from enterEdit until a commit or leave, and m_startCell is used up by the first
 * cell entry.
 */
#include "core/input/cellinput.h"

#include "core/commands/commandrunner.h"
#include "core/commands/conditions.h"
#include "core/common/error.h"
#include "core/exchange/serverlink.h"
#include "core/format/changedataformat.h"
#include "core/format/entrycleanup.h"
#include "core/input/serverlist.h"
#include "core/model/entrymodel.h"
#include "core/model/valuewriter.h"
#include "core/records/recordstore.h"
#include "core/screen/screenport.h"

namespace velmora {
namespace {

const QString kConditionHead = QStringLiteral("以下の入力項目が、入力条件として登録されています。");
const QString kCancelTail = QStringLiteral("先に、上記の入力条件のデータを取消してください。");
const QString kLeaveTitle = QStringLiteral("終了前の確認");
const QString kLeaveQuestion = QStringLiteral("入力画面を終了しメニューに戻ります。よろしいですか");
const QString kCrLf = QStringLiteral("\r\n");
// "I" and "C" choose which condition checkCondition tests; "1" and "0" are the stored values of a
// set and a cleared check box or toggle.
const QString kInput = QStringLiteral("I");
const QString kCancel = QStringLiteral("C");
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");
const QString kValueNotFound = QStringLiteral("指定した値が見つかりません。");

} // namespace

CellInput::CellInput(EntryModel &model, ValueWriter &values, RecordStore &records,
                     CommandRunner &runner, ScreenPort &screen)
    : m_model(model), m_values(values), m_records(records), m_runner(runner), m_screen(screen)
{}

QString CellInput::inputMessage(const EntryFormState &state)
{
    // The layout is the header line, a blank line, then the condition text held in the state.
    return kConditionHead + kCrLf + kCrLf + state.MESSAGE_CONDITION;
}

QString CellInput::cancelMessage(const EntryFormState &state)
{
    return inputMessage(state) + kCrLf + kCancelTail;
}

template <typename F> void CellInput::guarded(F &&body)
{
    // Only velmora::Error is caught; other exceptions pass on. Whatever the body did before the
    // throw stays done.
    try {
        body();
    } catch (const Error &error) {
        m_screen.dialogs().showError(error.message());
    }
}

const TCellAttr &CellInput::cellAt(CellPlace place) const
{
    return m_model.grid().at(place.row, place.column);
}

void CellInput::setColors(CellPlace place, const ColorPair &colors)
{
    m_screen.setCellColors(place.row, place.column, colors);
}

void CellInput::showKeyPadFor(const TCellAttr &cell)
{
    // The keypad is shown unless the setting is exactly "off"; this never hides it.
    if (cell.KbdShowFocused != u"off")
        m_screen.showKeyPad(true);
}

void CellInput::showKeyPadOnEntry(CellPlace place)
{
    // The start cell's entry arrives when the window first becomes active, after the screen has
    // decided about the keypad: the screen's own setting wins there.
    const bool startEntry = m_startCell == place;
    // Clearing the start cell here means only the very first entry is skipped; later entries into
    // the same cell show the keypad normally.
    m_startCell = CellPlace();
    if (!startEntry)
        showKeyPadFor(cellAt(place));
}

void CellInput::write(CellPlace place)
{
    // Every caller first stores the cell's value through m_values and only then calls this.
    m_records.write(place.row, place.column, ENTRY_ORDINARY, QString());
}

bool CellInput::run(const QString &line)
{
    // False when an error ended the line (the runner has shown it): the handler ends there and
    // the worker stays on the cell.
    return m_runner.ExecCommand(line);
}

void CellInput::advanceFrom(CellPlace place)
{
    CellPlace next;
    // Focus moves only when a cell with the next-position tag is found; otherwise it stays where
    // it is.
    if (findCellByTag(m_model.grid(), cellAt(place).TagIDNextPos, &next))
        m_screen.focusCell(next.row, next.column);
}

void CellInput::tapCell(CellPlace place)
{
    showKeyPadFor(cellAt(place));
}

bool CellInput::mayClear(CellPlace place)
{
    // Clearing is allowed whenever the cancel condition does not hold.
    if (!checkCondition(m_model, kCancel, cellAt(place).CndCan))
        return true;
    m_screen.dialogs().showMessage(cancelMessage(m_model.state()));
    return false;
}

void CellInput::askToLeave()
{
    if (m_screen.dialogs().askWarning(kLeaveTitle, kLeaveQuestion))
        m_screen.leaveScreen();
}

// ---- edits

void CellInput::enterEdit(CellPlace place, const QString &text)
{
    guarded([&] {
        const TCellAttr &cell = cellAt(place);
        EntryFormState &state = m_model.state();
        // The keypad is decided first, then the key faces, the colours and the cleaned-up text.
        showKeyPadOnEntry(place);
        m_screen.showKeyFaces(cell.CellType, cell.Params, 0);
        setColors(place, focusedColors(cell));
        // The edit shows the text after cleanUpEntry for the cell type, and the entry buffer gets
        // that same text.
        const QString shown = cleanUpEntry(cell.CellType, text);
        m_screen.showEditText(place.row, place.column, shown);
        // This flag lets leaveEdit store the value when no commit happened; a successful
        // commitEdit clears it.
        state.startInput = true;
        if (cell.Kind == CellKind::FreeText)
            m_touchKeyboard.open();
        m_screen.showDescription(cell.Desc);
        if (state.inpPos == KeyTarget::KeyPadBuffer)
            m_screen.showEntryBuffer(shown);
    });
}

void CellInput::storeEdit(CellPlace place, const QString &text)
{
    const TCellAttr &cell = cellAt(place);
    QString shown = text;
    // Empty text is stored unformatted. Non-empty text is formatted by the cell's Format and
    // shown, and takeInput gets both the raw and the shown forms.
    if (!shown.isEmpty()) {
        shown = ChangeDataFormat(cell.CellType, text, cell.Format);
        m_screen.showEditText(place.row, place.column, shown);
    }
    m_values.takeInput(place, text, shown);
    write(place);
}

void CellInput::commitEdit(CellPlace place, const QString &text)
{
    guarded([&] {
        EntryFormState &state = m_model.state();
        // The condition sees the typed value in the cell.
        m_values.takeInput(place, text);
        // Only a non-empty value is checked. When the condition holds, the edit and the cell are
        // emptied and startInput stays set.
        if (!text.isEmpty() && checkCondition(m_model, kInput, cellAt(place).CndInp)) {
            m_screen.dialogs().showMessage(inputMessage(state));
            m_screen.showEditText(place.row, place.column, QString());
            m_values.takeInput(place, QString());
            return;
        }
        storeEdit(place, text);
        // A failed command line ends the commit here, with startInput still set and the focus
        // kept.
        if (!run(cellAt(place).onClick))
            return;
        // While outOfRange is set, the focus stays and the edit counts as still in progress.
        if (!state.outOfRange) {
            state.startInput = false;
            advanceFrom(place);
        }
    });
}

void CellInput::leaveEdit(CellPlace place, const QString &text)
{
    EntryFormState &state = m_model.state();
    guarded([&] {
        // The exit colours depend only on whether the edit is empty.
        setColors(place, editExitColors(cellAt(place), text.isEmpty()));
        if (state.startInput) {
            // Left without Enter: the value is kept, but neither the input condition nor the
            // cell's command line is looked at.
            storeEdit(place, text);
            state.startInput = false;
        }
    });
    // These steps run outside guarded, so the keyboard closes and the description clears even when
    // storing threw.
    m_touchKeyboard.close();
    m_screen.showDescription(QString());
    if (state.inpPos == KeyTarget::KeyPadBuffer)
        m_screen.showEntryBuffer(QString());
}

// ---- lists

void CellInput::fillFromServer(CellPlace place, const QString &params)
{
    const EntryFormState &state = m_model.state();
    const ServerLink link{m_runner.context().http, state.httpAddress, state.httpUse};
    const ServerListFill fill = ShowListByCellType(link, params);
    // The list is replaced only when entries came back, and a not-found result shows its message
    // on its own, so both can happen together.
    if (fill.entries)
        m_screen.setListItems(place.row, place.column, *fill.entries);
    if (!fill.found)
        m_screen.dialogs().showMessage(kValueNotFound);
}

void CellInput::enterList(CellPlace place)
{
    guarded([&] {
        const TCellAttr &cell = cellAt(place);
        // A server source is asked again on every entry, so the list follows the server.
        if (isServerListSource(cell.Params))
            fillFromServer(place, cell.Params);
        showKeyPadOnEntry(place);
        // The key faces use the list type "L" rather than the cell's own type.
        m_screen.showKeyFaces(QStringLiteral("L"), cell.Params, 0);
        setColors(place, focusedColors(cell));
        m_screen.showDescription(cell.Desc);
    });
}

void CellInput::pickListItem(CellPlace place, const QString &item)
{
    guarded([&] {
        // The picked item is stored and recorded; the focus advances only when the onClick line
        // ran without error.
        m_values.takeInput(place, item);
        write(place);
        if (run(cellAt(place).onClick))
            advanceFrom(place);
    });
}

void CellInput::commitList(CellPlace place)
{
    guarded([&] {
        // Nothing new is stored: the value the cell already holds is recorded and its line is run.
        write(place);
        if (run(cellAt(place).onClick))
            advanceFrom(place);
    });
}

void CellInput::leaveList(CellPlace place, bool selected)
{
    guarded([&] { setColors(place, listExitColors(cellAt(place), selected)); });
    m_screen.showDescription(QString());
}

// ---- check boxes

void CellInput::enterCheckBox(CellPlace place)
{
    // The keypad is always hidden for check boxes, before any step that could throw.
    m_screen.showKeyPad(false);
    guarded([&] {
        const TCellAttr &cell = cellAt(place);
        setColors(place, {cell.ColorFocused, cell.FontColorFocused});
    });
    m_screen.showDescription(cellAt(place).Desc);
}

void CellInput::leaveCheckBox(CellPlace place, bool checked)
{
    guarded([&] { setColors(place, choiceColors(cellAt(place), checked)); });
    m_screen.showDescription(QString());
}

void CellInput::clearCheckBoxGroup(CellPlace place)
{
    const QString group = cellAt(place).CheckBoxGroupID;
    // An empty group ID means the box belongs to no group.
    if (group.isEmpty())
        return;
    // Every other member is unchecked, recoloured, stored as "0" and recorded, whatever it held
    // before.
    for (CellPlace other : groupMembers(m_model.grid(), CellKind::CheckBox, group, place)) {
        m_screen.setCellChecked(other.row, other.column, false);
        setColors(other, choiceColors(cellAt(other), false));
        m_values.takeInput(other, kOff);
        write(other);
    }
}

void CellInput::tapCheckBox(CellPlace place, bool checked)
{
    guarded([&] {
        // Checking is undone when the input condition holds, and unchecking is undone when the
        // cancel condition holds; in both cases nothing is stored.
        if (checked && checkCondition(m_model, kInput, cellAt(place).CndInp)) {
            m_screen.dialogs().showMessage(inputMessage(m_model.state()));
            m_screen.setCellChecked(place.row, place.column, false);
            return;
        }
        if (!checked && checkCondition(m_model, kCancel, cellAt(place).CndCan)) {
            m_screen.dialogs().showMessage(cancelMessage(m_model.state()));
            m_screen.setCellChecked(place.row, place.column, true);
            return;
        }
        setColors(place, choiceColors(cellAt(place), checked));
        m_values.takeInput(place, checked ? kOn : kOff);
        write(place);
        // Only checking clears the group and runs onClick, and a failed line stops before
        // advancing. Unchecking advances straight away.
        if (checked) {
            clearCheckBoxGroup(place);
            if (!run(cellAt(place).onClick))
                return;
        }
        advanceFrom(place);
    });
}

// ---- buttons and toggle buttons

void CellInput::pressButton(CellPlace place)
{
    guarded([&] { setColors(place, focusedColors(cellAt(place))); });
}

void CellInput::releaseButton(CellPlace place)
{
    guarded([&] { setColors(place, normalColors(cellAt(place))); });
}

void CellInput::tapButton(CellPlace place)
{
    guarded([&] {
        const TCellAttr &cell = cellAt(place);
        // The cell flashes the focused colours and returns to the normal ones. A held condition
        // shows its message instead of running the line, and buttons never move the focus.
        m_screen.flashCell(place.row, place.column, focusedColors(cell), normalColors(cell));
        if (checkCondition(m_model, kInput, cellAt(place).CndInp))
            m_screen.dialogs().showMessage(inputMessage(m_model.state()));
        else
            run(cellAt(place).onClick);
    });
}

void CellInput::setToggle(CellPlace place, bool on)
{
    // The order is value, mark, colours, then the record.
    m_values.takeInput(place, on ? kOn : kOff);
    m_screen.setCellChecked(place.row, place.column, on);
    setColors(place, choiceColors(cellAt(place), on));
    write(place);
}

void CellInput::clearToggleGroup(CellPlace place)
{
    const QString group = cellAt(place).CheckBoxGroupID;
    if (group.isEmpty())
        return;
    for (CellPlace other : groupMembers(m_model.grid(), CellKind::Toggle, group, place)) {
        // Only members whose value is exactly "1" are switched off and recorded; the others are
        // left untouched.
        if (cellAt(other).Data == kOn)
            setToggle(other, false);
    }
}

void CellInput::tapToggle(CellPlace place)
{
    guarded([&] {
        const QString data = cellAt(place).Data;
        // Any non-empty value other than "0" counts as on here, but the mark shows on only for
        // exactly "1". For example, an empty Data gives wasOn false with the mark off.
        const bool wasOn = !data.isEmpty() && data != kOff;
        // The tap has toggled the button already; the cell's value decides what it shows.
        m_screen.setCellChecked(place.row, place.column, data == kOn);
        if (data != kOn && checkCondition(m_model, kInput, cellAt(place).CndInp)) {
            m_screen.dialogs().showMessage(inputMessage(m_model.state()));
            return;
        }
        if (wasOn && checkCondition(m_model, kCancel, cellAt(place).CndCan)) {
            m_screen.dialogs().showMessage(cancelMessage(m_model.state()));
            return;
        }
        // The group is cleared whether the toggle went on or off. The onClick line runs only when
        // the stored value is now "1", and a failed line stops before advancing.
        setToggle(place, !wasOn);
        clearToggleGroup(place);
        if (cellAt(place).Data == kOn && !run(cellAt(place).onClick))
            return;
        advanceFrom(place);
    });
}

} // namespace velmora
