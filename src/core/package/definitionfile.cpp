/*
 * Reads a definition file into its non-blank lines, each with its file line number, and splits a
 * line into fields; helpers format errors and read bounded integers. DefinitionFile::read decodes
 * the whole file at once. definitionFields cuts a quoted line into views without copying, and
 * splitDefinitionLine copies those views into strings.
 */
#include "core/package/definitionfile.h"

#include "core/common/delimitedlist.h"
#include "core/common/error.h"
#include "core/common/nullvalues.h"
#include "core/common/textcodec.h"
#include "core/package/celldefinition.h"

#include <QFile>
#include <QFileInfo>

namespace velmora {

DefinitionFile DefinitionFile::read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened throws with the system's error text.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("ファイル %1 を開けません: %2").arg(path, file.errorString()));
    DefinitionFile result;
    result.path = path;
    const QStringList lines = splitLines(decodeTextFile(file.readAll()));
    result.lines.reserve(static_cast<size_t>(lines.size()));
    // number counts every line, blank ones too, so errors name the real line of the file.
    int number = 0;
    for (const QString &line : lines) {
        ++number;
        if (!QStringView(line).trimmed().isEmpty())
            result.lines.push_back({number, line});
    }
    return result;
}

QString definitionErrorText(const QString &path, int line, const QString &what)
{
    return QStringLiteral("%1 の %2 行目: %3").arg(QFileInfo(path).filePath()).arg(line).arg(what);
}

int definitionInteger(QStringView text, IntegerRange range)
{
    const int value = NullToZero(text);
    // Both bounds are included. The message shows the trimmed text and the two bounds.
    if (value < range.min || value > range.max) {
        throw Error(QStringLiteral("'%1' は範囲外です (%2〜%3)")
                        .arg(text.trimmed())
                        .arg(range.min)
                        .arg(range.max));
    }
    return value;
}

QStringList splitHeaderLine(const QString &line)
{
    return splitDelimited(line, QLatin1Char('\t'));
}

// The fields between the outer quotes, cut at each quote-TAB-quote and at each "~" in one pass
// from the left (a screen's definition has thousands of lines of some 60 fields).
std::vector<QStringView> definitionFields(const QString &line)
{
    // The first and last characters are dropped without checking that they are quotes. A line
    // shorter than two characters gives one empty field.
    const QStringView inner =
        line.size() >= 2 ? QStringView(line).mid(1, line.size() - 2) : QStringView();
    std::vector<QStringView> fields;
    fields.reserve(DEFINITION_FIELD_COUNT);
    const char16_t *const begin = inner.utf16();
    const char16_t *const end = begin + inner.size();
    const char16_t *start = begin;
    for (const char16_t *at = begin; at < end;) {
        qsizetype separator = 0;
        if (*at == u'~')
            separator = 1;
        else if (*at == u'"' && end - at > 2 && at[1] == u'\t' && at[2] == u'"')
            separator = 3;
        if (separator == 0) {
            ++at;
            continue;
        }
        fields.emplace_back(start, at);
        at += separator;
        start = at;
    }
    // The text after the last separator is always a field, so n separators give n + 1 fields. The
    // line "a" TAB "b~c" gives a, b and c.
    fields.emplace_back(start, end);
    return fields;
}

QStringList splitDefinitionLine(const QString &line)
{
    QStringList fields;
    fields.reserve(DEFINITION_FIELD_COUNT);
    for (const QStringView &field : definitionFields(line))
        fields.append(field.toString());
    return fields;
}

} // namespace velmora
