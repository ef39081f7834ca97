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

} // namespace velmora::test
