#pragma once

// The stream of writes shared by the crash test and the writer process it kills: write i stores
// a value naming i into one of eight cells under a lot key; each cell of a lot is written twice
// (i and i + 8), so the stream mixes inserts and updates.

#include <QString>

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
// The write number inside a stored value, or -1.
inline int indexOf(const QString &stored)
{
    const qsizetype end = stored.indexOf(QLatin1Char('\''));
    bool ok = false;
    const int i = stored.mid(1, end - 1).toInt(&ok);
    return ok && stored == value(i) ? i : -1;
}

} // namespace velmora::test::stream
