/*
 * Sends one HTTP/1.1 request on a fresh socket and reads the answer as its bytes arrive.
 * runHttpExchange connects, plain or TLS, and writes the request once the socket is connected or
 * encrypted. Inside a local event loop it feeds every batch of received bytes to an AnswerReader,
 * and a single-shot timer bounds the whole wait. AnswerReader buffers raw bytes, parses the header
 * block with parseHttpHead (skipping 1xx interim heads), then picks one body framing and reads it,
 * using decodeChunks for chunked bodies. The first failure is recorded, ends the loop and closes
 * the socket; readHttpAnswer drives the same reader over given pieces without any socket.
 */
#include "core/exchange/httpexchange.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTimer>

#include <memory>

namespace velmora {
namespace {

// Where the header block ends ("\r\n\r\n", or "\n\n" from a sloppy server), or -1.
qsizetype headEnd(const QByteArray &bytes, qsizetype &separator)
{
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype lf = bytes.indexOf("\n\n");
    // The earlier separator wins. A head ended by "\n\n" whose body later holds "\r\n\r\n" must
    // end at the "\n\n". When neither is found, lf is -1 and the separator of 2 goes unused.
    if (crlf >= 0 && (lf < 0 || crlf < lf)) {
        separator = 4;
        return crlf;
    }
    separator = 2;
    return lf;
}

// None is for 204 and 304, Length for a Content-Length, Chunked for a chunked Transfer-Encoding,
// and UntilClose for an answer with no framing, which ends when the server closes.
enum class BodyKind { None, Length, Chunked, UntilClose };

// Reads one answer from a connected socket under the bounds.
class AnswerReader
{
public:
    explicit AnswerReader(const ExchangeBounds &bounds) : m_bounds(bounds) {}

    // Takes newly arrived bytes; false once the exchange has failed (see failure()).
    bool take(const QByteArray &bytes)
    {
        // Once the reader is complete or failed, new bytes are dropped; the return only reports
        // whether it failed.
        if (done())
            return m_failure.isEmpty();
        m_raw += bytes;
        // The head is parsed once. Bytes already buffered after it are read as body in the same
        // call.
        if (!m_answer && !readHead())
            return false;
        return !m_answer || readBody();
    }
    // The server closed the connection: complete for an answer read until the close.
    void closed()
    {
        if (done())
            return;
        // A close completes only an until-close body. A Length body short of its count fails with
        // both numbers, and a missing head or an unfinished chunked body fails with the generic
        // message. A second call, from disconnected and errorOccurred both, returns at done().
        if (m_answer && m_kind == BodyKind::UntilClose)
            m_complete = true;
        else if (m_answer && m_kind == BodyKind::Length)
            fail(QStringLiteral("%1 バイトのはずが %2 バイトで切れました")
                     .arg(m_length)
                     .arg(m_answer->body.size()));
        else
            fail(QStringLiteral("応答の途中で接続が切れました"));
    }
    void fail(const QString &why)
    {
        // The first reason is kept, so a socket error or time-out that follows does not hide the
        // cause.
        if (m_failure.isEmpty())
            m_failure = why;
    }

    bool done() const { return m_complete || !m_failure.isEmpty(); }
    const QString &failure() const { return m_failure; }
    std::optional<ExchangeAnswer> answer() const
    {
        // An answer is handed out only when it is complete and nothing failed.
        return m_complete && m_failure.isEmpty() ? m_answer : std::nullopt;
    }

private:
    bool readHead()
    {
        while (true) {
            qsizetype separator = 0;
            // With the 65536 bound, a head ending at offset 65536 passes. With no end found yet,
            // 65539 buffered bytes still wait for the rest of a four-byte separator, while 65540
            // fail.
            const qsizetype end = headEnd(m_raw, separator);
            // Without an end in sight, a head can still fit while its last line break arrives.
            if (end > m_bounds.maxHeaderBytes ||
                (end < 0 && m_raw.size() >= m_bounds.maxHeaderBytes + 4)) {
                fail(QStringLiteral("応答ヘッダーが %1 バイトを超えました")
                         .arg(m_bounds.maxHeaderBytes));
                return false;
            }
            if (end < 0)
                return true;
            std::optional<ExchangeAnswer> head = parseHttpHead(m_raw.left(end));
            // The head and its separator leave the buffer, so what remains is either body bytes or
            // the next head after an interim answer.
            m_raw.remove(0, end + separator);
            if (!head) {
                fail(QStringLiteral("HTTP の応答ではありません"));
                return false;
            }
            // Statuses 100 to 199 are dropped and the loop looks again. Each later head is checked
            // against the header bound on its own.
            if (head->status >= 200) {
                m_answer = std::move(head);
                return chooseBody();
            }
            // An interim answer (1xx): the real one follows.
        }
    }

