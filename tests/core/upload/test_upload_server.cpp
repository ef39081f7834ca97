// The uploader against the example upload script under php -S on MariaDB.

#include "../records/recordstorefixture.h"
#include "core/exchange/formencoding.h"
#include "core/upload/httpuploadtransport.h"
#include "core/upload/uploader.h"
#include "support/mariadbserver.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

struct UploadServer {
    int httpPort = 0;
    QString database;

    static UploadServer fromFixture()
    {
        UploadServer server;
        QFile env(test::binaryPath(u"phpserver/env"_s));
        if (!env.open(QIODevice::ReadOnly))
            return server;
        for (const QByteArray &line : env.readAll().split('\n')) {
            if (line.startsWith("PORT="))
                server.httpPort = line.mid(5).toInt();
            if (line.startsWith("DATABASE="))
                server.database = QString::fromUtf8(line.mid(9));
        }
        return server;
    }
    QUrl base() const { return QUrl(u"http://127.0.0.1:%1/vmdb/"_s.arg(httpPort)); }
};

class UploadServerTest : public test::RecordStoreTest
{
protected:
    void SetUp() override
    {
        RecordStoreTest::SetUp();
        ASSERT_NE(server.httpPort, 0) << "the phpserver fixture is not running";
        const int dbPort = test::MariaDbServer::fromFixture().port;
        QSqlDatabase mysql = QSqlDatabase::addDatabase(u"QMYSQL"_s, u"uploads"_s);
        mysql.setHostName(u"127.0.0.1"_s);
        mysql.setPort(dbPort);
        mysql.setUserName(u"velm"_s);
        mysql.setPassword(u"tiro"_s);
        mysql.setDatabaseName(server.database);
        ASSERT_TRUE(mysql.open());
        serverExec(u"DELETE FROM vmDataUpload"_s);
        serverExec(u"DELETE FROM vmAuditUpload"_s);
        store.setTerminalId(u"T-07"_s);
    }

    void TearDown() override { QSqlDatabase::removeDatabase(u"uploads"_s); }

    QSqlQuery serverExec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(u"uploads"_s));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        return query;
    }

    // The server's rows as "TerminalID|KeyDat|Address|Dat" texts, sorted.
    QStringList serverRecords()
    {
        QSqlQuery query = serverExec(u"SELECT TerminalID, KeyDat, Address, Dat FROM vmDataUpload "
                                     "ORDER BY KeyDat, Address"_s);
        QStringList rows;
        while (query.next()) {
            rows << QStringList{query.value(0).toString(), query.value(1).toString(),
                                query.value(2).toString(), query.value(3).toString()}
                        .join(u'|');
        }
        return rows;
    }

    int serverAuditRows()
    {
        QSqlQuery query = serverExec(u"SELECT COUNT(*) FROM vmAuditUpload"_s);
        return query.next() ? query.value(0).toInt() : -1;
    }

    QString sentFlags()
    {
        SqliteStatement select = db.prepare(
            u"select group_concat(StsSend1, '') from (select StsSend1 from vmData order by rowid);"_s);
        select.step();
        return select.text(0);
    }

    UploadRun upload(const QUrl &base = {}, const QString &script = u"upload.php"_s)
    {
        HttpUploadTransport transport(base.isEmpty() ? server.base() : base, HttpOptions{10000});
        Uploader uploader(uploaderDb, transport, script, u"T-07"_s);
        return uploader.run();
    }

    UploadServer server = UploadServer::fromFixture();
    SqliteDatabase uploaderDb{dbPath()};
};

TEST_F(UploadServerTest, ABatchIsStoredOnceAndMarkedEvenWhenSentTwice)
{
    commit(0, 1, u"1,5:\"a b\""_s);
    commit(0, 2, u"測定値"_s);
    const UploadRun run = upload();
    ASSERT_TRUE(run.succeeded) << run.failure.toStdString();
    EXPECT_EQ(sentFlags(), u"11"_s);
    const QStringList expected{u"T-07|L1|@A|1,5:\"a b\""_s, u"T-07|L1|@B|測定値"_s};
    EXPECT_EQ(serverRecords(), expected);
    EXPECT_EQ(serverAuditRows(), 2);

    // The confirmation got lost: the same rows go again and replace themselves.
    db.exec(u"update vmData set StsSend1='0'; update vmAudit set StsSend1='0';"_s);
    ASSERT_TRUE(upload().succeeded);
    EXPECT_EQ(serverRecords(), expected);
    EXPECT_EQ(serverAuditRows(), 2);

    // A changed value replaces the server's row and adds to its history.
    commit(0, 1, u"2"_s);
    ASSERT_TRUE(upload().succeeded);
    EXPECT_EQ(serverRecords(), (QStringList{u"T-07|L1|@A|2"_s, u"T-07|L1|@B|測定値"_s}));
    EXPECT_EQ(serverAuditRows(), 3);
}

