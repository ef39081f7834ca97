#pragma once

#include <QByteArray>
#include <QUrl>

namespace velmora {

// Posts a form body to an address and returns the whole answer body. A failure of the transport
// itself (no connection, name not found, time-out, an HTTP error status, a certificate that does
// not verify, an answer over the size bound) throws velmora::Error with a readable text.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    virtual QByteArray post(const QUrl &url, const QByteArray &formBody) = 0;
};

} // namespace velmora
