// The uploader against a transport of the test: what it sends, what it marks, and when.

#include "core/common/busyindicator.h"
#include "core/upload/uploadservice.h"
#include "support/fakeuploadtransport.h"
#include "uploadfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::FakeUploadTransport;

namespace {

TEST(UploadBackOff, StartsShortDoublesAndStopsAtTheLongerOfIntervalAndTenMinutes)
{
    using std::chrono::seconds;
    const struct {
        int failures;
        seconds interval;
        seconds expected;
    } cases[] = {
        {0, seconds(60), seconds(60)},      {1, seconds(60), seconds(5)},
        {2, seconds(60), seconds(10)},      {5, seconds(60), seconds(80)},
        {9, seconds(60), seconds(600)},     {40, seconds(60), seconds(600)},
        {40, seconds(3600), seconds(3600)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failures);
        EXPECT_EQ(Uploader::nextDelay(c.failures, c.interval), c.expected);
    }
}

using UploaderTest = velmora::test::UploadTest;

const TransportAnswer Refused{true,
                              QByteArrayLiteral("\x02"
                                                "E\x03"),
                              {}};

// A transport that answers as the server would: "C", or "E" for a body the server takes no
// more of, or for a batch holding a text it refuses.
FakeUploadTransport::Answer serverLike(qint64 maxBody, const QByteArray &poison = {})
{
    return [maxBody, poison](const QByteArray &body) {
        if (body.size() > maxBody || (!poison.isEmpty() && body.contains(poison)))
            return Refused;
        return FakeUploadTransport::confirmed();
    };
}

TEST_F(UploaderTest, AConfirmedBatchIsMarkedSentWithItsValuesIntact)
{
    commit(0, 1, u"1,5: \"ok\""_s);
    commit(0, 2, u"測定 2"_s);
    FakeUploadTransport transport(
        [](const QByteArray &) { return FakeUploadTransport::confirmed(); });
    const UploadRun run = upload(transport);
    EXPECT_TRUE(run.succeeded) << run.failure.toStdString();
    EXPECT_EQ(run.marked, 4); // two records, two history rows

    ASSERT_EQ(transport.bodies().size(), 1);
    EXPECT_EQ(transport.scripts(), QStringList{u"upload.php"_s});
    const QByteArray body = transport.bodies().first();
    const QJsonObject key = test::framedJson(body, "Key");
    EXPECT_EQ(key.value(u"terminal"_s).toString(), u"T-07"_s);
    EXPECT_NEAR(double(key.value(u"time"_s).toInteger()),
                double(QDateTime::currentMSecsSinceEpoch()), 60000.0);
    // Signed with the terminal's key over both fields as sent.
    const QByteArray signedText =
        test::formField(body, "Key").toUtf8() + test::formField(body, "Value").toUtf8();
    EXPECT_EQ(test::formField(body, "Signature").toLatin1(),
              QMessageAuthenticationCode::hash(signedText, UploadKey::read(keyFile()),
                                               QCryptographicHash::Sha256)
                  .toHex());
    const QJsonObject batch = test::framedJson(body, "Value");
    const QJsonArray records = batch.value(u"records"_s).toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0][u"Dat"_s].toString(), u"1,5: \"ok\""_s);
    EXPECT_EQ(records[0][u"DataFmt"_s].toString(), u"[1,5: \"ok\"]"_s);
    EXPECT_EQ(records[1][u"Dat"_s].toString(), u"測定 2"_s);
    EXPECT_EQ(records[1][u"ColNum"_s].toInt(), 2);
    const QJsonArray audit = batch.value(u"audit"_s).toArray();
    ASSERT_EQ(audit.size(), 2);
    EXPECT_EQ(audit[1][u"NewDat"_s].toString(), u"測定 2"_s);

    EXPECT_EQ(sentFlags(u"vmData"_s), u"11"_s);
    EXPECT_EQ(sentFlags(u"vmAudit"_s), u"11"_s);
    EXPECT_TRUE(QRegularExpression(u"^text:\\d{4}-\\d\\d-\\d\\d$"_s)
                    .match(stored(u"L1"_s, u"@A"_s).value(u"DateSent"_s))
                    .hasMatch());

    // Nothing left: the next run sends nothing; a new write is unsent again.
    EXPECT_TRUE(upload(transport).succeeded);
    EXPECT_EQ(transport.bodies().size(), 1);
    commit(0, 1, u"2"_s);
    EXPECT_EQ(sentFlags(u"vmData"_s), u"01"_s);
}

