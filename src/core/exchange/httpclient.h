#pragma once

#include "core/exchange/httptransport.h"

#include <QNetworkRequest>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace velmora {

class BusyIndicator;

// How requests are bounded and verified.
struct HttpOptions {
    int timeoutMs = 15000;                    // the whole request, connecting included
    qint64 maxAnswerBytes = 32 * 1024 * 1024; // a longer answer is a transport failure
    QString extraCaFile;                      // PEM certificates trusted besides the system's
};

// Why a status is no answer: a redirect (3xx, never followed: its target is only named) or an
// HTTP error status (4xx, 5xx); empty for a status the caller may read.
QString refusedStatus(int status, const QByteArray &reason, const QUrl &redirectTarget);
QString refusedStatus(const QNetworkReply &reply);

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

    // New options apply to new connections only: open ones are closed when the trusted
    // certificates change.
    void setOptions(const HttpOptions &options);
    const HttpOptions &options() const { return m_options; }
    void setBusyIndicator(BusyIndicator *indicator) { m_busy = indicator; }

    QByteArray post(const QUrl &url, const QByteArray &formBody) override;

    // Starts a GET with the client's headers, certificates and cookies for a caller that takes
    // the body as it arrives (downloads of pictures and PDF files) and waits for it itself.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> startGet(const QUrl &url);
    BusyIndicator *busyIndicator() const { return m_busy; }

private:
    QNetworkRequest request(const QUrl &url) const;
    QByteArray postHead(const QUrl &url) const;

    std::unique_ptr<QNetworkAccessManager> m_manager;
    HttpOptions m_options;
    BusyIndicator *m_busy = nullptr;
};

} // namespace velmora
