// The terminal settings screen as the worker uses it: what it shows, what typing does, Enter,
// and what "登録" and "戻る" leave in the configuration file.

#include "ui/controls/bitbtnex.h"
#include "ui/screens/settingsscreen.h"
#include "ui/screens/titlescreen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Members are set up in declaration order, so `dir` must stay above `ini`, whose path is built
// from it. The visit owns the temporary folder, so the ini and every file the screen writes there
// are removed when the visit ends.
struct SettingsVisit {
    QTemporaryDir dir;
    QString ini = dir.filePath(QStringLiteral("DatabaseInfo.Ini"));
    std::unique_ptr<Tvelmora03Frm> screen;

    // A null array writes no file, so the screen starts with no configuration at all. A non-null
    // empty array would instead create an empty ini.
    explicit SettingsVisit(const QByteArray &contents)
    {
        if (!contents.isNull()) {
            QFile file(ini);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            // `file` closes when it leaves this block, before the screen is built, so the screen
            // reads the whole contents.
            file.write(contents);
        }
        // The screen looks in three folders: the visit's own folder, where the ini above lives,
        // then "user" and "etc", which are never created here.
        screen = std::make_unique<Tvelmora03Frm>(ConfigSearch{
            dir.path(), dir.filePath(QStringLiteral("user")), dir.filePath(QStringLiteral("etc"))});
        screen->show();
        screen->activateWindow();
        // The entry can only report focus once its window is active. Without this wait, the focus
        // check and the typing in the tests could run against an inactive window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    // Reads the ini as it is on disk at this moment. A missing or unreadable file gives an empty
    // array, so a comparison with ServerMode fails instead of crashing.
    QByteArray file() const
    {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QLineEdit *entry() const { return screen->TS02_INP0301; }
};

// Types characters the way a keyboard or an input method hands them over.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Key code 0 with only the text carries no Qt::Key, the way an input method delivers
        // characters. The entry must therefore judge each character by its text alone. Only
        // presses are sent, no releases.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// The stored letter is lowercase "d" and MYSUSE is ON. A visit shows it as "D", and registering
// rewrites MYSUSE to OFF and SDCARDPATH to the new letter while MYSSERVER stays, as the expected
// files below show.
const QByteArray ServerMode("[FireDAC]\nMYSSERVER=db1\nMYSUSE=ON\nSDCARDPATH=d\n");

TEST(SettingsScreen, ShowsTheStoredLetterInTheFocusedEntry)
{
    SettingsVisit stored(ServerMode);
    EXPECT_EQ(stored.entry()->text(), QStringLiteral("D"));
    EXPECT_TRUE(stored.entry()->hasFocus());

    // The entry starts empty both with MYSUSE=OFF and no SDCARDPATH, and with no file at all.
    SettingsVisit none("[FireDAC]\nMYSUSE=OFF\n");
    EXPECT_EQ(none.entry()->text(), QString()) << "empty here, while other screens use D";
    SettingsVisit noFile(QByteArray{});
    EXPECT_EQ(noFile.entry()->text(), QString());
}

TEST(SettingsScreen, TypingReplacesTheStoredLetterAlsoAfterATap)
{
    // The loop runs once without and once with a click in the entry. Both times the stored letter
    // must remain selected, so that the next key replaces it instead of appending.
    for (const bool tapped : {false, true}) {
        SettingsVisit visit(ServerMode);
        if (tapped)
            QTest::mouseClick(visit.entry(), Qt::LeftButton, {}, QPoint(30, 14));
        EXPECT_EQ(visit.entry()->selectedText(), QStringLiteral("D")) << "tapped " << tapped;
        QTest::keyClicks(visit.entry(), QStringLiteral("e"));
        EXPECT_EQ(visit.entry()->text(), QStringLiteral("E")) << "tapped " << tapped;
        QTest::mouseClick(visit.screen->cmdNext, Qt::LeftButton);
        EXPECT_EQ(visit.file(), QByteArray("[FireDAC]\nMYSSERVER=db1\nMYSUSE=OFF\nSDCARDPATH=E\n"));
    }
}

TEST(SettingsScreen, TakesOneLetterOrDigitInUpperCase)
{
    struct Case {
        const char16_t *typed;
        const char16_t *shown;
    };
    // Traced cases: "e" becomes "E" and "7" stays. "*", "あ" and a space are refused and leave the
    // entry empty. For "ab", only "A" remains because the entry holds a single character.
    const Case cases[] = {{u"e", u"E"},  {u"7", u"7"}, {u"*", u""},
                          {u"ab", u"A"}, {u"あ", u""}, {u" ", u""}};
    // The file has the section header but no SDCARDPATH, and each case clears the entry first, so
    // no case sees an earlier letter.
    SettingsVisit visit("[FireDAC]\n");
    for (const Case &c : cases) {
        visit.entry()->clear();
        typeText(visit.entry(), QString::fromUtf16(c.typed));
        EXPECT_EQ(visit.entry()->text(), QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.typed).toStdString();
    }
}

TEST(SettingsScreen, EnterMovesTheFocusToRegisterWithoutStoring)
{
    SettingsVisit visit(ServerMode);
    visit.entry()->clear();
    QTest::keyClicks(visit.entry(), QStringLiteral("f"));
    // Enter in the entry only moves the focus. The screen stays open and the file still equals
    // ServerMode, even though "F" is shown.
    QTest::keyClick(visit.entry(), Qt::Key_Return);
    EXPECT_TRUE(visit.screen->cmdNext->hasFocus());
    EXPECT_TRUE(visit.screen->isVisible());
    EXPECT_EQ(visit.file(), ServerMode);
    EXPECT_EQ(visit.entry()->text(), QStringLiteral("F"));

    QTest::keyClick(visit.screen->cmdNext, Qt::Key_Return); // Enter on the button presses it
    EXPECT_FALSE(visit.screen->isVisible());
    EXPECT_EQ(visit.file(), QByteArray("[FireDAC]\nMYSSERVER=db1\nMYSUSE=OFF\nSDCARDPATH=F\n"));
}

TEST(SettingsScreen, RegisterStoresTheLetterAndSdCardMode)
{
    SettingsVisit visit(ServerMode);
    visit.entry()->clear();
    QTest::keyClicks(visit.entry(), QStringLiteral("e"));
    QTest::mouseClick(visit.screen->cmdNext, Qt::LeftButton);
    EXPECT_FALSE(visit.screen->isVisible());
    // The result is 3 here and also after "戻る" (below), so the test can tell register and back
    // apart only by what the file holds.
    EXPECT_EQ(visit.screen->result(), 3);
    EXPECT_EQ(visit.file(), QByteArray("[FireDAC]\nMYSSERVER=db1\nMYSUSE=OFF\nSDCARDPATH=E\n"));
}

TEST(SettingsScreen, BackWritesNothing)
{
    SettingsVisit visit(ServerMode);
    visit.entry()->clear();
    QTest::keyClicks(visit.entry(), QStringLiteral("g"));
    QTest::mouseClick(visit.screen->cmdPrev, Qt::LeftButton);
    EXPECT_FALSE(visit.screen->isVisible());
    EXPECT_EQ(visit.screen->result(), 3);
    // The typed "g" is dropped, and the file stays byte for byte as it was written.
    EXPECT_EQ(visit.file(), ServerMode);
}

TEST(SettingsScreen, AnUnwritableFileShowsAnErrorAndTheScreenStays)
{
    SettingsVisit visit(ServerMode);
    // With owner write removed, the screen's save must fail.
    QFile::setPermissions(visit.ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QString message;
    // The single shot fires inside the modal loop of the error box opened by the click. It records
    // the box text and accepts the box so the click can return. If no box appears, `message` stays
    // empty and both contains checks fail.
    QTimer::singleShot(0, [&message] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    QTest::mouseClick(visit.screen->cmdNext, Qt::LeftButton);
    QFile::setPermissions(visit.ini, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(message.contains(QStringLiteral("書き込めません"))) << message.toStdString();
    EXPECT_TRUE(message.contains(visit.ini));
    // After a failed write the screen stays open and the file is unchanged.
    EXPECT_TRUE(visit.screen->isVisible());
    EXPECT_EQ(visit.file(), ServerMode);
}

// A read-only system file gets a copy in the user's folder on the first "登録"; every later visit
// must show and change that copy, not the system file the program started with.
TEST(SettingsScreen, TheUsersCopyIsFoundOnTheNextVisit)
{
    QTemporaryDir dir;
    const ConfigSearch search{dir.filePath(QStringLiteral("bin")),
                              dir.filePath(QStringLiteral("user")),
                              dir.filePath(QStringLiteral("etc"))};
    // Only the system folder is created. The user folder does not exist yet when the first "登録"
    // happens.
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
    // Trace: the system file shows "D" and "E" goes into the copy. The next visit shows "E" and
    // stores "F". The third shows "F" and leaves with "戻る".
    EXPECT_EQ(visit(QStringLiteral("E")), QStringLiteral("D"));
    EXPECT_EQ(visit(QStringLiteral("F")), QStringLiteral("E")) << "the copy is shown";
    EXPECT_EQ(visit(QString()), QStringLiteral("F")) << "and the copy was changed";
    EXPECT_EQ(search.find(), search.userFolder + QStringLiteral("/DatabaseInfo.Ini"));
    QFile::setPermissions(system, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The read-only system file still holds its original "D" after all three visits.
    EXPECT_EQ(file.readAll(), QByteArray("[FireDAC]\nSDCARDPATH=D\n"));
}

} // namespace
