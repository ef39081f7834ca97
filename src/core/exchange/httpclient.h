#pragma once

#include "core/common/error.h"
#include "core/exchange/httptransport.h"

#include <QString>

#include <memory>

class QNetworkCookieJar;

namespace velmora {

class BusyIndicator;

// The server answered with an HTTP error status (4xx or 5xx).
class HttpStatusError : public Error
{
public:
    HttpStatusError(const QString &message, int status) : Error(message), m_status(status) {}
    int status() const noexcept { return m_status; }

private:
    int m_status;
};

// How requests are bounded and verified.
struct HttpOptions {
    int timeoutMs = 15000;                    // the whole request, connecting included
    qint64 maxAnswerBytes = 32 * 1024 * 1024; // a longer answer is a transport failure
    QString extraCaFile;                      // PEM certificates trusted besides the system's
};

// The terminal's HTTP client: one per run, so cookies the server sets go back with every later
// request. No proxy, no authentication, no redirects followed. The caller waits for the answer:
// the request runs in a local event loop that takes no user input (so nothing re-enters the
// command line that asked), while timers and painting go on and the busy indicator shows.
class HttpClient : public HttpTransport
{
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    void setOptions(const HttpOptions &options);
    const HttpOptions &options() const { return m_options; }
    void setBusyIndicator(BusyIndicator *indicator) { m_busy = indicator; }

    QByteArray post(const QUrl &url, const QByteArray &formBody) override;

    // The whole body of a GET (a picture or PDF file for the downloader), under the time-out,
    // the header bound and `maxBytes`, on a connection of its own. Throws velmora::Error as
    // post does.
    QByteArray get(const QUrl &url, qint64 maxBytes);

private:
    QByteArray requestHead(const QByteArray &method, const QUrl &url) const;
    QByteArray exchange(const QByteArray &method, const QUrl &url, const QByteArray &body,
                        qint64 maxBytes);

    std::unique_ptr<QNetworkCookieJar> m_cookies;
    HttpOptions m_options;
    BusyIndicator *m_busy = nullptr;
};

} // namespace velmora
