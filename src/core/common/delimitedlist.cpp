#include "core/common/delimitedlist.h"

namespace velmora {
namespace {

constexpr QChar kQuote = QLatin1Char('"');

bool isBlankOrControl(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// The delimiter, and a second character that delimits as it does (NUL, which ends the text, when
// there is none). A second delimiter among the blanks is a delimiter, never a blank to skip.
struct Delimiters {
    QChar main;
    QChar second;
    bool contains(QChar c) const { return c == main || c == second; }
};

qsizetype skipBlanks(const QString &text, qsizetype pos, const Delimiters &d)
{
    while (pos < text.size() && isBlankOrControl(text[pos]) && text[pos] != d.second)
        ++pos;
    return pos;
}

// Reads a quoted item starting at the opening quote; an unclosed quote takes the rest of the text.
QString readQuoted(const QString &text, qsizetype &pos)
{
    QString item;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c == kQuote) {
            if (pos + 1 < text.size() && text[pos + 1] == kQuote) {
                item += kQuote;
                pos += 2;
                continue;
            }
            ++pos;
            return item;
        }
        item += c;
        ++pos;
    }
    return item;
}

QString readPlain(const QString &text, qsizetype &pos, const Delimiters &d)
{
    const qsizetype start = pos;
    while (pos < text.size() && text[pos].unicode() > 32 && !d.contains(text[pos]))
        ++pos;
    return text.mid(start, pos - start);
}

QStringList splitDelimited(const QString &input, const Delimiters &d)
{
    const qsizetype nul = input.indexOf(QChar(u'\0'));
    const QString text = nul < 0 ? input : input.left(nul);

    QStringList items;
    qsizetype pos = skipBlanks(text, 0, d);
    while (pos < text.size()) {
        items << (text[pos] == kQuote ? readQuoted(text, pos) : readPlain(text, pos, d));
        pos = skipBlanks(text, pos, d);
        if (pos < text.size() && d.contains(text[pos])) {
            if (pos + 1 == text.size())
                items << QString();
            pos = skipBlanks(text, pos + 1, d);
        }
    }
    return items;
}

} // namespace

QStringList splitDelimited(const QString &text, QChar delimiter)
{
    return splitDelimited(text, Delimiters{delimiter, QChar(u'\0')});
}

QStringList splitDelimited(const QString &text, QChar delimiter, QChar alsoDelimiter)
{
    return splitDelimited(text, Delimiters{delimiter, alsoDelimiter});
}

QStringList splitPlain(const QString &text, QChar delimiter)
{
    return text.split(delimiter, Qt::KeepEmptyParts);
}

} // namespace velmora
