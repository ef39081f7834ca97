#pragma once

#include "core/input/touchkeyboard.h"
#include "core/model/cellplace.h"
#include "core/model/cellrules.h"

#include <QString>

namespace velmora {

class CommandRunner;
class EntryModel;
class RecordStore;
class ScreenPort;
class ValueWriter;
struct EntryFormState;
struct TCellAttr;

// The input cycle of the entry screen: what happens when a cell takes the focus, is typed into
// and committed, tapped or left. Commit on Enter checks the input condition, formats the value,
// stores it into the cell, writes it to the record table, runs the cell's onClick line and moves
// the focus to the next cell; check boxes and toggle buttons keep their radio groups; the colours
// of the controls follow the cell's state. The screen is reached only through the ScreenPort; the
// widgets' handlers each make one call here with the cell's place (and what the widget holds).
//
// Errors: each call catches a velmora::Error at its edge and shows it through the general error
// display; the handler ends there (the focus stays on the cell) and nothing done is undone.
class CellInput
{
public:
    // Values are stored through `values`, which tells the screen of each.
    CellInput(EntryModel &model, ValueWriter &values, RecordStore &records, CommandRunner &runner,
              ScreenPort &screen);

    // Edit cells. `text` is what the edit holds.
    void enterEdit(CellPlace place, const QString &text);
    void commitEdit(CellPlace place, const QString &text);
    void leaveEdit(CellPlace place, const QString &text);

    // List cells. A pick is the worker's choice of an item (never a value a program shows).
    void enterList(CellPlace place);
    void pickListItem(CellPlace place, const QString &item);
    void commitList(CellPlace place);
    void leaveList(CellPlace place, bool selected);

    // Check boxes. `checked` is the mark after the tap.
    void enterCheckBox(CellPlace place);
    void tapCheckBox(CellPlace place, bool checked);
    void leaveCheckBox(CellPlace place, bool checked);

    // Push buttons and toggle buttons.
    void pressButton(CellPlace place);
    void releaseButton(CellPlace place);
    void tapButton(CellPlace place);
    void tapToggle(CellPlace place);

    // A tap on an edit or list that has the focus already brings the keypad back.
    void tapCell(CellPlace place);
    // The keypad's clear key: false (with the cancel message) when the cancel condition holds.
    bool mayClear(CellPlace place);
    // The leave question; on Yes the screen goes back to the document lists.
    void askToLeave();

    // The screen names its start cell before focusing it: that first entry leaves the keypad as
    // the screen's setting has it.
    void setStartCell(CellPlace place) { m_startCell = place; }

    TouchKeyboard &touchKeyboard() { return m_touchKeyboard; }

    // The message of an unmet input condition, and of a cancel condition, from MESSAGE_CONDITION.
    static QString inputMessage(const EntryFormState &state);
    static QString cancelMessage(const EntryFormState &state);

private:
    template <typename F> void guarded(F &&body);
    const TCellAttr &cellAt(CellPlace place) const;
    void setColors(CellPlace place, const ColorPair &colors);
    void showKeyPadFor(const TCellAttr &cell);
    void showKeyPadOnEntry(CellPlace place);
    void fillFromServer(CellPlace place, const QString &params);
    void storeEdit(CellPlace place, const QString &text);
    void write(CellPlace place);
    bool run(const QString &line);
    void advanceFrom(CellPlace place);
    void setToggle(CellPlace place, bool on);
    void clearCheckBoxGroup(CellPlace place);
    void clearToggleGroup(CellPlace place);

    EntryModel &m_model;
    ValueWriter &m_values;
    RecordStore &m_records;
    CommandRunner &m_runner;
    ScreenPort &m_screen;
    TouchKeyboard m_touchKeyboard;
    CellPlace m_startCell;
};

} // namespace velmora
