/*
 * Percent-encodes bytes for form bodies as the server scripts read them: a fixed set of characters
 * stays as it is, a blank becomes "+", and every other byte becomes "%" and two hex digits.
 * keyValueBody joins two encoded fields into the Key/Value request body.
 */
#include "core/exchange/formencoding.h"

namespace velmora {
namespace {

bool keptAsIs(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

} // namespace

QByteArray encodeFormField(const QString &text)
{
    return encodeFormBytes(text.toUtf8());
}

qint64 formEncodedLength(const QByteArray &bytes)
{
    qint64 length = 0;
    // Each kept byte or blank counts 1 and any other counts 3: "a é" is a, +, %C3%A9, so 8.
    for (const char c : bytes)
        length += keptAsIs(c) || c == ' ' ? 1 : 3;
    return length;
}

QByteArray encodeFormBytes(const QByteArray &bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray encoded;
    encoded.reserve(formEncodedLength(bytes));
    for (const char c : bytes) {
        if (keptAsIs(c)) {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            // Taken as unsigned so that bytes above 0x7F shift to a hex digit of 8 to F rather
            // than a negative index: 0xE9 gives "%E9".
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

QByteArray keyValueBody(const QString &key, const QString &value)
{
    return QByteArrayLiteral("Key=") + encodeFormField(key) + QByteArrayLiteral("&Value=") +
           encodeFormField(value);
}

} // namespace velmora
