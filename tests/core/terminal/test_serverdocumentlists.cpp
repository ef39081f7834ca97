/*
 * Checks that a DocumentCatalogue built on ServerDocumentLists reads groups, documents and screens
 * from the docgrp and dochdr tables of a MariaDB scratch database. File_Open reaches that database
 * through a configuration file with MYSUSE=ON. The test is skipped when the MariaDB fixture
 * reports no port.
 */
#include "core/config/terminalconfig.h"
#include "core/records/datamodule.h"
#include "core/terminal/fileopen.h"
#include "core/terminal/serverdocumentlists.h"
#include "support/mariadbserver.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

TEST(ServerDocumentLists, ListsComeFromTheServerTables)
{
    const MariaDbServer server = MariaDbServer::fromFixture();
    if (server.port == 0)
        GTEST_SKIP() << "the mariadb fixture is not running";
    ScratchDatabase scratch(server.port);
    const QString insertGroup = u"INSERT INTO docgrp VALUES (?, ?, ?, ?, ?, ?)"_s;
    // Each docgrp row repeats its group's id and description beside one document, so G1 appears on
    // two rows. The catalogue is expected to fold them into one group.
    scratch.exec(insertGroup,
                 {u"G1"_s, u"第一工場"_s, u"DOC1"_s, u"外観検査"_s, u"1.0"_s, u"2026.1.5"_s});
    scratch.exec(insertGroup,
                 {u"G1"_s, u"第一工場"_s, u"DOC2"_s, u"寸法検査"_s, u"2.0"_s, u"2026.2.5"_s});
    scratch.exec(insertGroup,
                 {u"G2"_s, u"第二工場"_s, u"DOC3"_s, u"組立"_s, u"1.1"_s, u"2026.3.5"_s});
    // The screens go in as S2 before S1, so the check on screens[0] can pass only if the catalogue
    // orders them itself.
    scratch.exec(u"INSERT INTO dochdr VALUES (?, ?, ?), (?, ?, ?)"_s,
                 {u"DOC1"_s, u"S2"_s, u"測定"_s, u"DOC1"_s, u"S1"_s, u"記録"_s});

    QTemporaryDir dir;
    QFile ini(dir.filePath(u"DatabaseInfo.Ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(u"[FireDAC]\nMYSUSE=ON\nMYSSERVER=127.0.0.1\nMYSPORT=%1\nMYSDATABASE=%2\n"_s
                  .arg(server.port)
                  .arg(scratch.name())
                  .toUtf8());
    ini.close();
    TvelmoraDBFrm db(dir.filePath(u"vm.db"_s));
    TerminalConfig config;
    ASSERT_TRUE(File_Open(db, config, dir.filePath(u"velmora"_s)));

    ServerDocumentLists lists(db);
    const DocumentCatalogue catalogue(dir.path(), lists);
    const auto groups = catalogue.groups();
    ASSERT_EQ(groups.size(), 2u);
    QStringList names;
    for (const auto &g : groups)
        names << g.id + u':' + g.description;
    // The order of the groups is not part of the check, so the names are sorted before comparing.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"G1:第一工場"_s, u"G2:第二工場"_s}));

    const auto documents = catalogue.documents(u"G1"_s);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].name + documents[1].name, u"外観検査寸法検査"_s);
    // A group with no rows gives an empty list rather than an error.
    EXPECT_EQ(catalogue.documents(u"G9"_s).size(), 0u);

    const auto screens = catalogue.screens(u"G1"_s, u"DOC1"_s);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].id, u"S1"_s); // ascending screen identifier
    EXPECT_EQ(screens[0].name, u"記録"_s);
}

} // namespace
