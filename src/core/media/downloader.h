#pragma once

#include <QString>
#include <QtGlobal>

class QNetworkAccessManager;

namespace velmora {

struct DownloadSettings {
    int timeoutSeconds = 15;            // the whole exchange, as for the server's scripts
    qint64 maxBytes = 64 * 1024 * 1024; // a picture or PDF larger than this is refused
};

// Fetches a file with an HTTP GET and stores it whole or not at all. The body is written to a
// temporary file beside the target and renamed over it only when every byte has arrived, so a
// failed, refused or cut download leaves no file and an older file of the same name untouched.
// Runs the exchange to its end before returning, as every exchange of the terminal does; https
// and its certificates are the access manager's settings.
class Downloader
{
public:
    explicit Downloader(QNetworkAccessManager &network, DownloadSettings settings = {});

    // Throws velmora::Error naming the address and the file on a transport failure, an HTTP
    // error status, a time-out, a body larger than the bound, a body shorter than announced and
    // a file that cannot be written.
    void download(const QString &url, const QString &targetFile);

private:
    QNetworkAccessManager &m_network;
    DownloadSettings m_settings;
};

} // namespace velmora
