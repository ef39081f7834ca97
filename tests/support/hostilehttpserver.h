#pragma once

// An HTTP server on loopback that misbehaves on purpose, path by path: it answers healthy
// requests properly (keeping the connection open, as real servers do), and floods others with
// header bytes that never end, for as long as the client keeps reading.

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace velmora::test {

class HostileHttpServer
{
public:
    // What a path answers: whole bytes to send, or a flood that repeats `floodChunk` after
    // `floodStart` until the client goes.
    struct Behaviour {
        QByteArray answer;
        QByteArray floodStart;
        QByteArray floodChunk;
    };

    static Behaviour healthy(const QByteArray &body)
    {
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\n\r\n" + body,
                {},
                {}};
    }
    // One header line that never ends.
    static Behaviour endlessHeaderLine()
    {
        return {{}, "HTTP/1.1 200 OK\r\nX-Flood: ", QByteArray(16384, 'a')};
    }
    // Header lines that never end.
    static Behaviour endlessHeaderLines()
    {
        QByteArray lines;
        for (int i = 0; i < 256; ++i)
            lines += "X-Flood-" + QByteArray::number(i) + ": " + QByteArray(48, 'a') + "\r\n";
        return {{}, "HTTP/1.1 200 OK\r\n", lines};
    }

    HostileHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    const qsizetype end = request->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const qsizetype length = contentLength(*request);
                    if (request->size() < end + 4 + length)
                        return;
                    const QByteArray path = request->split(' ').value(1);
                    m_requests << path;
                    request->remove(0, end + 4 + length);
                    answer(socket, m_paths.value(path, healthy("\x02N\x03")));
                });
            }
        });
    }

    void on(const QByteArray &path, Behaviour behaviour) { m_paths.insert(path, behaviour); }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    const QList<QByteArray> &requests() const { return m_requests; }
    int connections() const { return m_connections; }
    qint64 floodBytes() const { return m_floodBytes; }

private:
    static qsizetype contentLength(const QByteArray &request)
    {
        const qsizetype at = request.toLower().indexOf("content-length:");
        if (at < 0)
            return 0;
        return request.mid(at + 15, request.indexOf('\r', at) - at - 15).trimmed().toLongLong();
    }

    void answer(QTcpSocket *socket, const Behaviour &behaviour)
    {
        if (behaviour.floodChunk.isEmpty()) {
            socket->write(behaviour.answer);
            return;
        }
        socket->write(behaviour.floodStart);
        // More whenever the client has taken most of what was written, until it goes.
        const QByteArray chunk = behaviour.floodChunk;
        const auto more = [this, socket, chunk] {
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 4 * chunk.size()) {
                socket->write(chunk);
                m_floodBytes += chunk.size();
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    QTcpServer m_server;
    QHash<QByteArray, Behaviour> m_paths;
    QList<QByteArray> m_requests;
    int m_connections = 0;
    qint64 m_floodBytes = 0;
};

} // namespace velmora::test
