/*
 * Tests File_Open on a temporary program folder. With no configuration file beside the program
 * path it throws an Error. With a file named databaseinfo.INI it reads the server settings into
 * the TerminalConfig and records the path it found. With MYSUSE=OFF the database stays without a
 * server connection.
 */
#include "core/common/error.h"
#include "core/config/terminalconfig.h"
#include "core/records/datamodule.h"
#include "core/terminal/fileopen.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// A program folder with the program's path in it and the configuration File_Open reads into.
struct FileOpen : ::testing::Test {
    QString exe() const { return dir.filePath(u"velmora"_s); }

    QTemporaryDir dir;
    TerminalConfig config;
};

TEST_F(FileOpen, NeedsTheConfigurationFile)
{
    TvelmoraDBFrm db(dir.filePath(u"data/vm.db"_s));
    try {
        File_Open(db, config, exe());
        FAIL() << "no error without a configuration file";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"データベース情報ファイルがありません"_s);
    }
}

TEST_F(FileOpen, MatchesTheNameWithoutCaseAndStaysLocalInCardMode)
{
    QFile ini(dir.filePath(u"databaseinfo.INI"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // MYSUSE=OFF is what keeps the test local. The server name cannot be reached, and it is only
    // expected to be copied into the configuration, not contacted.
    ini.write("[FireDAC]\nMYSUSE=OFF\nMYSSERVER=nowhere.invalid\nMYSDATABASE=vm\n");
    ini.close();
    TvelmoraDBFrm db(dir.filePath(u"a/b/vm.db"_s));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"a/b/vm.db"_s))); // folders made, file opened
    EXPECT_TRUE(File_Open(db, config, exe()));
    EXPECT_EQ(config.MYSSERVER, u"nowhere.invalid"_s);
    EXPECT_EQ(config.MYSDATABASE, u"vm"_s);
    EXPECT_FALSE(db.mysqlConnected());
    EXPECT_EQ(config.iniPath, dir.filePath(u"databaseinfo.INI"_s));
    EXPECT_TRUE(File_Close(db));
}

} // namespace
