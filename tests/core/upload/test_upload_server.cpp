// The uploader against the example upload scripts under php -S on MariaDB.

#include "core/exchange/formencoding.h"
#include "core/upload/httpuploadtransport.h"
#include "support/mariadbserver.h"
#include "uploadfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Where the php server fixture listens, and which database and picture folder it uses, as read
// from the env file the fixture leaves. httpPort stays 0 when that file is missing, and SetUp then
// fails its assertion.
struct UploadServer {
    int httpPort = 0;
    QString database;
    QString pictures;

    static UploadServer fromFixture()
    {
        UploadServer server;
        QFile env(test::binaryPath(u"phpserver/env"_s));
        if (!env.open(QIODevice::ReadOnly))
            return server;
        // Each line is KEY=value. The offsets 5 and 9 are the lengths of "PORT=" and of
        // "DATABASE=" or "PICTURES=", so the rest of the line is the value. Other lines are
        // ignored, and a later line for the same key wins.
        for (const QByteArray &line : env.readAll().split('\n')) {
            if (line.startsWith("PORT="))
                server.httpPort = line.mid(5).toInt();
            if (line.startsWith("DATABASE="))
                server.database = QString::fromUtf8(line.mid(9));
            if (line.startsWith("PICTURES="))
                server.pictures = QString::fromUtf8(line.mid(9));
        }
        return server;
    }
    QUrl base() const { return QUrl(u"http://127.0.0.1:%1/vmdb/"_s.arg(httpPort)); }
};

// These bytes wrap the Key and Value texts of every request, and also the one-letter answers the
// tests read back.
const QByteArray Stx("\x02");
const QByteArray Etx("\x03");

class UploadServerTest : public test::UploadTest
{
protected:
    // Every test starts from empty server tables and one enabled terminal, T-07, whose key is the
    // one the uploader signs with, so rows from an earlier test cannot reach the next.
    void SetUp() override
    {
        UploadTest::SetUp();
        ASSERT_NE(server.httpPort, 0) << "the phpserver fixture is not running";
        mysql = std::make_unique<test::MariaDbConnection>(test::MariaDbServer::fromFixture().port,
                                                          server.database);
        ASSERT_TRUE(mysql->isOpen());
        for (const char *table : {"vmDataUpload", "vmAuditUpload", "vmTerminal", "vmUploadSeen",
                                  "vmPictureUpload", "vmPictureRef"})
            serverExec(u"DELETE FROM "_s + QLatin1String(table));
        registerTerminal(u"T-07"_s, UploadKey::read(keyFile()));
    }

    QSqlQuery serverExec(const QString &sql, const QVariantList &values = {})
    {
        return mysql->exec(sql, values);
    }

    // The scripts check requests against this table, as the refusal test shows; Enabled is stored
    // as 1 or 0.
    void registerTerminal(const QString &id, const QByteArray &key, bool enabled = true)
    {
        serverExec(u"INSERT INTO vmTerminal (TerminalID, UploadKey, Enabled) VALUES (?, ?, ?)"_s,
                   {id, key, enabled ? 1 : 0});
    }

    // One column of the server's records, as "TerminalID|KeyDat|Address|value" texts, sorted.
    QStringList serverRecords(const QString &column = u"Dat"_s)
    {
        QSqlQuery query = serverExec(u"SELECT TerminalID, KeyDat, Address, %1 FROM vmDataUpload "
                                     "ORDER BY TerminalID, KeyDat, Address"_s.arg(column));
        QStringList rows;
        while (query.next()) {
            rows << QStringList{query.value(0).toString(), query.value(1).toString(),
                                query.value(2).toString(), query.value(3).toString()}
                        .join(u'|');
        }
        return rows;
    }

    int serverCount(const QString &table)
    {
        QSqlQuery query = serverExec(u"SELECT COUNT(*) FROM "_s + table);
        return query.next() ? query.value(0).toInt() : -1;
    }

