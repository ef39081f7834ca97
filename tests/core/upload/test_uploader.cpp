// The uploader against a transport of the test: what it sends, what it marks, and when.

#include "../records/recordstorefixture.h"
#include "core/upload/uploader.h"
#include "core/upload/uploadservice.h"
#include "support/fakeuploadtransport.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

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

class UploaderTest : public velmora::test::RecordStoreTest
{
protected:
    void SetUp() override
    {
        RecordStoreTest::SetUp();
        store.setTerminalId(u"T-07"_s);
    }

    // StsSend1 of every row of a table, in row order.
    QString sentFlags(const QString &table)
    {
        SqliteStatement select =
            db.prepare(u"select StsSend1 from "_s + table + u" order by rowid;"_s);
        QString flags;
        while (select.step())
            flags += select.text(0);
        return flags;
    }

    UploadRun upload(FakeUploadTransport &transport)
    {
        Uploader uploader(uploaderDb, transport, u"upload.php"_s, u"T-07"_s);
        return uploader.run();
    }

    SqliteDatabase uploaderDb{dbPath()};
};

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
    EXPECT_EQ(test::framedJson(body, "Key").value(u"terminal"_s).toString(), u"T-07"_s);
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
        {"refused",
         {true,
          QByteArrayLiteral("\x02"
                            "E\x03"),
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
    for (int i = 0; i <= Uploader::BatchRows; ++i) {
        model.grid().cell(0, 0).Data = u"L%1"_s.arg(i);
        commit(0, 1, QString::number(i));
    }
    FakeUploadTransport transport(
        [](const QByteArray &) { return FakeUploadTransport::confirmed(); });
    const UploadRun run = upload(transport);
    EXPECT_TRUE(run.succeeded);
    EXPECT_EQ(run.marked, 2 * (Uploader::BatchRows + 1));
    EXPECT_EQ(transport.bodies().size(), 2);
    EXPECT_EQ(sentFlags(u"vmData"_s), QString(Uploader::BatchRows + 1, u'1'));
}

TEST_F(UploaderTest, TheServiceReportsItsStateAndSyncsOnRequest)
{
    commit(0, 1, u"1"_s);
    auto *transport = new FakeUploadTransport(
        [](const QByteArray &) { return FakeUploadTransport::confirmed(); });
    UploadSettings settings;
    settings.databasePath = dbPath();
    settings.script = u"upload.php"_s;
    settings.terminalId = u"T-07"_s;
    settings.interval = std::chrono::hours(1); // only the start and syncNow() upload here
    settings.makeTransport = [transport] { return std::unique_ptr<UploadTransport>(transport); };
    UploadService service(settings);
    EXPECT_EQ(UploadService::active(), &service);

    QTRY_COMPARE_WITH_TIMEOUT(service.status().lastSuccess.isValid(), true, 5000);
    EXPECT_EQ(transport->bodies().size(), 1);

    commit(0, 2, u"2"_s);
    service.refresh();
    QTRY_COMPARE_WITH_TIMEOUT(service.status().unsentRecords, 1, 5000);
    service.syncNow();
    QTRY_COMPARE_WITH_TIMEOUT(transport->bodies().size(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(service.status().unsentRecords, 0, 5000);
    EXPECT_TRUE(service.status().lastFailure.isEmpty());
}

TEST_F(UploaderTest, TheServiceShowsAFailureAndKeepsTheRowsUnsent)
{
    commit(0, 1, u"1"_s);
    UploadSettings settings;
    settings.databasePath = dbPath();
    settings.script = u"upload.php"_s;
    settings.terminalId = u"T-07"_s;
    settings.makeTransport = [] {
        return std::make_unique<FakeUploadTransport>([](const QByteArray &) {
            return TransportAnswer{false, {}, u"Host\nunreachable"_s};
        });
    };
    UploadService service(settings);
    QTRY_VERIFY_WITH_TIMEOUT(!service.status().lastFailure.isEmpty(), 5000);
    EXPECT_EQ(service.status().lastFailure, u"Host\nunreachable"_s);
    EXPECT_EQ(service.status().unsentRecords, 1);
    EXPECT_FALSE(service.status().lastSuccess.isValid());
    EXPECT_EQ(sentFlags(u"vmData"_s), u"0"_s);
}

} // namespace
