#pragma once

// Builds document packages for tests: header and definition lines from a few named columns,
// written into a folder in any of the encodings the terminal reads.

#include "core/common/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora::test {

// A header line: every field quoted, fields joined by TAB; unnamed columns up to `count` empty.
inline QString headerLine(const QMap<int, QString> &columns, int count = 21)
{
    QStringList fields;
    for (int i = 0; i < count; ++i)
        fields << QStringLiteral("\"") + columns.value(i) + QStringLiteral("\"");
    return fields.join(QLatin1Char('\t'));
}

// Columns of a cell definition line that tests name most.
struct CellLine {
    QString screen = QStringLiteral("S1");
    QString rowType = QStringLiteral("D");
    int row = 0;
    int column = 0;
    QString type = QStringLiteral("M");
    QString address;
    QMap<int, QString> more; // any other column by number
};

// A definition line of 60 fields: quote, fields joined by quote-TAB-quote, quote.
inline QString definitionLine(const CellLine &cell, int count = 60)
{
    QMap<int, QString> columns = cell.more;
    columns[0] = columns.value(0, QStringLiteral("DOC1"));
    columns[1] = columns.value(1, QStringLiteral("1.0"));
    columns[2] = cell.screen;
    columns[3] = cell.rowType;
    columns[4] = QString::number(cell.row);
    columns[5] = QString::number(cell.column);
    columns[7] = cell.type;
    columns[9] = cell.address;
    QStringList fields;
    for (int i = 0; i < count; ++i)
        fields << columns.value(i);
    return QStringLiteral("\"") + fields.join(QStringLiteral("\"\t\"")) + QStringLiteral("\"");
}

enum class Encoding { Cp932, Utf8Bom, Utf16LeBom };

inline QByteArray encodeAs(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Cp932:
        return encodeCp932(text);
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LeBom:
        return QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }
    return {};
}

inline bool writeLines(const QString &path, const QStringList &lines,
                       Encoding encoding = Encoding::Cp932,
                       const QString &lineBreak = QStringLiteral("\r\n"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(encodeAs(lines.join(lineBreak) + lineBreak, encoding)) >= 0;
}

// Header columns of a screen: name, start cell, keypad flag, orientation, keypad mode.
inline QString inputHeader(const QString &orientation, const QString &start,
                           const QString &inpPos = QStringLiteral("C"))
{
    return headerLine({{0, QStringLiteral("DOC1")},
                       {1, QStringLiteral("1.0")},
                       {6, QStringLiteral("1280")},
                       {7, QStringLiteral("800")},
                       {9, QStringLiteral("S1")},
                       {10, QStringLiteral("入力")},
                       {11, start},
                       {12, QStringLiteral("show")},
                       {13, orientation},
                       {20, inpPos}});
}

// A cell line with the usual colours and a place derived from row and column.
inline QString inputCell(int row, int column, const QString &type, const QString &address, int tag,
                         int next, QMap<int, QString> more = {})
{
    const QMap<int, QString> defaults = {
        {8, QStringLiteral("説明 ") + address},
        {11, QString::number(tag)},
        {12, QString::number(next)},
        {13, QString::number(column * 150)},
        {14, QString::number(row * 60)},
        {15, QStringLiteral("140")},
        {16, QStringLiteral("50")},
        {26, QStringLiteral("#FFFFFF")},
        {27, QStringLiteral("#000000")},
        {29, QStringLiteral("#FFF2A8")},
        {30, QStringLiteral("#000001")},
        {31, QStringLiteral("#E3F1FF")},
        {32, QStringLiteral("#0A2A6B")},
        {33, QStringLiteral("#FFD6D6")},
        {34, QStringLiteral("#A00000")},
        {35, QStringLiteral("#FFC890")},
        {36, QStringLiteral("#703000")},
        {38, QStringLiteral("10")},
    };
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (!more.contains(it.key()))
            more.insert(it.key(), it.value());
    }
    return definitionLine(
        {QStringLiteral("S1"), QStringLiteral("D"), row, column, type, address, more});
}

// Limit columns of a range-checked cell: warning limits 10 to 20, approval limits 0 to 30, both
// ends inclusive.
inline QMap<int, QString> rangeLimits()
{
    return {{41, QStringLiteral("10")}, {42, QStringLiteral("<=")}, {43, QStringLiteral("20")},
            {44, QStringLiteral(">=")}, {45, QStringLiteral("0")},  {46, QStringLiteral("<=")},
            {47, QStringLiteral("30")}, {48, QStringLiteral(">=")}};
}

} // namespace velmora::test
