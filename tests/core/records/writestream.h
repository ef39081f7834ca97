#pragma once

// The stream of writes shared by the crash and power-loss tests and the writer process the crash
// test kills: write i stores a value naming i into one of eight cells under a lot key; each cell
// of a lot is written twice (i and i + 8), so the stream mixes inserts and updates.

#include "core/model/entrymodel.h"
#include "core/records/recordstore.h"

#include <QString>

#include <utility>

namespace velmora::test::stream {

inline constexpr int Cells = 8;
inline constexpr int WritesPerLot = 2 * Cells;

inline QString docId()
{
    return QStringLiteral("DOC'1");
}
inline QString docVer()
{
    return QStringLiteral("1.0");
}
inline QString screenId()
{
    return QStringLiteral("S1");
}
inline QString keyAddress()
{
    return QStringLiteral("@LOT");
}

inline QString lot(int i)
{
    return QStringLiteral("LOT-%1").arg(i / WritesPerLot);
}
inline int column(int i)
{
    return 1 + i % Cells;
}
inline QString address(int column)
{
    return QStringLiteral("@V%1").arg(column);
}
// Quotes, a semicolon, a comment, a line feed and Japanese text around the write's number.
inline QString value(int i)
{
    return QStringLiteral("v%1';drop table vmData;--\"\n値①").arg(i);
}
// A cell of a record: the lot and the address.
using Cell = std::pair<QString, QString>;
inline Cell cellOf(int i)
{
    return {lot(i), address(column(i))};
}

// The write number inside a stored value, or -1.
inline int indexOf(const QString &stored)
{
    const qsizetype end = stored.indexOf(QLatin1Char('\''));
    bool ok = false;
    const int i = stored.mid(1, end - 1).toInt(&ok);
    return ok && stored == value(i) ? i : -1;
}

// The screen the stream writes on: the key cell @LOT and the eight value cells in row 0.
inline void defineScreen(EntryModel &model)
{
    model.state().DocID = docId();
    model.state().DocVer = docVer();
    model.state().ScrnID = screenId();
    for (int c = 0; c <= Cells; ++c) {
        TCellAttr &cell = model.grid().cell(0, c);
        cell.Column = c;
        cell.setCellType(c == 0 ? QStringLiteral("C") : QStringLiteral("M"));
        cell.Address = c == 0 ? keyAddress() : address(c);
    }
    model.setKey(keyAddress());
}

// Commits write i the way an entry does.
inline void write(RecordStore &store, EntryModel &model, int i)
{
    model.grid().cell(0, 0).Data = lot(i);
    TCellAttr &cell = model.grid().cell(0, column(i));
    cell.Data = value(i);
    cell.DataFormatted = cell.Data;
    store.write(0, column(i), 0, QString());
}

} // namespace velmora::test::stream
