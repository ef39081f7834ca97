// The title screen: the date, the upload line, the menu buttons and the orientation on show; and
// the program's start-up settings.

#include "app/startup.h"
#include "core/records/recordschema.h"
#include "core/records/sqlitedatabase.h"
#include "core/upload/uploadservice.h"
#include "support/fakeuploadtransport.h"
#include "support/primarydisplayscope.h"
#include "ui/controls/bitbtnex.h"
#include "ui/screens/primarydisplay.h"
#include "ui/screens/settingsscreen.h"
#include "ui/screens/titlescreen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

const ConfigSearch NoConfig{QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent/user"),
                            QStringLiteral("/nonexistent/etc")};

TEST(TitleScreen, DateIsYearMonthDayWithoutLeadingZeros)
{
    struct Case {
        QDate date;
        const char *shown;
    };
    for (const Case &c :
         {Case{QDate(2024, 3, 7), "2024.3.7"}, Case{QDate(2025, 12, 31), "2025.12.31"},
          Case{QDate(2030, 10, 1), "2030.10.1"}})
        EXPECT_EQ(Tvelmora00Frm::titleDate(c.date), QString::fromLatin1(c.shown));

    Tvelmora00Frm title(NoConfig);
    EXPECT_EQ(title.Label3->text(), QString()) << "set when shown";
    title.show();
    EXPECT_EQ(title.Label3->text(), Tvelmora00Frm::titleDate(QDate::currentDate()));
}

TEST(TitleScreen, UploadLineShowsUnsentLastSuccessAndAFailureOnOneLine)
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
TEST(TitleScreen, UploadLineFollowsTheUploaderAndIsHiddenWhenUploadIsOff)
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

TEST(TitleScreen, FourGreyMenuButtonsInARow)
{
    Tvelmora00Frm title(NoConfig);
    title.show();
    EXPECT_EQ(title.size(), QSize(1274, 739));
    const QList<TBitBtnEx *> buttons = {title.pb01, title.pb03, title.pb04, title.pbQuit};
    const int lefts[] = {106, 376, 646, 916};
    const QImage screen = title.grab().toImage();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->geometry(), QRect(lefts[i], 579, 264, 84));
        EXPECT_EQ(buttons[i]->color(), QColor(102, 102, 102));
        EXPECT_EQ(screen.pixelColor(lefts[i] + 250, 579 + 75), QColor(102, 102, 102))
            << "face of button " << i;
    }
    EXPECT_EQ(title.pb01->accessibleName(), QStringLiteral("画面選択"));
    EXPECT_EQ(title.pbQuit->accessibleName(), QStringLiteral("終了"));
}

TEST(TitleScreen, SelectOpensTheSelectionScreenOnlyWhenThereIsOne)
{
    Tvelmora00Frm title(NoConfig);
    title.show();
    QTest::mouseClick(title.pb01, Qt::LeftButton); // no selection screen yet: nothing happens
    EXPECT_TRUE(title.isVisible());
    QWidget *openedOver = nullptr;
    title.openSelectionScreen = [&openedOver](QWidget *parent) { openedOver = parent; };
    QTest::mouseClick(title.pb01, Qt::LeftButton);
    EXPECT_EQ(openedOver, &title);
}

TEST(TitleScreen, SettingsOpensModallyAndIsReleasedAfterwards)
{
    Tvelmora00Frm title(NoConfig);
    title.show();
    QPointer<QWidget> seen;
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        seen = QApplication::activeModalWidget();
        wasModal = seen && seen->isModal();
        if (auto *settings = qobject_cast<Tvelmora03Frm *>(seen.data()))
            settings->cmdPrev->click();
    });
    QTest::mouseClick(title.pb03, Qt::LeftButton);
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(seen.isNull()) << "the settings screen is gone once it has closed";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A read-only system file gets a copy in the user's folder on the first "登録"; every later visit
// must show and change that copy, not the system file the program started with.
TEST(TitleScreen, SettingsFindTheUsersCopyOnTheNextVisit)
{
    QTemporaryDir dir;
    const ConfigSearch search{dir.filePath(QStringLiteral("bin")),
                              dir.filePath(QStringLiteral("user")),
                              dir.filePath(QStringLiteral("etc"))};
    QDir().mkpath(search.systemFolder);
    const QString system = search.systemFolder + QStringLiteral("/DatabaseInfo.Ini");
    QFile file(system);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[FireDAC]\nSDCARDPATH=D\n");
    file.close();
    QFile::setPermissions(system, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    Tvelmora00Frm title(search);
    title.show();
    // One visit: notes the letter shown, types `letter` (none: "戻る") and registers it.
    const auto visit = [&title](const QString &letter) {
        QString shown;
        QTimer::singleShot(0, [&] {
            auto *settings = qobject_cast<Tvelmora03Frm *>(QApplication::activeModalWidget());
            if (!settings)
                return;
            shown = settings->TS02_INP0301->text();
            if (letter.isEmpty()) {
                settings->cmdPrev->click();
                return;
            }
            settings->TS02_INP0301->setText(letter);
            settings->cmdNext->click();
        });
        QTest::mouseClick(title.pb03, Qt::LeftButton);
        return shown;
    };
    EXPECT_EQ(visit(QStringLiteral("E")), QStringLiteral("D"));
    EXPECT_EQ(visit(QStringLiteral("F")), QStringLiteral("E")) << "the copy is shown";
    EXPECT_EQ(visit(QString()), QStringLiteral("F")) << "and the copy was changed";
    EXPECT_EQ(search.find(), search.userFolder + QStringLiteral("/DatabaseInfo.Ini"));
    QFile::setPermissions(system, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[FireDAC]\nSDCARDPATH=D\n"));
}

TEST(TitleScreen, MaintenanceDoesNothingAndQuitCloses)
{
    Tvelmora00Frm title(NoConfig);
    title.show();
    QTest::mouseClick(title.pb04, Qt::LeftButton);
    EXPECT_TRUE(title.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(title.pbQuit, Qt::LeftButton);
    EXPECT_FALSE(title.isVisible());
}

TEST(TitleScreen, ShowingItTurnsTheDisplayToLandscape)
{
    test::FakeDisplay display(ScreenRotation::DisplaySettings{800, 1280, ScreenRotation::DMDO_90});
    {
        const test::PrimaryDisplayScope scope(display);
        Tvelmora00Frm title(NoConfig);
        title.show();
    }
    EXPECT_EQ(display.current->orientation, ScreenRotation::DMDO_DEFAULT);
    EXPECT_EQ(display.current->width, 1280);
    EXPECT_EQ(display.current->height, 800);
}

TEST(Application, WindowTitlesCarryNoProgramName)
{
    // A display name of the program's own would be appended to every window title ("終了前の確認
    // — VELMORA"); without one, Qt's display name simply follows the application name.
    setUpApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("VELMORA"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
}

} // namespace
