// Storing the package drive letter in the configuration file.

#include "core/common/error.h"
#include "core/common/inifile.h"
#include "core/config/terminalconfig.h"
#include "core/config/terminalsettings.h"
#include "support/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace velmora;

namespace {

// Returns empty bytes when the file cannot be opened, which covers a missing file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// ini is built from dir, so dir must be declared first to be initialized first.
struct IniFolder {
    QTemporaryDir dir;
    QString ini = dir.filePath(QStringLiteral("DatabaseInfo.Ini"));
};

// A missing file and a missing key both give an empty string; the D default comes from
// TerminalConfig, not from here.
TEST(TerminalSettings, ReadsTheStoredLetterOrNothing)
{
    IniFolder folder;
    EXPECT_EQ(TerminalSettings::readSdCardPath(folder.ini), QString()) << "no file";
    writeAll(folder.ini, "[FireDAC]\nMYSUSE=ON\n");
    EXPECT_EQ(TerminalSettings::readSdCardPath(folder.ini), QString()) << "no key: empty, not D";
    writeAll(folder.ini, "[FireDAC]\nSDCARDPATH=E\n");
    EXPECT_EQ(TerminalSettings::readSdCardPath(folder.ini), QStringLiteral("E"));
}

TEST(TerminalSettings, RegisteringStoresTheLetterAndLeavesServerModeKeepingTheRest)
{
    IniFolder folder;
    writeAll(folder.ini, "; terminal 7\n[FireDAC]\nMYSSERVER=10.0.0.5\nMYSUSE=ON\nSDCARDPATH=D\n"
                         "\n[Drives]\nE=/media/card\n");
    // Registering sets SDCARDPATH and turns MYSUSE to OFF in place. The comment, the other keys,
    // the blank line and [Drives] keep their bytes and order.
    TerminalSettings::registerSdCardPath(folder.ini, QStringLiteral("E"));
    EXPECT_EQ(readAll(folder.ini),
              QByteArray("; terminal 7\n[FireDAC]\nMYSSERVER=10.0.0.5\nMYSUSE=OFF\nSDCARDPATH=E\n"
                         "\n[Drives]\nE=/media/card\n"));

    IniFolder empty;
    // An empty letter on a missing file creates the file with the key present but empty, and with
    // MYSUSE set to OFF.
    TerminalSettings::registerSdCardPath(empty.ini, QString());
    const IniFile written(empty.ini);
    // hasKey together with a "?" default tells an empty value apart from an absent key.
    EXPECT_TRUE(written.hasKey(QStringLiteral("FireDAC"), QStringLiteral("SDCARDPATH")));
    EXPECT_EQ(written.readString(QStringLiteral("FireDAC"), QStringLiteral("SDCARDPATH"),
                                 QStringLiteral("?")),
              QString());
    EXPECT_EQ(written.readString(QStringLiteral("FireDAC"), QStringLiteral("MYSUSE")),
              QStringLiteral("OFF"));
}

TEST(TerminalSettings, AFileThatCannotBeWrittenFailsAndStaysAsItWas)
{
    // A read-only file in a writable folder: replacing it would be possible, but is not allowed.
    IniFolder readOnly;
    const QByteArray before("[FireDAC]\nSDCARDPATH=D\nMYSUSE=ON\n");
    writeAll(readOnly.ini, before);
    QFile::setPermissions(readOnly.ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_THROW(TerminalSettings::registerSdCardPath(readOnly.ini, QStringLiteral("F")), Error);
    EXPECT_EQ(readAll(readOnly.ini), before);
    QFile::setPermissions(readOnly.ini, QFile::ReadOwner | QFile::WriteOwner);

    // A folder in the way of the file.
    IniFolder blocked;
    // mkpath makes a directory at the file's own path.
    ASSERT_TRUE(QDir().mkpath(blocked.ini));
    try {
        TerminalSettings::registerSdCardPath(blocked.ini, QStringLiteral("F"));
        FAIL() << "writing over a folder must fail";
    } catch (const Error &e) {
        // The error message names the path it could not write.
        EXPECT_TRUE(e.message().contains(blocked.ini));
    }
    EXPECT_TRUE(QFileInfo(blocked.ini).isDir());

    // A link in the file's place, leading nowhere: the save would create its target.
    IniFolder linked;
    const QString elsewhere = linked.dir.filePath(QStringLiteral("elsewhere.ini"));
    // A dangling link in the file's place: registering must throw rather than follow it and create
    // elsewhere.ini.
    ASSERT_TRUE(QFile::link(elsewhere, linked.ini));
    EXPECT_THROW(TerminalSettings::registerSdCardPath(linked.ini, QStringLiteral("F")), Error);
    EXPECT_FALSE(QFile::exists(elsewhere));
}

// Runs the settings' write as a user who may write the file but not its folder. A root test run
// (CI) writes as "nobody" for the time of the save: root itself may create files anywhere.
TEST(TerminalSettings, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    const QString ini = shared + QStringLiteral("/DatabaseInfo.Ini");
    writeAll(ini, "[FireDAC]\nSDCARDPATH=D\nMYSUSE=ON\n");
    const auto readExecute = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // As root, the file is given to nobody and the outer folder is made writable for its owner
    // only. After seteuid, nobody may write the file but may not create anything in shared.
    const bool root = geteuid() == 0;
    constexpr uid_t nobody = 65534;
    if (root) {
        ASSERT_EQ(chown(qPrintable(ini), nobody, nobody), 0);
        QFile::setPermissions(dir.path(), readExecute | QFile::WriteOwner);
    }
    // With no write bit on the folder, no new file can appear in it, so the save must write the
    // existing file itself.
    QFile::setPermissions(shared, readExecute);
    if (root) {
        // Only the effective id changes, which lets seteuid(0) return to root afterwards.
        ASSERT_EQ(seteuid(nobody), 0);
    }
    QString failure;
    // The error is caught rather than thrown on, so the switch back to root always runs.
    try {
        TerminalSettings::registerSdCardPath(ini, QStringLiteral("E"));
    } catch (const Error &e) {
        failure = e.message();
    }
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    // The write bit is given back so the temporary folder can be removed.
    QFile::setPermissions(shared, readExecute | QFile::WriteOwner);
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(readAll(ini), QByteArray("[FireDAC]\nSDCARDPATH=E\nMYSUSE=OFF\n"));
    // Only the ini file is in the folder, so the save left no extra file behind.
    EXPECT_EQ(QDir(shared).entryList(QDir::Files), QStringList{QStringLiteral("DatabaseInfo.Ini")});
}

} // namespace

namespace {

// Three folders in the order the terminal searches them.
struct SearchFolders {
    QTemporaryDir dir;
    // search is built from dir, so dir must be declared before it.
    ConfigSearch search{dir.filePath(QStringLiteral("bin")), dir.filePath(QStringLiteral("user")),
                        dir.filePath(QStringLiteral("etc"))};
    // All three folders exist, so find decides by the files alone.
    SearchFolders()
    {
        for (const QString &f : {search.programFolder, search.userFolder, search.systemFolder})
            QDir().mkpath(f);
    }
    QString in(const QString &folder) const { return folder + QStringLiteral("/DatabaseInfo.Ini"); }
};

TEST(ConfigSearch, TakesTheFirstFolderThatHoldsTheFile)
{
    SearchFolders f;
    // With no file anywhere, find names the path in the program folder. After that each added file
    // takes over, program folder before user folder before system folder.
    EXPECT_EQ(f.search.find(), f.in(f.search.programFolder)) << "none: beside the program";
    writeAll(f.in(f.search.systemFolder), "[FireDAC]\n");
    EXPECT_EQ(f.search.find(), f.in(f.search.systemFolder));
    writeAll(f.in(f.search.userFolder), "[FireDAC]\n");
    EXPECT_EQ(f.search.find(), f.in(f.search.userFolder)) << "the user's before the system's";
    writeAll(f.in(f.search.programFolder), "[FireDAC]\n");
    EXPECT_EQ(f.search.find(), f.in(f.search.programFolder)) << "beside the program first";
}

TEST(ConfigSearch, UserFolderFollowsXdgConfigHome)
{
    // The variable is saved first, since the test changes the process environment.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/velmora-xdg");
    // With XDG_CONFIG_HOME set the user folder is that value plus /velmora, and without it
    // ~/.config/velmora. The system folder is /etc/velmora either way.
    EXPECT_EQ(ConfigSearch::standard(QStringLiteral("/opt/v")).userFolder,
              QStringLiteral("/tmp/velmora-xdg/velmora"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ConfigSearch::standard(QStringLiteral("/opt/v")).userFolder,
              QDir::homePath() + QStringLiteral("/.config/velmora"));
    EXPECT_EQ(ConfigSearch::standard(QStringLiteral("/opt/v")).systemFolder,
              QStringLiteral("/etc/velmora"));
    if (!saved.isEmpty())
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST(ConfigSearch, SettingsWriteWhereFoundOrIntoTheUsersFolder)
{
    SearchFolders f;
    const QString system = f.in(f.search.systemFolder);
    writeAll(system, "[FireDAC]\nMYSSERVER=srv\nSDCARDPATH=D\n");

    // registerSdCardPath returns the path it actually wrote.
    EXPECT_EQ(TerminalSettings::registerSdCardPath(system, QStringLiteral("E"), f.search), system)
        << "a writable file is changed where it was found";
    EXPECT_EQ(TerminalSettings::readSdCardPath(system), QStringLiteral("E"));

    // The system file is now read-only, so the settings and the change are written as a copy into
    // the user folder. find prefers that folder from then on.
    QFile::setPermissions(system, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray before = readAll(system);
    const QString written =
        TerminalSettings::registerSdCardPath(system, QStringLiteral("F"), f.search);
    EXPECT_EQ(written, f.in(f.search.userFolder));
    EXPECT_EQ(readAll(system), before) << "the system file stays as it was";
    EXPECT_EQ(TerminalSettings::readSdCardPath(written), QStringLiteral("F"));
    EXPECT_EQ(IniFile(written).readString(QStringLiteral("FireDAC"), QStringLiteral("MYSSERVER")),
              QStringLiteral("srv"))
        << "the copy keeps the other keys";
    EXPECT_EQ(f.search.find(), written) << "and is read from then on";

    const QString program = f.in(f.search.programFolder);
    writeAll(program, "[FireDAC]\n");
    QFile::setPermissions(program, QFile::ReadOwner);
    // A read-only file in the program folder would be found before any copy in the user folder, so
    // the write throws instead.
    EXPECT_THROW(TerminalSettings::registerSdCardPath(program, QStringLiteral("G"), f.search),
                 Error)
        << "a copy behind a read-only file beside the program would never be read";
}

} // namespace