    // Runs one upload with a fresh transport and uploader on the fixture's uploaderDb. An empty
    // base means the fixture server; the script and terminal can be changed to reach a missing
    // script or a second terminal.
    UploadRun upload(const QUrl &base = {}, const QString &script = u"upload.php"_s,
                     const QString &terminal = u"T-07"_s)
    {
        HttpUploadTransport transport(base.isEmpty() ? server.base() : base, HttpOptions{10000});
        UploadSigner signer(terminal, UploadKey::read(keyFile()));
        UploadTarget t = target();
        t.script = script;
        Uploader uploader(uploaderDb, transport, signer, t);
        return uploader.run();
    }

    // A request signed by hand: the Key object, the Value payload and the key to sign with.
    TransportAnswer post(const QString &script, QJsonObject key, const QByteArray &value,
                         const QByteArray &secret, qint64 time)
    {
        // The time goes into the Key object before framing, so the signature covers it, and an old
        // time lets the tests check refusal.
        key.insert(u"time"_s, time);
        const QByteArray keyText = Stx + QJsonDocument(key).toJson(QJsonDocument::Compact) + Etx;
        const QByteArray valueText = Stx + value + Etx;
        // The signature is the lower-case hex HMAC-SHA256, under the terminal's key, of the framed
        // Key text followed directly by the framed Value text.
        const QByteArray signature = QMessageAuthenticationCode::hash(keyText + valueText, secret,
                                                                      QCryptographicHash::Sha256)
                                         .toHex();
        HttpUploadTransport transport(server.base(), HttpOptions{10000});
        // Both framed texts are form-encoded because they carry the frame bytes and JSON
        // punctuation; the hex signature needs no encoding.
        return transport.post(script, "Key=" + encodeFormBytes(keyText) + "&Value=" +
                                          encodeFormBytes(valueText) + "&Signature=" + signature);
    }

    UploadServer server = UploadServer::fromFixture();
    std::unique_ptr<test::MariaDbConnection> mysql;
};

const QByteArray OneRecord =
    R"({"records":[{"DocID":"D","DocVer":"1","KeyDat":"K","ScrnID":"S","Address":"@A","Cnt":0,)"
    R"("Dat":"v"}],"audit":[]})";

TEST_F(UploadServerTest, ABatchIsStoredOnceAndMarkedEvenWhenSentTwice)
{
    // This value holds a comma, a colon, quotes and a blank, to show it reaches the server
    // unchanged.
    commit(0, 1, u"1,5:\"a b\""_s);
    commit(0, 2, u"測定値"_s);
    const UploadRun run = upload();
    ASSERT_TRUE(run.succeeded) << run.failure.toStdString();
    EXPECT_EQ(sentFlags(), u"11"_s);
    const QStringList expected{u"T-07|L1|@A|1,5:\"a b\""_s, u"T-07|L1|@B|測定値"_s};
    EXPECT_EQ(serverRecords(), expected);
    // Each commit also writes one history row, so two commits give two server history rows.
    EXPECT_EQ(serverCount(u"vmAuditUpload"_s), 2);

    // The confirmation got lost: the same rows go again and replace themselves.
    db.exec(u"update vmData set StsSend1='0'; update vmAudit set StsSend1='0';"_s);
    ASSERT_TRUE(upload().succeeded);
    EXPECT_EQ(serverRecords(), expected);
    EXPECT_EQ(serverCount(u"vmAuditUpload"_s), 2);

    // A changed value replaces the server's row and adds to its history.
    commit(0, 1, u"2"_s);
    ASSERT_TRUE(upload().succeeded);
    EXPECT_EQ(serverRecords(), (QStringList{u"T-07|L1|@A|2"_s, u"T-07|L1|@B|測定値"_s}));
    EXPECT_EQ(serverCount(u"vmAuditUpload"_s), 3);
}

