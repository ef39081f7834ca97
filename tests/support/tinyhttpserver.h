#pragma once

// A one-answer HTTP server on loopback for download tests: each connection gets the same
// prepared bytes once its request has arrived, and is then closed (or left open, to stall).

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

namespace velmora::test {

class TinyHttpServer
{
public:
    // A whole answer: status line, Content-Length of `body`, the body.
    static QByteArray answer(int status, const QByteArray &body)
    {
        return "HTTP/1.1 " + QByteArray::number(status) +
               " X\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    // Sends `bytes` to every request and closes the connection, unless `stall` keeps it open
    // without sending anything.
    explicit TinyHttpServer(QByteArray bytes, bool stall = false)
        : m_bytes(std::move(bytes)), m_stall(stall)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (m_stall || !m_request.contains("\r\n\r\n"))
                        return;
                    socket->write(m_bytes);
                    socket->flush();
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path);
    }
    const QByteArray &request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_bytes;
    bool m_stall;
    QByteArray m_request;
};

} // namespace velmora::test
