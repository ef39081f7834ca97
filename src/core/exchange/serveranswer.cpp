#include "core/exchange/serveranswer.h"

#include "core/common/delimitedlist.h"

namespace velmora {
namespace {

constexpr QChar kQuote = QLatin1Char('"');

bool isRecordSeparator(QChar c)
{
    return c == u'|' || c == kRecordSeparator;
}

// Blanks and control characters before a record are skipped; a TAB separates fields.
bool skippedBeforeRecord(QChar c)
{
    return c.unicode() <= 32 && c != u'\t' && !isRecordSeparator(c);
}

qsizetype skipBlanks(const QString &text, qsizetype pos)
{
    while (pos < text.size() && skippedBeforeRecord(text[pos]))
        ++pos;
    return pos;
}

// A record written as one quoted item, without its quotes; a doubled quote stands for one.
QString readQuotedRecord(const QString &text, qsizetype &pos)
{
    QString record;
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] != kQuote) {
            record += text[pos];
        } else if (pos + 1 < text.size() && text[pos + 1] == kQuote) {
            record += kQuote;
            ++pos;
        } else {
            ++pos;
            break;
        }
    }
    return record;
}

// An unquoted record up to its separator. A blank inside it ends a field, not the record (the
// field split sees to that), so a blank in an unquoted value never moves later values to other
// cells; a quoted field keeps its quotes for the field split and protects what it holds.
QString readPlainRecord(const QString &text, qsizetype &pos)
{
    const qsizetype start = pos;
    bool quoted = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == kQuote)
            quoted = !quoted;
        else if (!quoted && isRecordSeparator(c))
            break;
    }
    return text.mid(start, pos - start);
}

// The records of a list answer: cut at "|" or BS outside quotes, a quoted record unquoted.
QStringList answerRecords(const QString &payload)
{
    const qsizetype nul = payload.indexOf(QChar(u'\0'));
    const QString text = nul < 0 ? payload : payload.left(nul);
    QStringList records;
    qsizetype pos = skipBlanks(text, 0);
    while (pos < text.size()) {
        records << (text[pos] == kQuote ? readQuotedRecord(text, pos) : readPlainRecord(text, pos));
        pos = skipBlanks(text, pos);
        if (pos < text.size() && isRecordSeparator(text[pos])) {
            if (pos + 1 == text.size())
                records << QString();
            pos = skipBlanks(text, pos + 1);
        }
    }
    return records;
}

} // namespace

FramedAnswer framedPayload(const QString &answer)
{
    if (answer.isEmpty())
        return {EXCHANGE_EMPTY_ANSWER, QString()};
    const qsizetype start = answer.indexOf(kStx);
    const qsizetype end = answer.indexOf(kEtx);
    if (start < 0 || end < 0)
        return {EXCHANGE_BROKEN_ANSWER, QString()};
    const QString payload = end > start ? answer.mid(start + 1, end - start - 1) : QString();
    if (payload == u"E")
        return {EXCHANGE_BROKEN_ANSWER, payload};
    if (payload == u"F")
        return {EXCHANGE_SERVER_FAILED, payload};
    return {0, payload};
}

QStringList listAnswerValues(const QString &payload, int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QString();
    if (payload.isEmpty() || payload == u"N")
        return values;
    const QStringList records = answerRecords(payload);
    for (int i = 0; i < count && i < records.size(); ++i)
        values[i] = splitDelimited(records[i], u'~', u'\t').value(1);
    return values;
}

} // namespace velmora
