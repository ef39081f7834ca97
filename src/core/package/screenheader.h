#pragma once

#include "core/model/entrystate.h"
#include "core/package/definitionfile.h"

#include <optional>

namespace velmora {

// One line of header.txt, split into fields, that knows where it came from so that a missing
// or bad field can be named to the author.
struct HeaderLine {
    QString path;
    int number = 0;
    QStringList fields;

    // Throws velmora::Error naming file, line and column when the line is too short.
    QString field(int column) const;
    // An integer column read like NullToZero; a text that is no number or lies outside the
    // range throws naming the place.
    int integerField(int column, IntegerRange range) const;
};

// header.txt of a package: one line per screen.
struct HeaderFile {
    QString path;
    std::vector<HeaderLine> lines;

    static HeaderFile read(const QString &path);

    // The first line whose column 9 equals the screen identifier (the first line for an empty
    // identifier); nullptr when none matches.
    const HeaderLine *lineForScreen(const QString &screenId) const;
};

// Columns of a header line.
namespace HeaderColumn {
inline constexpr int DocID = 0;
inline constexpr int DocVer = 1;
inline constexpr int DocName = 2;
inline constexpr int ReleaseDate = 5;
inline constexpr int FormLong = 6;  // width of a landscape form, height of a portrait one
inline constexpr int FormShort = 7; // height of a landscape form, width of a portrait one
inline constexpr int ScreenID = 9;
inline constexpr int ScreenName = 10;
inline constexpr int StartAddress = 11;
inline constexpr int KeyBoardShow = 12;
inline constexpr int DocOrt = 13;
inline constexpr int HeaderBorderColor = 15;
inline constexpr int BorderColor = 16;
inline constexpr int InpPos = 20;
inline constexpr int Count = 21; // a screen's header line needs at least this many fields
} // namespace HeaderColumn

// The values the screen builder takes from a screen's header line.
struct ScreenHeader {
    QString DocVer;
    int formLong = 0;
    int formShort = 0;
    QString ScreenID;
    QString ScreenName;
    QString StartAddress;
    bool keyPadAtStart = false;
    ScreenOrientation docOrt = ScreenOrientation::Unknown;
    QString headerBorderColor;
    QString borderColor;
    KeyTarget inpPos = KeyTarget::Unknown;

    // Throws velmora::Error naming the place when the line has fewer than 21 fields or a bad
    // integer column.
    static ScreenHeader fromLine(const HeaderLine &line);
};

} // namespace velmora
