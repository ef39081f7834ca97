#pragma once

#include "core/model/cellgrid.h"
#include "core/model/entrystate.h"
#include "core/model/session.h"

#include <optional>

namespace velmora {

// The model of one entry screen: its own cell grid and form state, and the program-wide session
// it shares with every other entry screen. Lookups and the record key work on it.
class EntryModel
{
public:
    explicit EntryModel(Session &session) : m_session(session) {}

    CellGrid &grid() { return m_grid; }
    const CellGrid &grid() const { return m_grid; }
    EntryFormState &state() { return m_state; }
    const EntryFormState &state() const { return m_state; }
    Session &session() { return m_session; }

    // Finds a cell by address (or tag) and copies it into the session's CellInfo; a later row
    // wins. An empty address searches for a single space, so it matches no sound cell.
    bool GetCellInfo(const QString &adrs, int tagId);
    // The same into CellInfoTemp.
    bool GetCellInfoTemp(const QString &adrs, int tagId);

    // The value of the cell with that address in the form used for calculation. rowPos -1
    // searches every row; any other value that row and the next. Sets MESSAGE_CONDITION_DESC.
    QString GetDataByAddress(int rowPos, const QString &address);
    // The cell GetDataByAddress(-1, address) reads: the last with that address; none when no
    // cell has it.
    std::optional<CellPlace> lastCellOf(const QString &address) const;
    // The value GetDataByAddress gives for the cell at that place; sets MESSAGE_CONDITION_DESC.
    QString calculationValueAt(CellPlace place);

    // The cell that takes the focus when the screen opens or is cleared: the first in scan order
    // whose address is StartAddress; null when there is none.
    const TCellAttr *startCell() const;

    // The record key: the values of the key cells joined by ";", empty when any is empty.
    void InitKey();
    void setKey(const QString &addrs);
    QString askKeyValue();

private:
    bool findCellInto(TCellInfo &target, const QString &adrs, int tagId) const;

    CellGrid m_grid;
    EntryFormState m_state;
    Session &m_session;
};

// Reads a value of a cell the way calculation sees it: "X"/"G" holding "0" read empty; "N" gets
// a leading "." completed, "-." made "-0." and thousands commas removed.
QString calculationValue(const TCellAttr &cell);

} // namespace velmora
