/*
 * Parses a "#RRGGBB" text into a TColor by putting its digit pairs in blue, green, red order and
 * reading them as one hexadecimal number; any character that is not a hexadecimal digit is
 * rejected.
 */
#include "core/model/color.h"

#include "core/common/error.h"

#include <algorithm>

namespace velmora {

TColor changeColor(const QString &color)
{
    // Characters 2-3 are red, 4-5 green and 6-7 blue; read as the hexadecimal number 00BBGGRR.
    const QString hex = color.mid(5, 2) + color.mid(3, 2) + color.mid(1, 2);
    // Only a text of one character or none leaves all three pairs empty. "#12" still reads, as
    // 0x12.
    if (hex.isEmpty())
        return 0;
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    const bool allHex = std::all_of(hex.begin(), hex.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
    if (!ok || !allHex)
        throw Error(
            QStringLiteral("'%1' は色ではありません (#RRGGBB の形で書いてください)").arg(color));
    return value;
}

} // namespace velmora
