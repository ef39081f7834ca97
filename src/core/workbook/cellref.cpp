/*
 * Parses and writes A1-style cell references with zero-based rows and columns. It handles single
 * cells, ranges with their corners put in order, blank-separated range lists, and comma-separated
 * areas with an optional, possibly quoted sheet name. Each list parser fails as a whole when any
 * part cannot be read, and then returns an empty list.
 */
#include "core/workbook/cellref.h"

#include <algorithm>

namespace velmora {

std::optional<SheetRef> parseCellRef(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'$')
        ++i;
    qint64 column = 0;
    const qsizetype lettersStart = i;
    // At most three letters are taken. A fourth leaves i on a letter, so the digit step finds none
    // and the reference fails.
    while (i < text.size() && text[i].toUpper() >= u'A' && text[i].toUpper() <= u'Z' &&
           i - lettersStart < 3) {
        // Letters count from one: "AB" gives 1*26+2 = 28, which is column index 27. "XFD" gives
        // 16384, the last allowed index 16383.
        column = column * 26 + (text[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    if (i == lettersStart)
        return std::nullopt;
    if (i < text.size() && text[i] == u'$')
        ++i;
    const qsizetype digitsStart = i;
    qint64 row = 0;
    // At most seven digits, which is enough for row 1048576; "A0" fails the row < 1 check.
    while (i < text.size() && text[i].isDigit() && i - digitsStart < 7) {
        row = row * 10 + text[i].digitValue();
        ++i;
    }
    if (i == digitsStart || i != text.size() || row < 1 || row - 1 > kSheetMaxRow ||
        column - 1 > kSheetMaxColumn)
        return std::nullopt;
    return SheetRef{static_cast<int>(row - 1), static_cast<int>(column - 1)};
}

QString columnName(int column)
{
    QString name;
    // Bijective base 26, built from the right: column 27 gives n = 28, letter B, then n = 1,
    // letter A, so "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString cellName(SheetRef ref)
{
    return columnName(ref.column) + QString::number(ref.row + 1);
}

std::optional<SheetRange> parseRange(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    const auto first = parseCellRef(colon < 0 ? text : text.left(colon));
    // Without a colon the single cell is both corners, as in "C4:A1" ordered to A1:C4.
    const auto last = colon < 0 ? first : parseCellRef(text.mid(colon + 1));
    if (!first || !last)
        return std::nullopt;
    return SheetRange{{std::min(first->row, last->row), std::min(first->column, last->column)},
                      {std::max(first->row, last->row), std::max(first->column, last->column)}};
}

QList<SheetRange> parseSqref(const QString &text)
{
    QList<SheetRange> ranges;
    // Empty text also gives an empty list, since no part is left after splitting.
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts)) {
        const auto range = parseRange(part);
        if (!range)
            return {};
        ranges << *range;
    }
    return ranges;
}

namespace {

// Cuts at commas that lie outside single quotes.
QStringList splitAreas(const QString &text)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (QChar c : text) {
        // A doubled quote inside a quoted name toggles twice and so stays quoted.
        if (c == u'\'')
            quoted = !quoted;
        if (c == u',' && !quoted) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

std::optional<SheetArea> parseArea(QString text)
{
    text = text.trimmed();
    SheetArea area;
    // The last "!" separates the sheet, so a "!" inside a quoted sheet name stays part of the
    // name.
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang >= 0) {
        QString sheet = text.left(bang);
        if (sheet.size() >= 2 && sheet.startsWith(u'\'') && sheet.endsWith(u'\''))
            sheet =
                sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        area.sheet = sheet;
        text = text.mid(bang + 1);
    }
    const auto range = parseRange(text);
    if (!range)
        return std::nullopt;
    area.range = *range;
    return area;
}

} // namespace

QList<SheetArea> parseAreas(const QString &text)
{
    QList<SheetArea> areas;
    // A trailing or doubled comma yields an empty part, which fails and empties the whole result;
    // so does empty text.
    for (const QString &part : splitAreas(text)) {
        const auto area = parseArea(part);
        if (!area)
            return {};
        areas << *area;
    }
    return areas;
}

} // namespace velmora
