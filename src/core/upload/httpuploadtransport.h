#pragma once

#include "core/upload/uploadtransport.h"

#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace velmora {

// Posts to base address + script over Qt Network, waiting in a local event loop. Lives and is
// used on one thread (the uploader's); the answer of a request that takes longer than the
// time-out, or is ended by the thread stopping, counts as no answer.
class HttpUploadTransport : public UploadTransport
{
public:
    HttpUploadTransport(QUrl baseAddress, int timeoutMs);
    ~HttpUploadTransport() override;

    TransportAnswer post(const QString &script, const QByteArray &formBody) override;

private:
    QUrl m_base;
    int m_timeoutMs;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace velmora
