#pragma once

#include <QString>

#include <cstdint>

namespace velmora {

// A colour value whose low byte is red, then green, then blue.
using TColor = std::uint32_t;

// "#RRGGBB" to a colour value. Digits beyond the end of the text are empty; an empty text is
// black. A text whose colour digits are not hexadecimal throws velmora::Error.
TColor changeColor(const QString &color);

inline int redOf(TColor c)
{
    return static_cast<int>(c & 0xFF);
}
inline int greenOf(TColor c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
inline int blueOf(TColor c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

} // namespace velmora
