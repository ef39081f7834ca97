#pragma once

#include <QString>
#include <QStringList>

#include <climits>
#include <vector>

namespace velmora {

// One non-empty line of a definition file with its 1-based line number.
struct DefinitionLine {
    int number = 0;
    QString text;
};

// A definition file read whole: header.txt or data.txt of a package folder.
struct DefinitionFile {
    QString path;
    std::vector<DefinitionLine> lines;

    // Reads and decodes the file (UTF-8 or UTF-16 by byte-order mark, otherwise cp932) and
    // cuts it into lines at CR LF, LF or CR; empty lines are skipped. A file that cannot be
    // opened throws velmora::Error naming it.
    static DefinitionFile read(const QString &path);
};

// Error text that points an author at a place in a definition file.
QString definitionErrorText(const QString &path, int line, const QString &what);

// Bounds of an integer field of a definition. Positions, sizes and font sizes are held far
// beyond any real screen (a display is a few thousand pixels wide, a font a few hundred points)
// yet small enough that the builder's sums, such as Y + Height or FontSize - 10, never overflow;
// an extra digit or a stray minus sign is then named to the author instead of building a
// broken screen.
struct IntegerRange {
    int min;
    int max;
};
inline constexpr IntegerRange PIXEL_POSITION{-100000, 100000}; // X, Y: may lie off the area
inline constexpr IntegerRange PIXEL_SIZE{0, 100000};           // sizes, margins, form sizes
inline constexpr IntegerRange CHARACTER_COUNT{0, 100000};      // InputMaxLength, 0 = no limit
inline constexpr IntegerRange FONT_SIZE_CODE{0, 1000};         // 0 (blank) keeps the face's size
inline constexpr IntegerRange ANY_INTEGER{INT_MIN, INT_MAX};   // values only compared

// Reads an integer field like NullToZero (empty or blank = 0) and checks its range. Throws
// velmora::Error whose text says what is wrong with the value ("'12px' は整数ではありません");
// the caller adds the file, line and field.
int definitionInteger(QStringView text, IntegerRange range);

// Header line: TAB-separated fields, each normally in double quotes (the list rule with TAB).
QStringList splitHeaderLine(const QString &line);

// Cell definition line: the first and last characters are dropped, every quote-TAB-quote
// becomes "~", and the text is cut at every "~". Fields are taken unchanged.
QStringList splitDefinitionLine(const QString &line);
// The same fields as views into the line, for a reader that copies only the texts it keeps.
std::vector<QStringView> definitionFields(const QString &line);

} // namespace velmora
