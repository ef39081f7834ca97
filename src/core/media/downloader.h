#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace velmora {

class HttpClient;

// A picture or PDF larger than this is refused.
inline constexpr qint64 kMaxDownloadBytes = 64 * 1024 * 1024;

// Fetches a file with an HTTP GET and stores it whole or not at all. The body, read whole
// within the bound, is written to a temporary file beside the target and renamed over it, so a
// failed, refused or cut download leaves no file and an older file of the same name untouched.
// Runs the exchange to its end before returning, as every exchange of the terminal does, through
// the terminal's HTTP client: its headers, cookies, certificates, time-out and busy indicator.
class Downloader
{
public:
    explicit Downloader(HttpClient &client, qint64 maxBytes = kMaxDownloadBytes);

    // Why a body's first bytes (kTypeHeadBytes of mediatype.h, fewer for a shorter body) are not
    // what the caller asked for; empty when they are.
    using ContentCheck = std::function<QString(const QByteArray &head)>;

    // Throws velmora::Error naming the address and the file on a transport failure, an HTTP
    // error status, a time-out, a body larger than the bound, a body shorter than announced, a
    // body the check refuses, a file that cannot be written, and a target that is a symbolic
    // link.
    void download(const QString &url, const QString &targetFile, const ContentCheck &check = {});

private:
    HttpClient &m_client;
    qint64 m_maxBytes;
};

} // namespace velmora
