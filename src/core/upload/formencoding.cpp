/*
 * Builds the form body of a Key/Value POST by percent-encoding the UTF-8 bytes of each text.
 */
#include "core/upload/formencoding.h"

namespace velmora {
namespace {

QByteArray encodeFormText(const QString &text)
{
    static const char Hex[] = "0123456789ABCDEF";
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' ||
                          byte == '.' || byte == '_';
        if (kept) {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            // The high half of the byte comes first, then the low half, so the byte 0xE3 becomes
            // "%E3".
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
        }
    }
    return out;
}

} // namespace

QByteArray encodeKeyValueForm(const QString &key, const QString &value)
{
    // The key and the value are encoded separately, so an '&' or '=' inside them becomes %26 or
    // %3D and cannot split the fields.
    return "Key=" + encodeFormText(key) + "&Value=" + encodeFormText(value);
}

} // namespace velmora
