#include "core/exchange/serveranswer.h"

#include "core/common/delimitedlist.h"

namespace velmora {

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
    QString records = payload;
    records.replace(QChar(8), u'|');
    records.replace(u'\t', u'~');
    const QStringList cut = splitPlain(records, u'|');
    for (int i = 0; i < count && i < cut.size(); ++i)
        values[i] = splitDelimited(cut[i], u'~').value(1);
    return values;
}

} // namespace velmora
