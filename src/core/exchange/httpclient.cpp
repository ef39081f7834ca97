#include "core/exchange/httpclient.h"

#include "core/common/busyindicator.h"
#include "core/common/error.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

namespace velmora {
namespace {

const QByteArray kAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const QByteArray kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

// What the worker reads when the request itself fails: the address and the reason.
QString transportFailure(const QUrl &url, const QString &reason)
{
    return QStringLiteral("サーバーとの通信に失敗しました (%1): %2")
        .arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), reason);
}

QSslConfiguration verifyingSsl(const QString &extraCaFile)
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraCaFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(extraCaFile);
        if (extra.isEmpty())
            throw Error(QStringLiteral("証明書ファイル %1 を読めません").arg(extraCaFile));
        ssl.addCaCertificates(extra);
    }
    return ssl;
}

} // namespace

HttpClient::HttpClient() : m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setProxy(QNetworkProxy::NoProxy);
}

HttpClient::~HttpClient() = default;

void HttpClient::setOptions(const HttpOptions &options)
{
    if (options.extraCaFile != m_options.extraCaFile)
        m_manager->clearConnectionCache();
    m_options = options;
}

QNetworkRequest HttpClient::request(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", kAccept);
    request.setRawHeader("User-Agent", kUserAgent);
    if (url.scheme() == u"https")
        request.setSslConfiguration(verifyingSsl(m_options.extraCaFile));
    return request;
}

QByteArray HttpClient::post(const QUrl &url, const QByteArray &formBody)
{
    QNetworkRequest form = request(url);
    form.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArrayLiteral("application/x-www-form-urlencoded"));

    BusyScope busy(m_busy);
    std::unique_ptr<QNetworkReply> reply(m_manager->post(form, formBody));
    return waitForAnswer(*reply, url);
}

QByteArray HttpClient::waitForAnswer(QNetworkReply &reply, const QUrl &url)
{
    QString failure;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        failure = QStringLiteral("%1 秒以内に応答がありません").arg(m_options.timeoutMs / 1000.0);
        reply.abort();
    });
    QObject::connect(&reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received) {
        if (received > m_options.maxAnswerBytes && failure.isEmpty()) {
            failure = QStringLiteral("応答が %1 バイトを超えました").arg(m_options.maxAnswerBytes);
            reply.abort();
        }
    });
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_options.timeoutMs);
    if (!reply.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply.isFinished() && failure.isEmpty()) {
        // The thread's event loops were told to end (the uploader stopping): no answer.
        failure = QStringLiteral("中断しました");
        reply.abort();
    }

    if (!failure.isEmpty())
        throw Error(transportFailure(url, failure));
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.error() != QNetworkReply::NoError) {
        const QString reason =
            status >= 400
                ? QStringLiteral("HTTP %1 %2")
                      .arg(status)
                      .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                : reply.errorString();
        if (status >= 400)
            throw HttpStatusError(transportFailure(url, reason), status);
        throw Error(transportFailure(url, reason));
    }
    if (status >= 400)
        throw HttpStatusError(transportFailure(url, QStringLiteral("HTTP %1").arg(status)), status);
    return reply.readAll();
}

std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> HttpClient::startGet(const QUrl &url)
{
    return {m_manager->get(request(url)), [](QNetworkReply *reply) { reply->deleteLater(); }};
}

} // namespace velmora