TEST_F(UploadServerTest, AnApprovalArrivesWithItsApproverAndOtherWritesWithNone)
{
    // An approved out-of-range entry: its history row is expected to carry ParamId 4, the reason
    // as Param, and the approver's code and name.
    commit(0, 1, u"31"_s, ENTRY_OUT_OF_RANGE_APPROVED, u"再測定"_s,
           Approver{u"E002"_s, u"佐藤花子"_s});
    commit(0, 2, u"x"_s);
    ASSERT_TRUE(upload().succeeded);
    QSqlQuery rows = serverExec(u"SELECT Address, ParamId, Param, ApproverCode, ApproverName "
                                "FROM vmAuditUpload ORDER BY Seq"_s);
    QStringList found;
    while (rows.next()) {
        QStringList fields;
        for (int c = 0; c < 5; ++c)
            fields << (rows.isNull(c) ? u"null"_s : rows.value(c).toString());
        found << fields.join(u'|');
    }
    EXPECT_EQ(found, (QStringList{u"@A|4|再測定|E002|佐藤花子"_s, u"@B|0||null|null"_s}));
}

// A server whose history table predates the approver: running upload.sql again adds the
// columns and keeps the rows; a third run changes nothing.
TEST_F(UploadServerTest, UploadSqlRunAgainGivesAnEarlierHistoryTableTheApprover)
{
    test::ScratchDatabase earlier(test::MariaDbServer::fromFixture().port);
    // The history table without the approver columns, holding one row for the script to keep.
    earlier.exec(u"CREATE TABLE vmAuditUpload (TerminalID VARCHAR(64) NOT NULL, "
                 "AuditID VARBINARY(64) NOT NULL, Seq BIGINT NOT NULL, DateAud BLOB NOT NULL, "
                 "TimeAud BLOB NOT NULL, WriterID BLOB NOT NULL, DocID BLOB NOT NULL, "
                 "DocVer BLOB NOT NULL, KeyDat MEDIUMBLOB, ScrnID BLOB NOT NULL, "
                 "Address BLOB NOT NULL, Cnt BIGINT, OldDat MEDIUMBLOB, OldDataFmt MEDIUMBLOB, "
                 "NewDat MEDIUMBLOB, NewDataFmt MEDIUMBLOB, ParamId BIGINT, Param MEDIUMBLOB, "
                 "PsnEnt BLOB, PRIMARY KEY (TerminalID, AuditID))"_s);
    earlier.exec(u"INSERT INTO vmAuditUpload VALUES ('T-01', 'a1', 1, '2026-01-05', "
                 "'08:00:00.000', 'T-01', 'D', '1', 'K', 'S', '@A', 0, NULL, NULL, '31', '31', "
                 "4, '古い承認', '山田')"_s);
    earlier.runScript(u"server/upload.sql"_s);
    earlier.runScript(u"server/upload.sql"_s);
    QSqlQuery row = earlier.exec(u"SELECT AuditID, Param, PsnEnt, ApproverCode, ApproverName "
                                 "FROM vmAuditUpload"_s);
    ASSERT_TRUE(row.next());
    EXPECT_EQ(
        (QStringList{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()}),
        (QStringList{u"a1"_s, u"古い承認"_s, u"山田"_s}));
    // The added columns stay empty for the old row, while its Param and PsnEnt are kept.
    EXPECT_TRUE(row.isNull(3));
    EXPECT_TRUE(row.isNull(4));
    EXPECT_FALSE(row.next());
}

TEST_F(UploadServerTest, WithTheServerDownNothingIsMarkedAndTheNextRunSendsIt)
{
    commit(0, 1, u"1"_s);
    // A port where nothing listens: the fixture's range ends below it.
    const UploadRun down = upload(QUrl(u"http://127.0.0.1:9/vmdb/"_s));
    EXPECT_FALSE(down.succeeded);
    EXPECT_FALSE(down.failure.isEmpty());
    // sentFlags has one character per vmData row, so this single 0 is the committed record left
    // unsent.
    EXPECT_EQ(sentFlags(), u"0"_s);
    const UploadRun missing = upload({}, u"nosuchscript.php"_s); // an HTTP error status
    EXPECT_FALSE(missing.succeeded);
    EXPECT_EQ(sentFlags(), u"0"_s);

    ASSERT_TRUE(upload().succeeded);
    EXPECT_EQ(sentFlags(), u"1"_s);
    EXPECT_EQ(serverRecords().size(), 1);
}

