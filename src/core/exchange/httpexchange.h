#pragma once

#include <QByteArray>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace velmora {

// The bounds one exchange keeps, whatever the server sends.
struct ExchangeBounds {
    int timeoutMs = 15000;          // the whole exchange, connecting included
    qint64 maxHeaderBytes = 65536;  // status line and header lines together
    qint64 maxBodyBytes = 33554432; // the answer body
};

// What came back: the status, the header fields (names in lower case) and the body.
struct ExchangeAnswer {
    int status = 0;
    QByteArray reason;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QList<QByteArray> values(const QByteArray &lowerName) const;
};

// One HTTP/1.1 request on a connection of its own, closed when the exchange ends, however it
// ends: a time-out, a bound broken or a broken connection never leaves a half-read connection
// for the next exchange. The header and the body are read under their bounds. Runs a local event
// loop that takes no user input until the answer is in. Returns the answer, or nothing with the
// reason in `failure`.
std::optional<ExchangeAnswer> runHttpExchange(const QUrl &url, const QByteArray &requestHead,
                                              const QByteArray &body,
                                              const std::optional<QSslConfiguration> &tls,
                                              const ExchangeBounds &bounds, QString &failure);

// Reads an answer from the bytes of a connection as they arrive, piece by piece, then (when
// `closed`) the server's close: what runHttpExchange does with its socket's bytes.
std::optional<ExchangeAnswer> readHttpAnswer(const QList<QByteArray> &pieces, bool closed,
                                             const ExchangeBounds &bounds, QString &failure);

// The parsed status line and header fields of a complete header block; nothing when it is not
// HTTP.
std::optional<ExchangeAnswer> parseHttpHead(const QByteArray &head);

// How far a chunked body could be decoded.
struct ChunkProgress {
    qsizetype consumed = 0; // bytes of `raw` used
    qint64 awaited = 0;     // the size of a chunk whose data is still arriving
    bool broken = false;    // a size that is not a number
    // A chunk's size line or the trailer is longer than the line bound; said as soon as the
    // bytes so far prove it, so that it does not matter how the bytes arrive.
    bool lineTooLong = false;
};

// Decodes a chunked body as far as it is complete. Returns true once the last chunk and its
// trailer have come.
bool decodeChunks(const QByteArray &raw, QByteArray &body, qsizetype maxLineBytes,
                  ChunkProgress &progress);

} // namespace velmora
