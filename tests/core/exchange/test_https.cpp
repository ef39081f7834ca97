// https to the server scripts: a certificate the terminal does not trust ends the request with an
// error; the extra CA file of the configuration makes a private server's certificate trusted.
#include "core/common/error.h"
#include "core/exchange/httpclient.h"

#include "support/qstringprinter.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

class Https : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a TLS backend the test is skipped rather than failed, because no https
        // connection can be made at all.
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS backend";
        QProcess openssl;
        openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                                     u"-keyout"_s, dir.filePath(u"key.pem"_s), u"-out"_s,
                                     certFile(), u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s,
                                     u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s});
        ASSERT_TRUE(openssl.waitForFinished(30000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificateChain(QSslCertificate::fromPath(certFile()));
        QFile key(dir.filePath(u"key.pem"_s));
        ASSERT_TRUE(key.open(QIODevice::ReadOnly));
        tls.setPrivateKey(QSslKey(&key, QSsl::Rsa));
        // The server never asks the client for a certificate; only the client's check of the
        // server is under test.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(tls);
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [this] {
            QTcpSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // Only a read that carries the form field "Value=" gets an answer, so nothing is
                // written back before the request body has come in.
                if (!socket->readAll().contains("Value="))
                    return;
                // The body is three bytes, STX, "C" and ETX, which matches Content-Length 3.
                // "Connection: close" and the disconnect end the exchange.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\n"
                              "\x02"
                              "C\x03");
                socket->disconnectFromHost();
            });
        });
        // The server listens on a free port chosen by the system; url() reads that port back
        // through serverPort().
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    }

    QString certFile() const { return dir.filePath(u"cert.pem"_s); }
    QUrl url() const { return QUrl(u"https://127.0.0.1:%1/vmdb/s.php"_s.arg(server.serverPort())); }

    QTemporaryDir dir;
    QSslServer server;
};

TEST_F(Https, OnlyATrustedCertificateGetsTheRequest)
{
    HttpClient http;
    // With no extra CA file, the self-signed certificate is not trusted, and post throws Error
    // instead of returning the body.
    http.setOptions({5000, HttpOptions{}.maxAnswerBytes, QString()});
    EXPECT_THROW(http.post(url(), "Key=%02%03&Value=%02%03"), Error);

    // With the generated certificate given as the extra CA file, the same request returns the
    // framed body unchanged.
    http.setOptions({5000, HttpOptions{}.maxAnswerBytes, certFile()});
    EXPECT_EQ(http.post(url(), "Key=%02%03&Value=%02%03"), QByteArray("\x02"
                                                                      "C\x03"));

    // A CA file that does not exist throws as well; the request is not sent with only the default
    // trust.
    http.setOptions({5000, HttpOptions{}.maxAnswerBytes, dir.filePath(u"missing.pem"_s)});
    EXPECT_THROW(http.post(url(), "Key=%02%03&Value=%02%03"), Error);
}

} // namespace