TEST_F(UploadServerTest, KeysAndTerminalsThatDifferInCaseOrTrailingBlanksStaySeparate)
{
    // The four keys differ only in case or a trailing blank, and the server is expected to keep
    // four rows. The commit by t-07 reuses the last key, "X9 ", and updates that local row, so
    // sentFlags ends with four characters.
    for (const QString &key : {u"lot-a"_s, u"LOT-A"_s, u"X9"_s, u"X9 "_s}) {
        model.grid().cell(0, 0).Data = key;
        commit(0, 1, key + u"!"_s);
    }
    ASSERT_TRUE(upload().succeeded);
    // A second terminal whose id differs only in case, sharing the key file; its row must stand
    // beside T-07's.
    registerTerminal(u"t-07"_s, UploadKey::read(keyFile()));
    commit(0, 1, u"lower"_s);
    ASSERT_TRUE(upload({}, u"upload.php"_s, u"t-07"_s).succeeded);
    EXPECT_EQ(serverRecords(),
              (QStringList{u"T-07|LOT-A|@A|LOT-A!"_s, u"T-07|X9|@A|X9!"_s, u"T-07|X9 |@A|X9 !"_s,
                           u"T-07|lot-a|@A|lot-a!"_s, u"t-07|X9 |@A|lower"_s}));
    EXPECT_EQ(sentFlags(), u"1111"_s);
}

TEST_F(UploadServerTest, ALongKeyOrARefusedRowHoldsUpNothingBehindIt)
{
    model.grid().cell(0, 0).Data = QString(256, u'k');
    commit(0, 1, u"long key"_s);
    commitRows(300);
    // A count that is no number: the server refuses this one row and says why.
    db.exec(u"update vmData set Cnt='x' where KeyDat='L5';"_s);
    const UploadRun run = upload();
    ASSERT_TRUE(run.succeeded) << run.failure.toStdString();
    EXPECT_EQ(run.refused, 1);
    // 301 records are sent: the long-key row plus 300. The one refused leaves 300 on the server,
    // while all 301 history rows are stored.
    EXPECT_EQ(serverCount(u"vmDataUpload"_s), 300);
    EXPECT_EQ(serverCount(u"vmAuditUpload"_s), 301);
    QSqlQuery longKey =
        serverExec(u"SELECT LENGTH(KeyDat) FROM vmDataUpload WHERE Dat='long key'"_s);
    ASSERT_TRUE(longKey.next());
    EXPECT_EQ(longKey.value(0).toInt(), 256);
    // The terminal keeps the refusal and the server's reason in its own ledger.
    const RefusedRows refused = UploadLedger(uploaderDb).refused();
    EXPECT_EQ(refused.count, 1);
    EXPECT_EQ(refused.reason, u"列 Cnt が整数ではありません"_s);
}

TEST_F(UploadServerTest, BytesThatAreNotUtf8AreStoredExactly)
{
    commitRows(200);
    // Every row but L199 gets the same four bytes that are not valid UTF-8, stored as text.
    db.exec(u"update vmData set Dat=cast(X'8D878A69' as text) where KeyDat<>'L199';"_s);
    const UploadRun run = upload();
    ASSERT_TRUE(run.succeeded) << run.failure.toStdString();
    EXPECT_EQ(sentFlags(), QString(200, u'1'));
    // Grouping by the stored value and reading it back as HEX compares exact bytes, with no
    // decoding on the way.
    QSqlQuery query = serverExec(u"SELECT HEX(Dat), COUNT(*) FROM vmDataUpload GROUP BY Dat "
                                 "ORDER BY Dat"_s);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), u"31"_s); // "1"
    EXPECT_EQ(query.value(1).toInt(), 1);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), u"8D878A69"_s);
    EXPECT_EQ(query.value(1).toInt(), 199);
}

