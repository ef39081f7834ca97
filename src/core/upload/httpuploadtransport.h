#pragma once

#include "core/exchange/httpclient.h"
#include "core/upload/uploadtransport.h"

#include <QUrl>

#include <memory>

namespace velmora {

// Posts to base address + script through an HTTP client of its own (headers, https, time-out
// and answer bound as for every server script). Lives and is used on one thread, the
// uploader's; a request ended by the thread stopping counts as no answer.
class HttpUploadTransport : public UploadTransport
{
public:
    HttpUploadTransport(QUrl baseAddress, const HttpOptions &options);
    ~HttpUploadTransport() override;

    TransportAnswer post(const QString &script, const QByteArray &formBody) override;

private:
    QUrl m_base;
    std::unique_ptr<HttpClient> m_client;
};

} // namespace velmora
