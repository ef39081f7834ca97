// The delimited-list rule and the definition-file line splitters on any text. The first byte
// picks the delimiter; the rest is the text as UTF-8.

#include "core/common/delimitedlist.h"
#include "core/exchange/serveranswer.h"
#include "core/package/definitionfile.h"
#include "fuzz/fuzzcheck.h"

using namespace velmora;

namespace {

// Every item in double quotes (a quote inside doubled), joined by the delimiter.
QString quoted(QString item)
{
    return u'"' + item.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString quotedList(const QStringList &items, QChar delimiter)
{
    QStringList list;
    for (const QString &item : items)
        list << quoted(item);
    return list.join(delimiter);
}

// A read answer as the example server writes it: each value quoted, each record quoted again.
QString serverAnswer(const QStringList &values)
{
    QStringList records;
    for (const QString &value : values)
        records << quoted(QStringLiteral("f\t") + quoted(value));
    return records.join(QChar(8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QChar delimiters[] = {u',', u'\t', u';', u'~'};
    const QChar delimiter = delimiters[data[0] % std::size(delimiters)];
    const QString text = fuzz::utf8Text(data + 1, size - 1);

    const QStringList items = splitDelimited(text, delimiter);
    // Whatever the text, its items written back as a quoted list read back unchanged: no item
    // is lost, split or merged.
    const QString written = quotedList(items, delimiter);
    if (splitDelimited(written, delimiter) != items)
        fuzz::propertyBroken("quoted items read back unchanged", written);
    // The same with TAB beside "~", and for the values of a server's answer.
    if (splitDelimited(quotedList(items, u'\t'), u'~', u'\t') != items)
        fuzz::propertyBroken("quoted items read back across TABs", text);
    if (!items.isEmpty() && listAnswerValues(serverAnswer(items), int(items.size())) != items)
        fuzz::propertyBroken("a quoted server answer reads back unchanged", serverAnswer(items));
    if (splitPlain(text, delimiter).join(delimiter) != text)
        fuzz::propertyBroken("plain cutting keeps every character", text);

    splitHeaderLine(text);
    splitDefinitionLine(text);
    return 0;
}