TEST_F(UploaderTest, AValueChangedWhileItsBatchIsOnTheWayStaysUnsent)
{
    commit(0, 1, u"before"_s);
    commit(0, 2, u"other"_s);
    bool changed = false;
    FakeUploadTransport transport([&](const QByteArray &) {
        if (!changed) {
            changed = true;
            commit(0, 1, u"after"_s); // the worker enters a new value meanwhile
        }
        return FakeUploadTransport::confirmed();
    });
    const UploadRun run = upload(transport);
    EXPECT_TRUE(run.succeeded);
    // The run sent the changed row again in a second batch and marked it then.
    ASSERT_EQ(transport.bodies().size(), 2);
    const QJsonArray resent =
        test::framedJson(transport.bodies()[1], "Value").value(u"records"_s).toArray();
    ASSERT_EQ(resent.size(), 1);
    EXPECT_EQ(resent[0][u"Dat"_s].toString(), u"after"_s);
    EXPECT_EQ(sentFlags(u"vmData"_s), u"11"_s);
}

TEST_F(UploaderTest, AnAnswerOtherThanConfirmedMarksNothing)
{
    commit(0, 1, u"1"_s);
    const struct {
        const char *name;
        TransportAnswer answer;
    } cases[] = {
        {"no connection", {false, {}, u"Connection refused"_s}},
        {"terminal not accepted",
         {true,
          QByteArrayLiteral("\x02"
                            "A\x03"),
          {}}},
        {"failed",
         {true,
          QByteArrayLiteral("\x02"
                            "F\x03"),
          {}}},
        {"empty", {true, {}, {}}},
        {"no framing", {true, QByteArrayLiteral("C"), {}}},
        {"no end",
         {true,
          QByteArrayLiteral("\x02"
                            "C"),
          {}}},
        {"error page", {true, QByteArrayLiteral("<b>Fatal error</b>"), {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeUploadTransport transport([&](const QByteArray &) { return c.answer; });
        const UploadRun run = upload(transport);
        EXPECT_FALSE(run.succeeded);
        EXPECT_FALSE(run.failure.isEmpty());
        EXPECT_EQ(run.marked, 0);
        EXPECT_EQ(transport.bodies().size(), 1); // no second batch after a failure
        EXPECT_EQ(sentFlags(u"vmData"_s), u"0"_s);
        EXPECT_EQ(sentFlags(u"vmAudit"_s), u"0"_s);
    }
}

TEST_F(UploaderTest, ManyRowsTravelInBatches)
{
    const int rows = UploadTarget().batchRows;
    commitRows(rows + 1);
    FakeUploadTransport transport(
        [](const QByteArray &) { return FakeUploadTransport::confirmed(); });
    const UploadRun run = upload(transport);
    EXPECT_TRUE(run.succeeded);
    EXPECT_EQ(run.marked, 2 * (rows + 1));
    EXPECT_EQ(transport.bodies().size(), 2);
    EXPECT_EQ(sentFlags(u"vmData"_s), QString(rows + 1, u'1'));
}

// A transport of a server that cannot be reached, for the uploader's thread.
std::function<std::unique_ptr<UploadTransport>()> unreachable(const QString &why)
{
    return [why] {
        return std::make_unique<FakeUploadTransport>([why](const QByteArray &) {
            return TransportAnswer{false, {}, why};
        });
    };
}

// SQLite's virtual machine steps while the uploader reads, sends and marks one batch: the work,
// counted exactly, however busy the machine is.
qint64 uploadSteps(UploaderTest &test, SqliteDatabase &db, UploadTransport &transport,
                   UploadTarget target)
{
    qint64 steps = 0;
    sqlite3_progress_handler(
        db.handle(), 100,
        [](void *count) {
            ++*static_cast<qint64 *>(count);
            return 0;
        },
        &steps);
    const UploadRun run = test.runUpload(transport, std::move(target));
    sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
    EXPECT_TRUE(run.succeeded) << run.failure.toStdString();
    EXPECT_EQ(run.marked, 400);
    return steps;
}

TEST_F(UploaderTest, ReadingAndMarkingABatchCostsTheSameInALargeFile)
{
    // The same 200 new records (and their history) in a file of 10,000 and of 100,000 sent
    // records: work that grew with the file would hold the write lock the worker's commits wait
    // for.
    FakeUploadTransport transport(
        [](const QByteArray &) { return FakeUploadTransport::confirmed(); });
    UploadTarget noPictures = target();
    std::vector<qint64> steps;
    for (const int sent : {10000, 90000}) {
        addSentRows(sent);
        commitRows(200, QString::number(sent));
        steps.push_back(uploadSteps(*this, uploaderDb, transport, noPictures));
    }
    EXPECT_LT(double(steps[1]), 1.5 * double(steps[0])) << steps[0] << " / " << steps[1];
}

TEST_F(UploaderTest, OnlyTheUploadersOwnConnectionSkipsTheFlushAndOnlyInTheWriteAheadLog)
{
    const auto setting = [](SqliteDatabase &connection, const QString &name) {
        SqliteStatement pragma = connection.prepare(u"PRAGMA "_s + name + u";"_s);
        return pragma.step() ? pragma.integer(0) : -1;
    };
    Uploader::prepareConnection(uploaderDb);
    EXPECT_EQ(setting(uploaderDb, u"synchronous"_s), 1); // NORMAL
    EXPECT_EQ(setting(db, u"synchronous"_s), 2); // FULL: the worker's commits still reach the disk
    {
        // An uploader's commits never write the log back (the worker's commit would wait for
        // it); it does so between its batches.
        FakeUploadTransport transport(
            [](const QByteArray &) { return FakeUploadTransport::confirmed(); });
        UploadSigner signer(u"T-07"_s, UploadKey::read(keyFile()));
        const Uploader uploader(uploaderDb, transport, signer, target());
        EXPECT_EQ(setting(uploaderDb, u"wal_autocheckpoint"_s), 0);
    }
    EXPECT_EQ(setting(uploaderDb, u"wal_autocheckpoint"_s), setting(db, u"wal_autocheckpoint"_s));
    // In a rollback journal a commit without its flush could break the file at a power cut.
    SqliteDatabase rollback(dir.filePath(u"rollback.db"_s));
    rollback.exec(u"PRAGMA journal_mode=DELETE;"_s);
    Uploader::prepareConnection(rollback);
    EXPECT_EQ(setting(rollback, u"synchronous"_s), 2);
}

TEST_F(UploaderTest, ACommitMadeWhileABatchIsMarkedWaitsForOneRowNotForTheBatch)
{
    commitRows(200);
    // Each record's mark naps on the uploader's connection: the batch's 200 take a second.
    std::atomic<int> marked{0};
    sqlite3_create_function(
        uploaderDb.handle(), "test_nap", 0, SQLITE_UTF8, &marked,
        [](sqlite3_context *context, int, sqlite3_value **) {
            ++*static_cast<std::atomic<int> *>(sqlite3_user_data(context));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        nullptr, nullptr);
    uploaderDb.exec(u"create temp trigger nap after update of StsSend1 on vmData "
                    "begin select test_nap(); end;"_s);
    FakeUploadTransport transport(
        [](const QByteArray &) { return FakeUploadTransport::confirmed(); });
    UploadRun run;
    std::thread uploading([&] { run = upload(transport); });
    QElapsedTimer started;
    started.start();
    while (marked < 10 && started.elapsed() < 10000)
        QThread::msleep(1);
    if (marked < 10) {
        uploading.join();
        FAIL() << "the uploader never began to mark";
    }

    model.grid().cell(0, 0).Data = u"NEW"_s;
    QElapsedTimer timer;
    timer.start();
    EXPECT_NO_THROW(commit(0, 1, u"meanwhile"_s));
    const qint64 waited = timer.elapsed();
    const int markedBefore = marked;
    uploading.join();

    // The commit went in the middle of the batch, after a row or two, not after the batch.
    EXPECT_LT(markedBefore, 150);
    EXPECT_LT(waited, 200) << "ms";
    EXPECT_EQ(stored(u"NEW"_s, u"@A"_s).value(u"Dat"_s), u"text:meanwhile"_s);
    // The batch was marked whole all the same, and the new value went in the next one.
    EXPECT_TRUE(run.succeeded) << run.failure.toStdString();
    EXPECT_EQ(run.marked, 402);
    EXPECT_EQ(sentFlags(u"vmData"_s), QString(201, u'1'));
    EXPECT_EQ(sentFlags(u"vmAudit"_s), QString(201, u'1'));
}

// Counts what the screen would show: the wait cursor's begin and end.
struct CountingIndicator : BusyIndicator {
    int begun = 0;
    int ended = 0;
    void busyBegin() override { ++begun; }
    void busyEnd() override { ++ended; }
};

TEST_F(UploaderTest, ACommitWaitsForAnotherConnectionsLockWithTheWaitCursor)
{
    CountingIndicator cursor;
    db.setBusyIndicator(&cursor);
    std::atomic<bool> locked{false};
    // Another connection holds the write lock for longer than the short wait of one second.
    std::thread holder([&] {
        SqliteDatabase other(dbPath());
        other.exec(u"begin immediate"_s);
        locked = true;
        QThread::msleep(1500);
        other.exec(u"commit"_s);
    });
    while (!locked)
        QThread::msleep(1);
    EXPECT_NO_THROW(commit(0, 1, u"waited"_s));
    holder.join();
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s).value(u"Dat"_s), u"text:waited"_s);
    EXPECT_EQ(cursor.begun, 1);
    EXPECT_EQ(cursor.ended, 1);
    db.setBusyIndicator(nullptr);
}

TEST_F(UploaderTest, ARefusedRowIsSetAsideWithItsReasonAndTriedAgainOnlyWhenAsked)
{
    commitRows(3);
    model.grid().cell(0, 0).Data = u"L1"_s;
    commit(0, 2, u"bad"_s);
    // The server stores every row but the record holding "bad" (the fourth).
    FakeUploadTransport transport([](const QByteArray &body) {
        const QJsonArray records = test::framedJson(body, "Value").value(u"records"_s).toArray();
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (records[i][u"Dat"_s].toString() == u"bad"_s) {
                return TransportAnswer{true,
                                       "\x02R{\"records\":[[" + QByteArray::number(i) +
                                           ",\"列 Dat が長すぎます\"]],\"audit\":[]}\x03",
                                       {}};
            }
        }
        return FakeUploadTransport::confirmed();
    });
    UploadRun run = upload(transport);
    EXPECT_TRUE(run.succeeded) << run.failure.toStdString();
    EXPECT_EQ(run.refused, 1);
    EXPECT_EQ(run.marked, 7); // three records, four history rows
    EXPECT_EQ(sentFlags(), u"1110"_s);
    EXPECT_EQ(sentFlags(u"vmAudit"_s), u"1111"_s);
    UploadLedger ledger(uploaderDb);
    EXPECT_EQ(ledger.refused().count, 1);
    EXPECT_EQ(ledger.refused().reason, u"列 Dat が長すぎます"_s);

    // Later runs pass over it: nothing is sent again and again.
    run = upload(transport);
    EXPECT_TRUE(run.succeeded);
    EXPECT_EQ(transport.bodies().size(), 1);

    // velmora-history lists it with the reason, and lets it go once more when asked (as a sync
    // does).
    QProcess history;
    history.start(QStringLiteral(VELMORA_HISTORY), {u"--refused"_s, dbPath()});
    ASSERT_TRUE(history.waitForFinished(10000));
    const QString listed = QString::fromUtf8(history.readAllStandardOutput());
    EXPECT_TRUE(listed.startsWith(u"送信拒否 1 件\n"_s)) << listed.toStdString();
    EXPECT_TRUE(listed.contains(u"L1"_s) && listed.contains(u"列 Dat が長すぎます"_s));
    history.start(QStringLiteral(VELMORA_HISTORY), {u"--retry-refused"_s, dbPath()});
    ASSERT_TRUE(history.waitForFinished(10000));
    EXPECT_EQ(history.exitCode(), 0);
    EXPECT_EQ(ledger.refused().count, 0);
    run = upload(transport);
    EXPECT_EQ(transport.bodies().size(), 2);
    EXPECT_EQ(run.refused, 1);
    EXPECT_EQ(ledger.refused().count, 1);
}

TEST_F(UploaderTest, ABatchTheServerRefusesWholeIsNarrowedToItsBadRows)
{
    commitRows(40);
    model.grid().cell(0, 0).Data = u"L7"_s;
    commit(0, 2, u"poison"_s);
    FakeUploadTransport transport(serverLike(1000000, "poison"));
    const UploadRun run = upload(transport);
    EXPECT_TRUE(run.succeeded) << run.failure.toStdString();
    // The record and its history row hold the refused text; everything else is on the server.
    EXPECT_EQ(run.refused, 2);
    EXPECT_EQ(run.marked, 40 + 40);
    EXPECT_EQ(sentFlags(), QString(40, u'1') + u'0');
    EXPECT_EQ(UploadLedger(uploaderDb).refused().reason, u"サーバーが受け付けませんでした（E）"_s);
    EXPECT_LT(transport.bodies().size(), 30); // halving, not one request per row
}

TEST_F(UploaderTest, BytesThatAreNotUtf8TravelExactlyAndAreMarked)
{
    commitRows(2);
    // A value written by another program in cp932.
    db.exec(u"update vmData set Dat=cast(X'8D878A69' as text) where KeyDat='L0';"_s);
    FakeUploadTransport transport(
        [](const QByteArray &) { return FakeUploadTransport::confirmed(); });
    const UploadRun run = upload(transport);
    EXPECT_TRUE(run.succeeded);
    EXPECT_EQ(sentFlags(), u"11"_s);
    const QJsonArray records =
        test::framedJson(transport.bodies().first(), "Value").value(u"records"_s).toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(QByteArray::fromBase64(records[0][u"Dat"_s][u"b64"_s].toString().toLatin1()),
              QByteArray::fromHex("8D878A69"));
    EXPECT_EQ(records[1][u"Dat"_s].toString(), u"1"_s);
}

TEST_F(UploaderTest, RequestsStayWithinTheServersSizeAndAnOversizedRowIsSetAside)
{
    // 200 records of 2,600 Japanese characters: about 9 MB in one request.
    commitRows(200, QString(2600, QChar(0x6E2C)));
    model.grid().cell(0, 0).Data = u"L0"_s;
    commit(0, 2, QString(400000, QChar(0x6E2C))); // alone larger than any request
    model.grid().cell(0, 0).Data = u"small"_s;
    commit(0, 1, u"1"_s);
    FakeUploadTransport transport(serverLike(1000000));
    const UploadRun run = upload(transport);
    EXPECT_TRUE(run.succeeded) << run.failure.toStdString();
    EXPECT_EQ(run.refused, 2); // the large record and its history row
    EXPECT_EQ(sentFlags(), QString(200, u'1') + u"01"_s);
    int accepted = 0;
    for (const QByteArray &body : transport.bodies())
        accepted += body.size() <= 1000000 ? 1 : 0;
    // Only the large record and its history row went, each alone, and were refused.
    EXPECT_EQ(accepted, transport.bodies().size() - 2);
}

TEST_F(UploaderTest, PicturesGoOncePerContentAndAgainWhenReplaced)
{
    ASSERT_TRUE(QDir().mkpath(pictureFolder()));
    const QString file = pictureFolder() + u"/P1.jpg"_s;
    auto writePicture = [&](const QByteArray &bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    writePicture("first picture");
    commit(0, 1, u"P1"_s, 7);
    commit(0, 2, u"P404"_s, 7); // its file is gone
    FakeUploadTransport transport(
        [](const QByteArray &) { return FakeUploadTransport::confirmed(); });
    ASSERT_TRUE(upload(transport).succeeded);
    const QString sha1 = QString::fromLatin1(
        QCryptographicHash::hash("first picture", QCryptographicHash::Sha256).toHex());
    ASSERT_EQ(transport.scripts(), (QStringList{u"picture.php"_s, u"upload.php"_s}));
    const QByteArray picture = transport.bodies()[0];
    EXPECT_EQ(test::framedJson(picture, "Key").value(u"sha256"_s).toString(), sha1);
    const QString value = test::formField(picture, "Value");
    EXPECT_EQ(QByteArray::fromBase64(value.mid(1, value.size() - 2).toLatin1()), "first picture");
    const QJsonArray records =
        test::framedJson(transport.bodies()[1], "Value").value(u"records"_s).toArray();
    EXPECT_EQ(records[0][u"Picture"_s].toString(), sha1);
    EXPECT_FALSE(records[1].toObject().contains(u"Picture"_s));

    // The same picture named again is not sent again; a replaced one is.
    commit(0, 1, u"P1"_s, 7);
    ASSERT_TRUE(upload(transport).succeeded);
    EXPECT_EQ(transport.scripts().last(), u"upload.php"_s);
    EXPECT_EQ(transport.scripts().count(u"picture.php"_s), 1);
    writePicture("second picture");
    commit(0, 1, u"P1"_s, 7);
    ASSERT_TRUE(upload(transport).succeeded);
    EXPECT_EQ(transport.scripts().count(u"picture.php"_s), 2);
}

TEST_F(UploaderTest, TheServiceReportsItsStateAndSyncsOnRequest)
{
    commit(0, 1, u"1"_s);
    std::atomic<int> uploaderNiceness{-100};
    auto *transport = new FakeUploadTransport([&uploaderNiceness](const QByteArray &) {
        uploaderNiceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        return FakeUploadTransport::confirmed();
    });
    UploadSettings settings =
        serviceSettings([transport] { return std::unique_ptr<UploadTransport>(transport); });
    settings.interval = std::chrono::hours(1); // only the start and syncNow() upload here
    UploadService service(settings);
    EXPECT_EQ(UploadService::active(), &service);

    EXPECT_TRUE(QTest::qWaitFor([&] { return service.status().lastSuccess.isValid(); }, 5000));
    EXPECT_EQ(transport->bodies().size(), 1);
    // The uploader's thread gives way to the screen's.
    EXPECT_EQ(uploaderNiceness, std::min(getpriority(PRIO_PROCESS, 0) + 10, 19));

    commit(0, 2, u"2"_s);
    service.refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.status().unsentRecords == 1; }, 5000));
    service.syncNow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return transport->bodies().size() == 2; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.status().unsentRecords == 0; }, 5000));
    EXPECT_TRUE(service.status().lastFailure.isEmpty());
}

