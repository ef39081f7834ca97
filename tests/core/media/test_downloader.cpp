// Downloads are stored whole or not at all: a cut, failed, oversized or stalled transfer leaves
// no file and an older file of the same name as it was.

#include "core/common/error.h"
#include "core/exchange/httpclient.h"
#include "core/media/downloader.h"
#include "core/media/mediatype.h"
#include "support/tinyhttpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Returns an empty array when the file cannot be opened, so a missing target compares as empty
// instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets a fresh temporary folder. target() is always part.png inside it, and
// filesInFolder() lists the non-hidden files there, so a second file left beside the target shows
// up in the one-file checks.
class DownloaderTest : public ::testing::Test
{
protected:
    QString target() const { return dir.filePath(QStringLiteral("part.png")); }
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    // One client serves every case of a test. The failed-transfer test sets its options again for
    // each case, because a timeout set for one case would otherwise carry over to the next.
    HttpClient client;
};

TEST_F(DownloaderTest, WholeBodyIsStoredUnderTheTargetName)
{
    const QByteArray body(200000, 'p');
    TinyHttpServer server(TinyHttpServer::answer(200, body));
    Downloader(client).download(server.url(QStringLiteral("vmdb/img/part.png")), target());
    EXPECT_EQ(readAll(target()), body);
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("part.png")});
    // The request line must carry the path given to url() unchanged, followed by a space.
    EXPECT_TRUE(server.request().startsWith("GET /vmdb/img/part.png "));
}

// stall makes the server accept the connection and never answer. timeoutMs goes to the client, and
// maxBytes is the bound given to the Downloader, so each case can tighten only the limit it tests.
struct FailedCase {
    const char *name;
    QByteArray answer;
    bool stall = false;
    int timeoutMs = 15000;
    qint64 maxBytes = kMaxDownloadBytes;
    const char *why; // a piece of the message
};

TEST_F(DownloaderTest, FailedTransferLeavesNoFileAndKeepsTheOldOne)
{
    // The header promises 5000 bytes but only 100 follow, so the error must name the announced
    // 5000.
    const QByteArray cut = "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + QByteArray(100, 'x');
    const FailedCase cases[] = {
        {"cut in the middle", cut, false, 15000, kMaxDownloadBytes, "5000"},
        {"HTTP error status", TinyHttpServer::answer(404, "gone"), false, 15000, kMaxDownloadBytes,
         "ダウンロードできません"},
        {"announced size above the bound", TinyHttpServer::answer(200, QByteArray(2000, 'b')),
         false, 15000, 1000, "1000"},
        {"server that never answers", QByteArray(), true, 1000, 1000, "1 秒"},
    };
    // Each case first writes a known file under the target name, then checks that it is byte for
    // byte the same after the failure. It is removed at the end so the next case starts from the
    // same state.
    for (const FailedCase &c : cases) {
        SCOPED_TRACE(c.name);
        QFile good(target());
        ASSERT_TRUE(good.open(QIODevice::WriteOnly));
        good.write("good picture");
        good.close();

        TinyHttpServer server(c.answer, c.stall);
        try {
            // Only the timeout varies; the answer bound stays at the HttpOptions default, so the
            // size case is refused by the Downloader's own bound of 1000 and not by the client.
            client.setOptions({c.timeoutMs, HttpOptions{}.maxAnswerBytes, QString()});
            Downloader(client, c.maxBytes)
                .download(server.url(QStringLiteral("part.png")), target());
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.why)))
                << e.message().toStdString();
            // Besides the cause, every failure message names the target path.
            EXPECT_TRUE(e.message().contains(target())) << e.message().toStdString();
        }
        EXPECT_EQ(readAll(target()), QByteArray("good picture"));
        // Exactly one file remains, so a refused transfer leaves nothing beside the target.
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("part.png")});
        QFile::remove(target());
    }
}

// The target is a symbolic link to outside.png, which does not exist. The download must throw
// instead of creating outside.png through the link, and the link itself stays as it was.
TEST_F(DownloaderTest, ATargetThatIsALinkIsNeverWritten)
{
    TinyHttpServer server(TinyHttpServer::answer(200, "hostile"));
    const QString outside = dir.filePath(QStringLiteral("outside.png"));
    ASSERT_TRUE(QFile::link(outside, target())); // leads nowhere yet
    EXPECT_THROW(Downloader(client).download(server.url(QStringLiteral("part.png")), target()),
                 Error);
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_TRUE(QFileInfo(target()).isSymLink());
}

// With no earlier file, a cut transfer leaves the folder empty rather than holding a partial file.
TEST_F(DownloaderTest, CutDownloadWritesNoFileWhereNoneWas)
{
    TinyHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n" + QByteArray(10, 'x'));
    EXPECT_THROW(Downloader(client).download(server.url(QStringLiteral("new.png")), target()),
                 Error);
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST(MediaType, FirstBytesTellThePictureFormatsTheLoaderReads)
{
    const struct {
        QByteArray head;
        const char *format;
    } cases[] = {
        {"\x89PNG\r\n\x1a\n\0\0", "png"},
        {"\xff\xd8\xff\xe0\0\x10JFIF", "jpeg"},
        {"GIF89a\x01\0", "gif"},
        {"BM" + QByteArray(14, '\0'), "bmp"},
        {QByteArray("\0\0\1\0\1\0", 6), "ico"},
        {"P6\n640 480\n", "pnm"},
        {"\x89PNG\r\n", ""}, // cut short
        {"BM", ""},
        {"P7\n", ""},
        {"<svg xmlns=", ""},
        {"%PDF-1.7", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pictureFormatOf(c.head), QString::fromLatin1(c.format)) << c.head.toHex().data();
        // notAPicture gives an empty text exactly when pictureFormatOf names a format, so the two
        // checks agree on every head.
        EXPECT_EQ(notAPicture(c.head).isEmpty(), *c.format != 0) << c.head.toHex().data();
    }
    EXPECT_EQ(notAPdf("%PDF-1.7\n"), QString());
    // The marker must start at the first byte, and a head holding only the marker is refused too.
    EXPECT_FALSE(notAPdf(" %PDF-1.7").isEmpty());
    EXPECT_FALSE(notAPdf("%PDF").isEmpty());
}

// The check receives the head of the body; a non-empty text it returns refuses the download, that
// text appears in the error, and the older file is kept.
TEST_F(DownloaderTest, ABodyTheCheckRefusesIsNotStored)
{
    QFile good(target());
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write("good picture");
    good.close();
    TinyHttpServer server(TinyHttpServer::answer(200, "<html>" + QByteArray(100000, 'x')));
    QByteArray seen;
    try {
        Downloader(client).download(server.url(QStringLiteral("part.png")), target(),
                                    [&seen](const QByteArray &head) {
                                        seen = head;
                                        return QStringLiteral("not wanted");
                                    });
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("not wanted")))
            << e.message().toStdString();
    }
    // The check sees only the first kTypeHeadBytes bytes: the 6-byte "<html>" followed by
    // kTypeHeadBytes - 6 of the 100000 x bytes.
    EXPECT_EQ(seen, "<html>" + QByteArray(kTypeHeadBytes - 6, 'x'));
    EXPECT_EQ(readAll(target()), QByteArray("good picture"));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("part.png")});
}

} // namespace
