// The HTTP client against servers that misbehave: an answer never sends a request anywhere else,
// and one that floods never holds up the exchanges after it.
#include "core/common/error.h"
#include "core/exchange/httpclient.h"
#include "core/exchange/httpexchange.h"
#include "core/media/downloader.h"

#include "support/hostilehttpserver.h"
#include "support/qstringprinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::HostileHttpServer;

namespace {

QByteArray redirectTo(int status, const QString &location)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Moved\r\nLocation: " + location.toUtf8() +
           "\r\nContent-Length: 5\r\n\r\nmoved";
}

// The reader takes the answers servers really send, in whatever pieces they arrive, and fails
// an answer that breaks a bound or never completes.
TEST(HttpAnswerReader, LengthChunksCloseAndBounds)
{
    const ExchangeBounds bounds{1000, 64, 32};
    const struct {
        const char *name;
        QByteArray raw;
        bool closed;
        QByteArray body; // expected; empty with a failure
        const char *failure = "";
    } cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", false, "abc"},
        {"chunks, extension and trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2;x=y\r\nab\r\n"
         "1\r\nc\r\n0\r\nT: 1\r\n\r\n",
         false, "abc"},
        {"up to the close, after an interim answer",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.0 200 OK\nServer: x\n\nabc", true, "abc"},
        {"header over its bound", "HTTP/1.1 200 OK\r\nX: " + QByteArray(80, 'a'), false, "",
         "ヘッダー"},
        {"announced body over its bound", "HTTP/1.1 200 OK\r\nContent-Length: 33\r\n\r\n", false,
         "", "32"},
        {"chunks over the bound",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n20\r\n" + QByteArray(32, 'a') +
             "\r\n1\r\nb\r\n",
         false, "", "32"},
        {"bytes after the last chunk are not the answer's",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n\r\n" +
             QByteArray(200, 'x'),
         false, "a"},
        {"a trailer over the header bound",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\nT: " +
             QByteArray(80, 't') + "\r\n\r\n",
         false, "", "ヘッダー"},
        {"a chunk line over the header bound",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;" + QByteArray(80, 'e') +
             "\r\na\r\n0\r\n\r\n",
         false, "", "ヘッダー"},
        {"broken chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         "", "チャンク"},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", true, "", "切れ"},
        {"no HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, "", "HTTP"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (qsizetype piece : {qsizetype(1), qsizetype(7), c.raw.size()}) {
            QList<QByteArray> pieces;
            for (qsizetype at = 0; at < c.raw.size(); at += piece)
                pieces << c.raw.mid(at, piece);
            QString failure;
            const std::optional<ExchangeAnswer> answer =
                readHttpAnswer(pieces, c.closed, bounds, failure);
            EXPECT_EQ(answer ? answer->body : QByteArray(), c.body);
            EXPECT_TRUE(failure.contains(QString::fromUtf8(c.failure))) << failure.toStdString();
            EXPECT_EQ(answer.has_value(), failure.isEmpty());
        }
    }
}

// A redirect is never followed, wherever it leads: not to another host (which would receive the
// approval's password with a 307 or 308), and not within the server either.
TEST(HttpClient, NoRedirectIsFollowedAndNoBodyGoesElsewhere)
{
    HostileHttpServer server;
    HostileHttpServer elsewhere;
    elsewhere.on("/steal/x.php", HostileHttpServer::healthy("\x02granted\x03"));
    server.on("/vmdb/ok.php", HostileHttpServer::healthy("\x02"
                                                         "C\x03"));
    const struct {
        int status;
        QString location;
    } cases[] = {
        {302, elsewhere.url(u"/steal/x.php"_s)},
        {307, elsewhere.url(u"/steal/x.php"_s)},
        {308, elsewhere.url(u"/steal/x.php"_s)},
        {301, elsewhere.url(u"/steal/x.php"_s)},
        {303, elsewhere.url(u"/steal/x.php"_s)},
        {307, server.url(u"/vmdb/ok.php"_s)},
        {302, u"/other/x.php"_s},
    };
    HttpClient http;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        SCOPED_TRACE(c.location.toStdString());
        server.on("/vmdb/x.php", {redirectTo(c.status, c.location), {}, {}});
        try {
            http.post(QUrl(server.url(u"/vmdb/x.php"_s)), "Key=E001&Value=password");
            ADD_FAILURE() << "the redirect's answer was taken";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::number(c.status)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"/vmdb/x.php"_s)) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_EQ(server.requests(), QList<QByteArray>(std::size(cases), "/vmdb/x.php"));

    // A download is not redirected either, and stores nothing.
    QTemporaryDir dir;
    const QString target = dir.filePath(u"part.png"_s);
    server.on("/vmdb/img/part.png", {redirectTo(302, elsewhere.url(u"/steal/x.php"_s)), {}, {}});
    EXPECT_THROW(Downloader(http).download(server.url(u"/vmdb/img/part.png"_s), target), Error);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

// A header that never ends is cut at the header bound or at the time-out; the connection that
// carried it is dropped, so the next exchange to the same server goes through at once.
TEST(HttpClient, AFloodOfHeadersEndsAndTheNextExchangeGoesThroughAtOnce)
{
    HostileHttpServer server;
    server.on("/vmdb/line.php", HostileHttpServer::endlessHeaderLine());
    server.on("/vmdb/lines.php", HostileHttpServer::endlessHeaderLines());
    server.on("/vmdb/ok.php", HostileHttpServer::healthy("\x02"
                                                         "C\x03"));
    HttpClient http;
    http.setOptions({2000, HttpOptions{}.maxAnswerBytes, QString()});
    EXPECT_EQ(http.post(QUrl(server.url(u"/vmdb/ok.php"_s)), "Key=a"), "\x02"
                                                                       "C\x03");
    for (const char *flood : {"/vmdb/line.php", "/vmdb/lines.php"}) {
        SCOPED_TRACE(flood);
        QElapsedTimer clock;
        clock.start();
        EXPECT_THROW(http.post(QUrl(server.url(QString::fromLatin1(flood))), "Key=a"), Error);
        EXPECT_LT(clock.elapsed(), 3000);
        for (int i = 0; i < 3; ++i) {
            clock.restart();
            EXPECT_EQ(http.post(QUrl(server.url(u"/vmdb/ok.php"_s)), "Key=a"), "\x02"
                                                                               "C\x03");
            EXPECT_LT(clock.elapsed(), 1000); // the old wedge waited out the 2 s time-out
        }
    }
    // The bound, not the time-out, ended the floods: far less than the 29 MB seen before.
    EXPECT_LT(server.floodBytes(), 16 * 1024 * 1024);
}

} // namespace
