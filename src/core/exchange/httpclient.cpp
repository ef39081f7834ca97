#include "core/exchange/httpclient.h"

#include "core/common/busyindicator.h"
#include "core/common/error.h"
#include "core/exchange/httpexchange.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QSslCertificate>
#include <QSslConfiguration>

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

// Why a status is no answer: a redirect (never followed: its target is only named) or an HTTP
// error status; empty for a status the caller may read.
QString refusedStatus(const ExchangeAnswer &answer, const QUrl &url)
{
    if (answer.status >= 300 && answer.status < 400) {
        const QUrl target = url.resolved(QUrl::fromEncoded(answer.values("location").value(0)));
        return QStringLiteral("HTTP %1: 転送先 %2 へは接続しません")
            .arg(answer.status)
            .arg(target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    }
    if (answer.status >= 400)
        return QStringLiteral("HTTP %1 %2")
            .arg(answer.status)
            .arg(QString::fromLatin1(answer.reason))
            .trimmed();
    return QString();
}

} // namespace

HttpClient::HttpClient() : m_cookies(std::make_unique<QNetworkCookieJar>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::setOptions(const HttpOptions &options)
{
    m_options = options;
}

// The request line and the fixed header fields, with the cookies of the run.
QByteArray HttpClient::requestHead(const QByteArray &method, const QUrl &url) const
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray head = method + ' ' + target + " HTTP/1.1\r\nAccept: " + kAccept +
                      "\r\nUser-Agent: " + kUserAgent + "\r\n";
    QList<QByteArray> cookies;
    for (const QNetworkCookie &cookie : m_cookies->cookiesForUrl(url))
        cookies << cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    if (!cookies.isEmpty())
        head += "Cookie: " + cookies.join("; ") + "\r\n";
    return head;
}

// One request on a connection of its own that ends with the exchange: a server that floods or
// stalls is cut at the header bound, the answer bound or the time-out, and holds up nothing
// after it. No proxy, no redirect.
QByteArray HttpClient::exchange(const QByteArray &method, const QUrl &url, const QByteArray &body,
                                qint64 maxBytes)
{
    const bool https = url.scheme() == u"https";
    if (!https && url.scheme() != u"http")
        throw Error(transportFailure(url, QStringLiteral("http でも https でもありません")));
    std::optional<QSslConfiguration> tls;
    if (https)
        tls = verifyingSsl(m_options.extraCaFile);

    BusyScope busy(m_busy);
    QByteArray head = requestHead(method, url);
    if (!body.isEmpty())
        head += "Content-Type: application/x-www-form-urlencoded\r\n";
    QString failure;
    const std::optional<ExchangeAnswer> answer = runHttpExchange(
        url, head, body, tls, {m_options.timeoutMs, kMaxHeaderBytes, maxBytes}, failure);
    if (!answer)
        throw Error(transportFailure(url, failure));
    for (const QByteArray &setCookie : answer->values("set-cookie"))
        m_cookies->setCookiesFromUrl(QNetworkCookie::parseCookies(setCookie), url);
    if (const QString refused = refusedStatus(*answer, url); !refused.isEmpty()) {
        if (answer->status >= 400)
            throw HttpStatusError(transportFailure(url, refused), answer->status);
        throw Error(transportFailure(url, refused));
    }
    return answer->body;
}

QByteArray HttpClient::post(const QUrl &url, const QByteArray &formBody)
{
    return exchange("POST", url, formBody, m_options.maxAnswerBytes);
}

QByteArray HttpClient::get(const QUrl &url, qint64 maxBytes)
{
    return exchange("GET", url, QByteArray(), maxBytes);
}

} // namespace velmora
