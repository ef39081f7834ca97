#include "core/exchange/httpclient.h"

#include "core/common/busyindicator.h"
#include "core/common/error.h"
#include "core/exchange/httpexchange.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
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
// Far above any header a script sends; a longer one is a server gone wrong.
constexpr qint64 kMaxHeaderBytes = 64 * 1024;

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

QString refusedStatus(int status, const QByteArray &reason, const QUrl &redirectTarget)
{
    if (status >= 300 && status < 400) {
        return QStringLiteral("HTTP %1: 転送先 %2 へは接続しません")
            .arg(status)
            .arg(redirectTarget.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    }
    if (status >= 400)
        return QStringLiteral("HTTP %1 %2").arg(status).arg(QString::fromLatin1(reason)).trimmed();
    return QString();
}

QString refusedStatus(const QNetworkReply &reply)
{
    return refusedStatus(reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
                         reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
}

HttpClient::HttpClient() : m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setProxy(QNetworkProxy::NoProxy);
    // An answer never sends a request elsewhere: a redirect is an answer like any other, and
    // the caller sees its status as a failure.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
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

// The request line and the fixed header fields of a form post, with the cookies of the run.
QByteArray HttpClient::postHead(const QUrl &url) const
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray head = "POST " + target + " HTTP/1.1\r\nAccept: " + kAccept +
                      "\r\nUser-Agent: " + kUserAgent +
                      "\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    QList<QByteArray> cookies;
    for (const QNetworkCookie &cookie : m_manager->cookieJar()->cookiesForUrl(url))
        cookies << cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    if (!cookies.isEmpty())
        head += "Cookie: " + cookies.join("; ") + "\r\n";
    return head;
}

// Posts on a connection of its own that ends with the exchange: a server that floods or
// stalls is cut at the header bound, the answer bound or the time-out, and holds up nothing
// after it.
QByteArray HttpClient::post(const QUrl &url, const QByteArray &formBody)
{
    const bool https = url.scheme() == u"https";
    if (!https && url.scheme() != u"http")
        throw Error(transportFailure(url, QStringLiteral("http でも https でもありません")));
    std::optional<QSslConfiguration> tls;
    if (https)
        tls = verifyingSsl(m_options.extraCaFile);

    BusyScope busy(m_busy);
    QString failure;
    const std::optional<ExchangeAnswer> answer =
        runHttpExchange(url, postHead(url), formBody, tls,
                        {m_options.timeoutMs, kMaxHeaderBytes, m_options.maxAnswerBytes}, failure);
    if (!answer)
        throw Error(transportFailure(url, failure));
    for (const QByteArray &setCookie : answer->values("set-cookie"))
        m_manager->cookieJar()->setCookiesFromUrl(QNetworkCookie::parseCookies(setCookie), url);
    const QString refused =
        refusedStatus(answer->status, answer->reason,
                      url.resolved(QUrl::fromEncoded(answer->values("location").value(0))));
    if (!refused.isEmpty())
        throw Error(transportFailure(url, refused));
    return answer->body;
}

std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> HttpClient::startGet(const QUrl &url)
{
    return {m_manager->get(request(url)), [](QNetworkReply *reply) { reply->deleteLater(); }};
}

} // namespace velmora