TEST_F(UploadServerTest, LargeRowsTravelInRequestsThatPhpTakes)
{
    // 200 rows of 2,600 Japanese characters would be a request of 9.4 MB, over PHP's 8 MB.
    commitRows(200, QString(2600, QChar(0x6E2C)));
    // One small record after the large ones, so 201 must arrive, which takes more than one
    // request.
    model.grid().cell(0, 0).Data = u"small"_s;
    commit(0, 1, u"1"_s);
    const UploadRun run = upload();
    ASSERT_TRUE(run.succeeded) << run.failure.toStdString();
    EXPECT_EQ(serverCount(u"vmDataUpload"_s), 201);
    EXPECT_EQ(sentFlags(), QString(201, u'1'));
}

TEST_F(UploadServerTest, APictureIsStoredOnceByItsHashAndNamedByItsRecord)
{
    ASSERT_TRUE(QDir().mkpath(pictureFolder()));
    QFile file(pictureFolder() + u"/P1.jpg"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = QByteArray(70000, '\xFF') + "jpeg";
    file.write(bytes);
    file.close();
    commit(0, 1, u"P1"_s, 7);
    ASSERT_TRUE(upload().succeeded);
    const QString sha =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    // The server files the picture under its lower-case hex SHA-256, in a subfolder named by the
    // hash's first two characters.
    QFile stored(server.pictures + u'/' + sha.left(2) + u'/' + sha);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), bytes);
    // vmPictureRef joins the record's server row to the picture's hash, and vmPictureUpload keeps
    // the byte count.
    QSqlQuery ref = serverExec(u"SELECT r.Sha256, p.Bytes FROM vmPictureRef r JOIN vmDataUpload d "
                               "USING (TerminalID, RowKey) JOIN vmPictureUpload p USING (Sha256) "
                               "WHERE d.Dat = 'P1'"_s);
    ASSERT_TRUE(ref.next());
    EXPECT_EQ(ref.value(0).toString(), sha);
    EXPECT_EQ(ref.value(1).toInt(), bytes.size());

    // Bytes that do not match the hash they are sent under are not stored.
    const QByteArray key = UploadKey::read(keyFile());
    const QString other(64, u'a');
    // The claimed hash of 64 'a' characters does not match the four bytes sent, so nothing may
    // appear under the aa folder.
    const TransportAnswer forged =
        post(u"picture.php"_s, {{u"terminal"_s, u"T-07"_s}, {u"sha256"_s, other}, {u"bytes"_s, 4}},
             QByteArray("fake").toBase64(), key, QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(forged.body, Stx + "E" + Etx);
    EXPECT_FALSE(QFile::exists(server.pictures + u"/aa/"_s + other));
}

TEST_F(UploadServerTest, OnlyAKnownTerminalsFreshSignedRequestIsStored)
{
    const QByteArray key = UploadKey::read(keyFile());
    // A terminal with the same key as T-07 but Enabled 0, so only that flag can cause its refusal.
    registerTerminal(u"OFF"_s, key, false);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QJsonObject t07{{u"terminal"_s, u"T-07"_s}};
    // Each case changes one thing in a sound request: the terminal, its enabled flag, the signing
    // key, or a time 600,000 ms, that is ten minutes, old. Each must be answered A and store
    // nothing.
    const struct {
        const char *name;
        QJsonObject key;
        QByteArray secret;
        qint64 time;
    } refused[] = {
        {"unknown terminal", {{u"terminal"_s, u"T-99"_s}}, key, now},
        {"disabled terminal", {{u"terminal"_s, u"OFF"_s}}, key, now},
        {"another key", t07, QByteArray(32, 'x'), now},
        {"ten minutes old", t07, key, now - 600000},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(post(u"upload.php"_s, c.key, OneRecord, c.secret, c.time).body, Stx + "A" + Etx);
    }
    EXPECT_EQ(serverCount(u"vmDataUpload"_s), 0);

    // An altered request: signed for one value, sent with another.
    QJsonObject signedKey = t07;
    signedKey.insert(u"time"_s, now);
    const QByteArray keyText = Stx + QJsonDocument(signedKey).toJson(QJsonDocument::Compact) + Etx;
    // The signature covers an empty JSON object as the Value, but the body carries OneRecord, so
    // the signature check must fail.
    const QByteArray signature = QMessageAuthenticationCode::hash(keyText + Stx + "{}" + Etx, key,
                                                                  QCryptographicHash::Sha256)
                                     .toHex();
    HttpUploadTransport transport(server.base(), HttpOptions{10000});
    const TransportAnswer altered =
        transport.post(u"upload.php"_s, "Key=" + encodeFormBytes(keyText) +
                                            "&Value=" + encodeFormBytes(Stx + OneRecord + Etx) +
                                            "&Signature=" + signature);
    EXPECT_EQ(altered.body, Stx + "A" + Etx);
    EXPECT_EQ(serverCount(u"vmDataUpload"_s), 0);

    // The sound request is stored once; the same request again is a replay.
    EXPECT_EQ(post(u"upload.php"_s, t07, OneRecord, key, now).body, Stx + "C" + Etx);
    // The identical request, same time included, is answered A and the count stays at one.
    EXPECT_EQ(post(u"upload.php"_s, t07, OneRecord, key, now).body, Stx + "A" + Etx);
    EXPECT_EQ(serverCount(u"vmDataUpload"_s), 1);
}

