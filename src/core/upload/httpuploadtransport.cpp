#include "core/upload/httpuploadtransport.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace velmora {

HttpUploadTransport::HttpUploadTransport(QUrl baseAddress, int timeoutMs)
    : m_base(std::move(baseAddress)), m_timeoutMs(timeoutMs),
      m_network(std::make_unique<QNetworkAccessManager>())
{}

HttpUploadTransport::~HttpUploadTransport() = default;

TransportAnswer HttpUploadTransport::post(const QString &script, const QByteArray &formBody)
{
    QNetworkRequest request(m_base.resolved(QUrl(script)));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(m_timeoutMs);
    std::unique_ptr<QNetworkReply> reply(m_network->post(request, formBody));
    QEventLoop wait;
    QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
    if (!reply->isFinished())
        wait.exec();

    TransportAnswer answer;
    if (!reply->isFinished()) {
        // The thread is stopping: the request is abandoned and counts as unanswered.
        reply->abort();
        answer.failure = QStringLiteral("送信を中断しました");
    } else if (reply->error() != QNetworkReply::NoError) {
        answer.failure = reply->errorString();
    } else {
        answer.delivered = true;
        answer.body = reply->readAll();
    }
    return answer;
}

} // namespace velmora
