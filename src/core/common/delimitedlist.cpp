#include "core/common/delimitedlist.h"

namespace velmora {
namespace {

constexpr QChar kQuote = QLatin1Char('"');

bool isBlankOrControl(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

qsizetype skipBlanks(const QString &text, qsizetype pos)
{
    while (pos < text.size() && isBlankOrControl(text[pos]))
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

QString readPlain(const QString &text, qsizetype &pos, QChar delimiter)
{
    const qsizetype start = pos;
    while (pos < text.size() && text[pos].unicode() > 32 && text[pos] != delimiter)
        ++pos;
    return text.mid(start, pos - start);
}

} // namespace

QStringList splitDelimited(const QString &input, QChar delimiter)
{
    const qsizetype nul = input.indexOf(QChar(u'\0'));
    const QString text = nul < 0 ? input : input.left(nul);

    QStringList items;
    qsizetype pos = skipBlanks(text, 0);
    while (pos < text.size()) {
        items << (text[pos] == kQuote ? readQuoted(text, pos) : readPlain(text, pos, delimiter));
        pos = skipBlanks(text, pos);
        if (pos < text.size() && text[pos] == delimiter) {
            if (pos + 1 == text.size())
                items << QString();
            pos = skipBlanks(text, pos + 1);
        }
    }
    return items;
}

QStringList splitPlain(const QString &text, QChar delimiter)
{
    return text.split(delimiter, Qt::KeepEmptyParts);
}

} // namespace velmora
