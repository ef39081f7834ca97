#pragma once

// A server script's side of the exchange, in memory: it notes each request and answers from a
// queue (or fails like a lost connection), so the exchange is tested without a network.

#include "core/common/error.h"
#include "core/exchange/httptransport.h"

#include <QUrlQuery>

#include <deque>
#include <optional>
#include <vector>

namespace velmora::test {

class FakeTransport : public HttpTransport
{
public:
    struct Request {
        QUrl url;
        QByteArray body;
        // The two form fields as the script reads them.
        QString key() const { return field(QStringLiteral("Key")); }
        QString value() const { return field(QStringLiteral("Value")); }
        QString field(const QString &name) const
        {
            QByteArray text = body;
            text.replace('+', ' ');
            return QUrlQuery(QString::fromLatin1(text)).queryItemValue(name, QUrl::FullyDecoded);
        }
    };

    QByteArray post(const QUrl &url, const QByteArray &formBody) override
    {
        requests.push_back({url, formBody});
        if (failWith)
            throw Error(*failWith);
        if (answers.empty())
            return QByteArray();
        QByteArray next = answers.front();
        answers.pop_front();
        return next;
    }

    // Queues an answer framed as the scripts frame it.
    void answer(const QString &payload) { answers.push_back("\x02" + payload.toUtf8() + "\x03"); }

    std::deque<QByteArray> answers;
    std::optional<QString> failWith;
    std::vector<Request> requests;
};

} // namespace velmora::test
