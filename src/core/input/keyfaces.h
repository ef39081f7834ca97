#pragma once

#include <QDateTime>
#include <QString>

#include <array>

namespace velmora {

// The fourteen character keys of the keypad, in this order: the digit keys 1..9 and 0, then the
// four special keys sp1..sp4.
inline constexpr int KEY_COUNT = 14;
inline constexpr int KEY_SP1 = 10;

// The key that carries a digit: "1".."9" give 0..8, "0" gives 9; -1 for any other character.
int digitKeyIndex(QChar digit);

struct KeyFace {
    QString caption;
    bool enabled = true;
};
using KeyFaces = std::array<KeyFace, KEY_COUNT>;

// Captions and enabled states of the character keys for a cell type: digits for numbers, dates
// and times; choice buttons from the "button:" entry of param for "K"; the page spMode (0 digits,
// 1 A..J, 2 K..T, 3 U..Z and signs) for "C"; fourteen blank keys for every other type.
KeyFaces keyFaces(const QString &cellType, const QString &param, int spMode);

// What a press on a character key does to the text it types into.
struct KeyPress {
    bool pageChange = false; // a page key: the text stays, the keys show page `page`
    int page = 0;
    QString text;
};

// Applies the key showing `caption` to `text`. Appending keys act only while the text is
// shorter than `limit` (so a limit of 0 takes nothing); today's date, the time and a choice
// button replace the text whatever its length.
KeyPress pressKey(const QString &caption, const QString &text, int limit, const QString &cellType,
                  const QDateTime &now);

} // namespace velmora