    bool chooseBody()
    {
        // Chunked is decided by the last Transfer-Encoding value and wins over Content-Length;
        // only the first Content-Length value is read.
        const QList<QByteArray> encoding = m_answer->values("transfer-encoding");
        const QList<QByteArray> length = m_answer->values("content-length");
        if (m_answer->status == 204 || m_answer->status == 304) {
            m_kind = BodyKind::None;
        } else if (!encoding.isEmpty() && encoding.last().toLower().contains("chunked")) {
            m_kind = BodyKind::Chunked;
        } else if (!length.isEmpty()) {
            bool ok = false;
            m_length = length.first().trimmed().toLongLong(&ok);
            if (!ok || m_length < 0) {
                fail(QStringLiteral("Content-Length '%1' が読めません")
                         .arg(QString::fromLatin1(length.first())));
                return false;
            }
            // An announced length over the bound fails before any body byte is buffered.
            if (m_length > m_bounds.maxBodyBytes)
                return tooLong();
            m_kind = BodyKind::Length;
        } else {
            m_kind = BodyKind::UntilClose;
        }
        return true;
    }

    bool tooLong()
    {
        fail(QStringLiteral("応答が %1 バイトを超えました").arg(m_bounds.maxBodyBytes));
        return false;
    }

    bool readBody()
    {
        switch (m_kind) {
        case BodyKind::None:
            m_complete = true;
            return true;
        case BodyKind::Length:
            // Only the bytes still owed are taken, and anything past them is dropped with the
            // buffer. For example, with m_length 10, 6 bytes held and 8 arriving, 4 are appended
            // and the body is complete.
            m_answer->body += m_raw.left(m_length - m_answer->body.size());
            m_raw.clear();
            m_complete = m_answer->body.size() == m_length;
            return true;
        case BodyKind::UntilClose:
            m_answer->body += m_raw;
            m_raw.clear();
            // The bound is checked after appending, so the body can pass it by one read before
            // failing.
            return m_answer->body.size() <= m_bounds.maxBodyBytes || tooLong();
        case BodyKind::Chunked: {
            ChunkProgress progress;
            // Decoding restarts at the front of the buffer on every call. Only whole chunks are
            // appended, and the consumed prefix is removed, so a partial chunk waits for more
            // bytes. Size lines and the trailer share the header bound.
            m_complete = decodeChunks(m_raw, m_answer->body, m_bounds.maxHeaderBytes, progress);
            m_raw.remove(0, progress.consumed);
            if (progress.broken) {
                fail(QStringLiteral("チャンク形式の応答が壊れています"));
                return false;
            }
            if (progress.lineTooLong) {
                fail(QStringLiteral("応答ヘッダーが %1 バイトを超えました")
                         .arg(m_bounds.maxHeaderBytes));
                return false;
            }
            // Judged by what the chunks announce, not by what has arrived so far: bytes after
            // the last chunk are not the answer's, however they arrive.
            if (m_answer->body.size() + progress.awaited > m_bounds.maxBodyBytes)
                return tooLong();
            return true;
        }
        }
        return true;
    }

