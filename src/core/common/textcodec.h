#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

// The terminals' ANSI code page is Windows-31J (cp932). These convert through iconv's "CP932",
// which knows the vendor characters (circled digits, NEC and IBM extensions) that plain
// Shift_JIS lacks. Bytes that are not cp932 become U+FFFD; characters without a cp932 form
// become "?".
QString decodeCp932(const QByteArray &bytes);
QByteArray encodeCp932(const QString &text);

// Decodes a whole text file: a UTF-8 or UTF-16 (LE or BE) byte-order mark picks that encoding,
// otherwise the bytes are cp932.
QString decodeTextFile(const QByteArray &bytes);

// Cuts a text into lines at CR LF, LF or CR. A final line break does not add an empty line.
QStringList splitLines(const QString &text);

} // namespace velmora
