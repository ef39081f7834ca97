// The title screen's upload line: what it says about the uploader, and that it follows the
// uploader without the screen waiting.

#include "core/records/recordschema.h"
#include "core/records/sqlitedatabase.h"
#include "core/upload/uploadservice.h"
#include "support/fakeuploadtransport.h"
#include "ui/screens/titlescreen.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace velmora;

namespace {

const ConfigSearch NoConfig{QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent/user"),
                            QStringLiteral("/nonexistent/etc")};

TEST(UploadLine, ShowsUnsentLastSuccessAndAFailureOnOneLine)
{
    UploadStatus never;
    never.unsentRecords = 3;
    EXPECT_EQ(Tvelmora00Frm::uploadLine(never), QStringLiteral("未送信 3 件　最終送信 なし"));
    EXPECT_EQ(Tvelmora00Frm::uploadLine(UploadStatus()),
              QStringLiteral("未送信 確認中　最終送信 なし")); // before the first count
    UploadStatus failed;
    failed.unsentRecords = 0;
    failed.lastSuccess = QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1));
    failed.lastFailure = QStringLiteral("Connection refused\n\nretry");
    EXPECT_EQ(Tvelmora00Frm::uploadLine(failed),
              QStringLiteral("未送信 0 件　最終送信 2024.3.7 09:05:01　送信失敗: Connection "
                             "refused retry"));
    UploadStatus refused;
    refused.unsentRecords = 2;
    refused.refused = {2, QStringLiteral("列 Cnt が\n整数ではありません")};
    EXPECT_EQ(
        Tvelmora00Frm::uploadLine(refused),
        QStringLiteral("未送信 2 件　最終送信 なし　送信拒否 2 件: 列 Cnt が 整数ではありません"));
}

// The line follows the uploader without the screen waiting: the transport here holds its
// answer until the test releases it, and the screen keeps working meanwhile.
TEST(UploadLine, FollowsTheUploaderAndIsHiddenWhenUploadIsOff)
{
    Tvelmora00Frm off(NoConfig);
    EXPECT_TRUE(off.uploadLabel->isHidden());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vm.db"));
    {
        SqliteDatabase db(path);
        RecordSchema::upgrade(db);
        db.exec(QStringLiteral("insert into vmData (DocID,DocVer,KeyDat,ScrnID,Address,Cnt,"
                               "StsSend1) values ('D','1','k','S','@A',0,'0');"));
    }
    std::atomic<bool> release{false};
    UploadSettings settings;
    settings.databasePath = path;
    settings.terminalId = QStringLiteral("T");
    settings.keyFile = dir.filePath(QStringLiteral("upload.key"));
    ASSERT_TRUE(UploadKey::create(settings.keyFile));
    settings.makeTransport = [&release] {
        return std::make_unique<test::FakeUploadTransport>([&release](const QByteArray &) {
            while (!release)
                QThread::msleep(5);
            return test::FakeUploadTransport::confirmed();
        });
    };
    UploadService uploader(settings);
    Tvelmora00Frm title(NoConfig);
    title.setUploadService(&uploader);
    EXPECT_FALSE(title.uploadLabel->isHidden());
    EXPECT_EQ(title.uploadLabel->text(), QStringLiteral("未送信 確認中　最終送信 なし"));
    uploader.refresh(); // queued behind the upload that waits: the screen goes on
    QTest::qWait(50);
    EXPECT_FALSE(release);
    release = true;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return title.uploadLabel->text().startsWith(QStringLiteral("未送信 0 件")); }, 5000));
    EXPECT_FALSE(title.uploadLabel->text().contains(QStringLiteral("なし"))); // a success time
}

} // namespace