    // m_raw holds received bytes not yet used; m_length matters only for BodyKind::Length.
    ExchangeBounds m_bounds;
    QByteArray m_raw;
    std::optional<ExchangeAnswer> m_answer;
    BodyKind m_kind = BodyKind::None;
    qint64 m_length = 0;
    bool m_complete = false;
    QString m_failure;
};

QByteArray hostHeader(const QUrl &url)
{
    // An IPv6 literal gets brackets, and the port is left out when it is the scheme's default. For
    // example, https on port 8443 to ::1 gives "[::1]:8443", and http on port 80 gives the bare
    // host.
    const QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    const QByteArray name = host.contains(':') ? '[' + host + ']' : host;
    const int defaultPort = url.scheme() == u"https" ? 443 : 80;
    return url.port(defaultPort) == defaultPort
               ? name
               : name + ':' + QByteArray::number(url.port(defaultPort));
}

} // namespace

QList<QByteArray> ExchangeAnswer::values(const QByteArray &lowerName) const
{
    QList<QByteArray> found;
    // A linear scan in arrival order. Names are stored in lower case, so lowerName must already be
    // lower case to match.
    for (const auto &[name, value] : headers) {
        if (name == lowerName)
            found << value;
    }
    return found;
}

std::optional<ExchangeAnswer> parseHttpHead(const QByteArray &head)
{
    // Lines are split on LF and a trailing CR is dropped, so CRLF heads and bare-LF heads parse
    // alike.
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QList<QByteArray> status = lines.value(0).split(' ');
    if (status.size() < 2 || !status[0].startsWith("HTTP/1."))
        return std::nullopt;
    ExchangeAnswer answer;
    bool ok = false;
    answer.status = status[1].toInt(&ok);
    if (!ok || answer.status < 100 || answer.status > 999)
        return std::nullopt;
    // Example: for "HTTP/1.1 404 Not Found" the reason starts at 8 + 3 + 2 = 13, giving "Not
    // Found". A status line with no reason gives an empty reason.
    answer.reason = lines[0].mid(status[0].size() + status[1].size() + 2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Each header line needs a colon past its first byte; one line without it rejects the
        // whole head.
        if (colon <= 0)
            return std::nullopt;
        answer.headers.append(
            {lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed()});
    }
    return answer;
}

bool decodeChunks(const QByteArray &raw, QByteArray &body, qsizetype maxLineBytes,
                  ChunkProgress &progress)
{
    // consumed is a reference into progress, so every advance is reported to the caller.
    progress = ChunkProgress{};
    qsizetype &consumed = progress.consumed;
    while (true) {
        const qsizetype lineEnd = raw.indexOf("\r\n", consumed);
        if (lineEnd < 0) {
            // The line is at least this long, less a "\r" of its end already here.
            progress.lineTooLong = raw.size() - consumed - 1 > maxLineBytes;
            return false;
        }
        if (lineEnd - consumed > maxLineBytes) {
            progress.lineTooLong = true;
            return false;
        }
        QByteArray sizeText = raw.mid(consumed, lineEnd - consumed);
        if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0)
            sizeText.truncate(extension); // chunk extensions are not used
        sizeText = sizeText.trimmed();
        bool ok = false;
        // Chunk sizes are hexadecimal: "1a" is 26.
        const qint64 size = sizeText.toLongLong(&ok, 16);
        // The cap of 2^40 keeps the position sums below far from overflowing.
        if (!ok || size < 0 || size > (qint64(1) << 40)) {
            progress.broken = true;
            return false;
        }
        if (size == 0) {
            // The last chunk; trailer lines, if any, end with an empty line.
            const qsizetype end = raw.indexOf("\r\n\r\n", lineEnd);
            // The trailer is at least this long, less up to three bytes of its end.
            const qsizetype trailer = end < 0 ? raw.size() - lineEnd - 3 : end - lineEnd;
            progress.lineTooLong = trailer > maxLineBytes;
            if (end < 0 || progress.lineTooLong)
                return false;
            consumed = end + 4;
            return true;
        }
        // The size line, its CRLF, the data and two bytes after the data must all be present. For
        // "5\r\nhello\r\n", lineEnd is 1 and 1 + 2 + 5 + 2 = 10 bytes are needed and consumed.
        if (raw.size() < lineEnd + 2 + size + 2) {
            progress.awaited = size;
            return false;
        }
        body += raw.mid(lineEnd + 2, size);
        consumed = lineEnd + 2 + size + 2;
    }
}