TEST_F(UploadServerTest, WithTheServerDownNothingIsMarkedAndTheNextRunSendsIt)
{
    commit(0, 1, u"1"_s);
    // A port where nothing listens: the fixture's range ends below it.
    const UploadRun down = upload(QUrl(u"http://127.0.0.1:9/vmdb/"_s));
    EXPECT_FALSE(down.succeeded);
    EXPECT_FALSE(down.failure.isEmpty());
    EXPECT_EQ(sentFlags(), u"0"_s);
    const UploadRun missing = upload({}, u"nosuchscript.php"_s); // an HTTP error status
    EXPECT_FALSE(missing.succeeded);
    EXPECT_EQ(sentFlags(), u"0"_s);

    ASSERT_TRUE(upload().succeeded);
    EXPECT_EQ(sentFlags(), u"1"_s);
    EXPECT_EQ(serverRecords().size(), 1);
}

TEST_F(UploadServerTest, TheScriptAnswersEToABrokenRequestAndStoresNothing)
{
    const QString stx(QChar(2));
    const QString etx(QChar(3));
    const QString key = stx + u"{\"terminal\":\"T\"}"_s + etx;
    const struct {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"no fields", QByteArray()},
        {"no framing", keyValueBody(u"{\"terminal\":\"T\"}"_s, u"{}"_s)},
        {"not JSON", keyValueBody(key, stx + u"{records:"_s + etx)},
        {"no terminal", keyValueBody(stx + u"{}"_s + etx, stx + u"{}"_s + etx)},
        {"a number as text", keyValueBody(key, stx + u"{\"records\":[{\"DocID\":1}]}"_s + etx)},
        {"a record without columns", keyValueBody(key, stx + u"{\"records\":[{}]}"_s + etx)},
    };
    HttpUploadTransport transport(server.base(), HttpOptions{10000});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TransportAnswer answer = transport.post(u"upload.php"_s, c.body);
        ASSERT_TRUE(answer.delivered) << answer.failure.toStdString();
        EXPECT_EQ(answer.body, QByteArrayLiteral("\x02"
                                                 "E\x03"));
    }
    EXPECT_TRUE(serverRecords().isEmpty());
}

TEST_F(UploadServerTest, AKilledTerminalMarksNothingUnconfirmedAndLosesNothing)
{
    for (int i = 0; i < 5; ++i) {
        model.grid().cell(0, 0).Data = u"L%1"_s.arg(i);
        commit(0, 1, QString::number(i));
    }
    // The slow script holds the answer for two seconds; the terminal dies waiting for it.
    QProcess client;
    client.start(QStringLiteral(VELMORA_UPLOAD_CLIENT),
                 {dbPath(), server.base().toString(), u"slow/upload.php"_s, u"T-07"_s});
    ASSERT_TRUE(client.waitForStarted());
    ASSERT_TRUE(client.waitForReadyRead(5000));
    QTest::qWait(700);
    ASSERT_EQ(client.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(client.processId()), SIGKILL);
    ASSERT_TRUE(client.waitForFinished(5000));

    {
        SqliteStatement check = db.prepare(u"PRAGMA integrity_check;"_s);
        ASSERT_TRUE(check.step());
        EXPECT_EQ(check.text(0), u"ok"_s);
    }
    EXPECT_EQ(sentFlags(), u"00000"_s);
    EXPECT_EQ(rowCount(), 5);

    // The server finishes the batch it had; sending it again after the restart adds nothing.
    QTest::qWait(2000);
    const UploadRun again = upload();
    ASSERT_TRUE(again.succeeded) << again.failure.toStdString();
    EXPECT_EQ(again.marked, 10);
    EXPECT_EQ(sentFlags(), u"11111"_s);
    EXPECT_EQ(serverRecords().size(), 5);
    EXPECT_EQ(serverAuditRows(), 5);
}

} // namespace