TEST_F(UploaderTest, TheServiceShowsAFailureAndKeepsTheRowsUnsent)
{
    commit(0, 1, u"1"_s);
    UploadService service(serviceSettings(unreachable(u"Host\nunreachable"_s)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.status().lastFailure.isEmpty(); }, 5000));
    EXPECT_EQ(service.status().lastFailure, u"Host\nunreachable"_s);
    EXPECT_EQ(service.status().unsentRecords, 1);
    EXPECT_FALSE(service.status().lastSuccess.isValid());
    EXPECT_EQ(sentFlags(u"vmData"_s), u"0"_s);
}

TEST_F(UploaderTest, TheLastSuccessfulUploadIsKeptAcrossARestart)
{
    commit(0, 1, u"1"_s);
    FakeUploadTransport transport(
        [](const QByteArray &) { return FakeUploadTransport::confirmed(); });
    ASSERT_TRUE(upload(transport).succeeded);
    const QDateTime sent = UploadLedger(uploaderDb).lastSuccess();
    ASSERT_TRUE(sent.isValid());
    commit(0, 1, u"2"_s);

    // A new start, with the server unreachable: the title screen still knows the last success.
    UploadService service(serviceSettings(unreachable(u"down"_s)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.status().lastFailure.isEmpty(); }, 5000));
    EXPECT_EQ(service.status().lastSuccess, sent);
}