std::optional<ExchangeAnswer> readHttpAnswer(const QList<QByteArray> &pieces, bool closed,
                                             const ExchangeBounds &bounds, QString &failure)
{
    AnswerReader reader(bounds);
    for (const QByteArray &piece : pieces) {
        // Feeding stops at the first failure. A close then counts as the server's close, and
        // without one an unfinished answer fails.
        if (!reader.take(piece))
            break;
    }
    if (closed)
        reader.closed();
    else if (!reader.done())
        reader.fail(QStringLiteral("応答が終わっていません"));
    failure = reader.failure();
    return reader.answer();
}

std::optional<ExchangeAnswer> runHttpExchange(const QUrl &url, const QByteArray &requestHead,
                                              const QByteArray &body,
                                              const std::optional<QSslConfiguration> &tls,
                                              const ExchangeBounds &bounds, QString &failure)
{
    auto socket = std::make_unique<QSslSocket>();
    // The connection goes straight to the host, whatever application proxy is set.
    socket->setProxy(QNetworkProxy::NoProxy);
    AnswerReader reader(bounds);
    QEventLoop loop;
    const auto finishIfDone = [&] {
        if (reader.done())
            loop.quit();
    };
    QObject::connect(socket.get(), &QAbstractSocket::readyRead, &loop, [&] {
        if (!reader.take(socket->readAll()))
            socket->abort();
        finishIfDone();
    });
    QObject::connect(socket.get(), &QAbstractSocket::disconnected, &loop, [&] {
        // Bytes still buffered are read before the close is judged, so a body that ends with the
        // close is kept.
        reader.take(socket->readAll());
        reader.closed();
        finishIfDone();
    });
    QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &loop,
                     [&](QAbstractSocket::SocketError error) {
                         // A remote close is treated like disconnected. Every other error, such as
                         // a refused connection, an unknown name or a certificate that fails
                         // verification, fails with the socket's text.
                         if (error == QAbstractSocket::RemoteHostClosedError) {
                             reader.take(socket->readAll());
                             reader.closed();
                         } else {
                             reader.fail(socket->errorString());
                         }
                         finishIfDone();
                     });
    // Content-Length is always sent (0 for a GET), and "Connection: close" makes the server end
    // the exchange by closing.
    const QByteArray request = requestHead + "Host: " + hostHeader(url) +
                               "\r\nContent-Length: " + QByteArray::number(body.size()) +
                               "\r\nConnection: close\r\n\r\n" + body;
    const int defaultPort = url.scheme() == u"https" ? 443 : 80;
    if (tls) {
        socket->setSslConfiguration(*tls);
        // Nothing is written until the handshake has passed under the given configuration.
        QObject::connect(socket.get(), &QSslSocket::encrypted, &loop,
                         [&] { socket->write(request); });
        socket->connectToHostEncrypted(url.host(), static_cast<quint16>(url.port(defaultPort)));
    } else {
        QObject::connect(socket.get(), &QAbstractSocket::connected, &loop,
                         [&] { socket->write(request); });
        socket->connectToHost(url.host(), static_cast<quint16>(url.port(defaultPort)));
    }

    // One deadline covers name lookup, connecting, the handshake and reading.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        reader.fail(QStringLiteral("%1 秒以内に応答がありません").arg(bounds.timeoutMs / 1000.0));
        loop.quit();
    });
    deadline.start(bounds.timeoutMs);
    // The check comes before exec because a quit issued while connecting is lost if the loop has
    // not yet started.
    if (!reader.done())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reader.done())
        reader.fail(QStringLiteral("中断しました")); // the thread's event loops were told to end
    // Whatever state it is in, this connection is never used again.
    socket->abort();
    failure = reader.failure();
    return reader.answer();
}

} // namespace velmora
