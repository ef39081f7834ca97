#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// What came back from a server script: the answer body, or why there was none.
struct TransportAnswer {
    bool delivered = false; // false: no answer (no connection, time-out, HTTP error status)
    QByteArray body;
    QString failure;       // why, when not delivered
    bool tooLarge = false; // not delivered because the server takes no request this large
};

// Sends a form body to a server script and waits for its answer. The uploader's only way out;
// tests put a fake in its place.
class UploadTransport
{
public:
    virtual ~UploadTransport() = default;
    virtual TransportAnswer post(const QString &script, const QByteArray &formBody) = 0;
};

} // namespace velmora