TEST_F(UploaderTest, WithoutItsKeyTheServiceSaysSoAndSendsNothing)
{
    commit(0, 1, u"1"_s);
    QFile::remove(keyFile());
    bool posted = false;
    UploadService service(serviceSettings([&posted] {
        return std::make_unique<FakeUploadTransport>([&posted](const QByteArray &) {
            posted = true;
            return FakeUploadTransport::confirmed();
        });
    }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.status().lastFailure.isEmpty(); }, 5000));
    EXPECT_TRUE(service.status().lastFailure.contains(keyFile()));
    EXPECT_FALSE(posted);
}

TEST(UploadKeyFile, IsMadeOnceForItsOwnerAloneAndReadBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"upload.key"_s);
    ASSERT_TRUE(UploadKey::create(file));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(file) & others, QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(file) & QFile::ReadOwner);
    const QByteArray key = UploadKey::read(file);
    EXPECT_EQ(key.size(), UploadKey::Bytes);
    EXPECT_FALSE(UploadKey::create(file)); // an existing key is kept
    EXPECT_EQ(UploadKey::read(file), key);

    const struct {
        const char *name;
        QByteArray text;
    } broken[] = {{"short", "abcd\n"}, {"not hex", QByteArray(64, 'g')}, {"empty", ""}};
    for (const auto &c : broken) {
        SCOPED_TRACE(c.name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.text);
        out.close();
        EXPECT_THROW(UploadKey::read(file), Error);
    }
}

} // namespace