TEST_F(UploadServerTest, TheScriptAnswersEToABrokenRequestAndStoresNothing)
{
    const QString key =
        QString::fromLatin1(Stx) + u"{\"terminal\":\"T-07\"}"_s + QString::fromLatin1(Etx);
    // Each case breaks one thing: no fields at all, unframed texts, a Key that starts with the
    // frame byte but holds no valid JSON, or a framed request with no time or signature.
    const struct {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"no fields", QByteArray()},
        {"no framing", keyValueBody(u"{\"terminal\":\"T-07\"}"_s, u"{}"_s)},
        {"not JSON", keyValueBody(QString::fromLatin1(Stx) + u"{terminal:"_s, u"{}"_s)},
        {"no time or signature", keyValueBody(key, QString::fromLatin1(Stx + "{}" + Etx))},
    };
    HttpUploadTransport transport(server.base(), HttpOptions{10000});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TransportAnswer answer = transport.post(u"upload.php"_s, c.body);
        // A delivered answer shows the E came from the script and not from a transport failure.
        ASSERT_TRUE(answer.delivered) << answer.failure.toStdString();
        EXPECT_EQ(answer.body, Stx + "E" + Etx);
    }
    EXPECT_EQ(serverCount(u"vmDataUpload"_s), 0);
}

TEST_F(UploadServerTest, AKilledTerminalMarksNothingUnconfirmedAndLosesNothing)
{
    // Five records, each with one history row, so ten rows wait to be marked.
    commitRows(5);
    // The slow script holds the answer for two seconds; the terminal dies waiting for it.
    QProcess client;
    // A separate client program gets the database path, base URL, script, terminal and key file.
    // Killing it leaves the shared file as an abrupt exit would.
    client.start(QStringLiteral(VELMORA_UPLOAD_CLIENT),
                 {dbPath(), server.base().toString(), u"slow/upload.php"_s, u"T-07"_s, keyFile()});
    ASSERT_TRUE(client.waitForStarted());
    // The first output plus 700 ms puts the kill while the slow script still holds its answer.
    ASSERT_TRUE(client.waitForReadyRead(5000));
    QTest::qWait(700);
    ASSERT_EQ(client.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(client.processId()), SIGKILL);
    ASSERT_TRUE(client.waitForFinished(5000));

    {
        // The kill must leave the SQLite file whole and every row unmarked, since no confirmation
        // arrived.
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
    // marked counts vmData and vmAudit rows together: five records plus five history rows.
    EXPECT_EQ(again.marked, 10);
    EXPECT_EQ(sentFlags(), u"11111"_s);
    EXPECT_EQ(serverRecords().size(), 5);
    // Only five history rows on the server show that the resent batch replaced its earlier rows
    // instead of adding to them.
    EXPECT_EQ(serverCount(u"vmAuditUpload"_s), 5);
}

} // namespace
