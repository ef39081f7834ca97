#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace velmora {

// The terminals' ANSI code page is Windows-31J (cp932). These convert through iconv's "CP932",
// which knows the vendor characters (circled digits, NEC and IBM extensions) that plain
// Shift_JIS lacks. Bytes that are not cp932 become U+FFFD; characters without a cp932 form
// become "?".
QString decodeCp932(const QByteArray &bytes);
QByteArray encodeCp932(const QString &text);

// How a text file is stored: cp932 without a mark, or a Unicode encoding named by its byte-order
// mark.
enum class TextEncoding { Cp932, Utf8WithMark, Utf16LE, Utf16BE };

// A UTF-8 or UTF-16 (LE or BE) byte-order mark picks that encoding, otherwise the bytes are cp932.
TextEncoding textEncodingOf(const QByteArray &bytes);
// Decodes a whole text file by the encoding textEncodingOf finds.
QString decodeTextFile(const QByteArray &bytes);
// Encodes a whole text file, with the byte-order mark of a Unicode encoding, so that
// decodeTextFile reads it back in the same encoding.
QByteArray encodeTextFile(const QString &text, TextEncoding encoding);

// Cuts a text into lines at CR LF, LF or CR. A final line break does not add an empty line.
QStringList splitLines(const QString &text);
// The same lines one at a time, for texts too large to hold twice.
void forEachLine(const QString &text, const std::function<void(QStringView)> &take);

} // namespace velmora
