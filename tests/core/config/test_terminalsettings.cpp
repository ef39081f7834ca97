// Storing the package drive letter in the configuration file.

#include "core/common/error.h"
#include "core/common/inifile.h"
#include "core/config/terminalsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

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

struct IniFolder {
    QTemporaryDir dir;
    QString ini = dir.filePath(QStringLiteral("DatabaseInfo.Ini"));
};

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
    TerminalSettings::registerSdCardPath(folder.ini, QStringLiteral("E"));
    EXPECT_EQ(readAll(folder.ini),
              QByteArray("; terminal 7\n[FireDAC]\nMYSSERVER=10.0.0.5\nMYSUSE=OFF\nSDCARDPATH=E\n"
                         "\n[Drives]\nE=/media/card\n"));

    IniFolder empty;
    TerminalSettings::registerSdCardPath(empty.ini, QString());
    const IniFile written(empty.ini);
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
    ASSERT_TRUE(QDir().mkpath(blocked.ini));
    try {
        TerminalSettings::registerSdCardPath(blocked.ini, QStringLiteral("F"));
        FAIL() << "writing over a folder must fail";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(blocked.ini));
    }
    EXPECT_TRUE(QFileInfo(blocked.ini).isDir());
}

} // namespace
