#pragma once

#include "core/model/cellplace.h"

#include <QString>

#include <optional>

namespace velmora {

// The one way to change the values of an entry screen's cells (Data, DataFormatted, the entry
// kind, a record read back or cleared). The entry document implements it and tells the screen
// once for every write; the command language and the input cycle write through it.
class ValueWriter
{
public:
    virtual ~ValueWriter() = default;

    // A value the program sets (a calculation, a copy, a server answer): stored and shown in the
    // cell's control. A picture cell whose value names a photo or note shows that picture.
    virtual void setValue(CellPlace place, const QString &data, const QString &formatted) = 0;
    // A value set without showing it: the control is left alone (another call shows it, or it
    // changes unseen). The formatted text stays when none is given.
    virtual void setQuietly(CellPlace place, const QString &data,
                            const std::optional<QString> &formatted = std::nullopt) = 0;
    // What the worker put in (typed, picked, tapped): the control shows it already. The
    // formatted text stays when none is given.
    virtual void takeInput(CellPlace place, const QString &data,
                           const std::optional<QString> &formatted = std::nullopt) = 0;
    // The kind of a value's entry (ENTRY_*), as a range check decided it.
    virtual void setEntryKind(CellPlace place, int kind) = 0;

    // Reads the current record back from the record table into the cells and shows them
    // (nothing when the key is empty). Throws velmora::Error when the table is unreadable.
    virtual void readRecord() = 0;
    // Empties the input cells in memory (the record table is untouched), then gives the focus
    // to the start cell and shows or hides the keypad.
    virtual void clearRecord() = 0;
};

} // namespace velmora
