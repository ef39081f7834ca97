#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace velmora {

// Splits a text into items at a delimiter with the terminal's one list rule:
// characters 1..32 before an item are skipped; an item that opens with a double quote runs to the
// matching quote (a doubled quote stands for one); any other item ends at the delimiter or at a
// character of code 32 or less; a delimiter that is the last character adds one empty item.
// A NUL character ends the text. With a TAB delimiter this is also the header-line rule.
QStringList splitDelimited(const QString &text, QChar delimiter = QLatin1Char(','));

// The same with a second delimiter that cuts exactly as the first (BS beside "|", TAB beside "~"
// in server answers), also where it is a control character; inside quotes it is kept as text.
QStringList splitDelimited(const QString &text, QChar delimiter, QChar alsoDelimiter);

// Cuts at every delimiter, knowing no quotes or blanks (empty pieces are kept).
QStringList splitPlain(const QString &text, QChar delimiter);

} // namespace velmora
