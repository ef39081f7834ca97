#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

// Turns an entered text into the text a cell shows, by the cell's Format string.
// Format holds up to four items written as a quoted comma list ("N","#,##0.0","1","R"):
// an optional type keyword (N, D, T, NOWTIME, NOWDATE; it overrides cellType), the picture,
// the number of decimal digits and the rounding keyword. Bare digits become dates and times,
// numbers are rounded on the exact decimal and laid out by the number picture, and NOWTIME /
// NOWDATE stamp the current date-time. Throws velmora::Error with the conversion message when
// the text is not a time, date, number or digit count.
QString ChangeDataFormat(const QString &CellType, const QString &data, const QString &cmds);

// The type a Format string formats as: its type keyword when it starts with one, else CellType.
QString formatWorkingType(const QString &CellType, const QString &cmds);

// The same with the current date-time given, so callers and tests control the clock.
QString ChangeDataFormat(const QString &CellType, const QString &data, const QString &cmds,
                         const QDateTime &now);

} // namespace velmora
