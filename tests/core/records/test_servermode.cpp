/*
 * Runs the terminal's server mode against a scratch MariaDB fixture and skips when that server is
 * not running. Each test seeds docgrp, writes a server ini into a temporary directory and opens
 * the data module through File_Open with a path in the same directory. The tests then check which
 * named queries are opened and closed, and that grouped document lists give one row per document.
 * They also check that each server exchange is wrapped in the busy indicator, that cp932 text
 * arrives unchanged, and that a failed connection or a missing table ends in an Error.
 */
#include "core/common/error.h"
#include "core/common/nullvalues.h"
#include "core/common/textcodec.h"
#include "core/config/terminalconfig.h"
#include "core/records/datamodule.h"
#include "core/terminal/fileopen.h"
#include "support/mariadbserver.h"

#include <QFile>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// Mixes full-width and half-width characters and a circled digit, so the cp932 round trip covers
// several kinds of Japanese text.
const QString kGroupName = u"第１工場 検査①　ｹﾝｻ"_s;

class ServerMode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scratch = ScratchDatabase::onFixture();
        if (!scratch)
            GTEST_SKIP() << "the mariadb fixture is not running";
        // One group row, which the tests below read back or extend.
        scratch->exec(u"INSERT INTO docgrp VALUES (?, ?, ?, ?, ?, ?)"_s,
                      {u"G1"_s, kGroupName, u"DOC1"_s, u"外観検査"_s, u"1.0"_s, u"2026.12.1"_s});
    }

    void writeIni(int port, const QString &password = u"tiro"_s)
    {
        scratch->writeServerIni(dir.path(), port, password);
    }
    // Sits in the same temporary directory that writeIni writes to.
    QString exe() const { return dir.filePath(u"velmora"_s); }

    std::unique_ptr<ScratchDatabase> scratch;
    QTemporaryDir dir;
    TerminalConfig config;
};

TEST_F(ServerMode, ConnectsAndOpensEveryQueryButNop)
{
    writeIni(scratch->port());
    TvelmoraDBFrm db(dir.filePath(u"vm.db"_s));
    // Extra queries whose names show which are left closed: nopCheck and NOPE stay closed while NO
    // is opened.
    db.addQuery(u"nopCheck"_s, TvelmoraDBFrm::MySQLSession, u"SELECT 1"_s);
    db.addQuery(u"NOPE"_s, TvelmoraDBFrm::MySQLSession, u"SELECT 1"_s);
    db.addQuery(u"NO"_s, TvelmoraDBFrm::MySQLSession, u"SELECT 1"_s);
    ASSERT_TRUE(File_Open(db, config, exe()));
    EXPECT_TRUE(db.mysqlConnected());

    const QStringList opened = {u"DOCGRPTB"_s,  u"DOCGRPTB2"_s, u"DOCHDRTB"_s, u"DOCDATTB"_s,
                                u"VMDATATBW"_s, u"VMDATATBR"_s, u"NO"_s};
    for (const QString &name : opened)
        EXPECT_NE(db.query(name)->open, nullptr) << name.toStdString();
    for (const QString &name : {u"nopCheck"_s, u"NOPE"_s, u"CALCTB"_s})
        EXPECT_EQ(db.query(name)->open, nullptr) << name.toStdString();

    // The group list has a row; the parameterised document list has none with P1 unset.
    QSqlQuery &groups = *db.query(u"DOCGRPTB"_s)->open;
    ASSERT_TRUE(groups.next());
    EXPECT_EQ(groups.value(u"GrpDesc"_s).toString(), kGroupName);
    // With P1 unset, the parameterised document list returns no row.
    EXPECT_FALSE(db.query(u"DOCGRPTB2"_s)->open->next());

    // A second File_Open, as the selection screen does, rebuilds the connection.
    ASSERT_TRUE(File_Open(db, config, exe()));
    EXPECT_TRUE(db.mysqlConnected());
    // Closing drops the connection and clears the opened queries.
    ASSERT_TRUE(File_Close(db));
    EXPECT_FALSE(db.mysqlConnected());
    EXPECT_EQ(db.query(u"DOCGRPTB"_s)->open, nullptr);
}

TEST_F(ServerMode, DocumentListHasOneRowPerDocumentUnderFullGrouping)
{
    // The fixture's server insists on full grouping, as a stock MySQL 8 does.
    QSqlQuery mode = scratch->exec(u"SELECT @@GLOBAL.sql_mode"_s);
    ASSERT_TRUE(mode.next());
    ASSERT_TRUE(mode.value(0).toString().contains(u"ONLY_FULL_GROUP_BY"_s));

    const QString insert = u"INSERT INTO docgrp VALUES (?, ?, ?, ?, ?, ?)"_s;
    // A newer DOC1 version, another document in G1 and one in G2; the expected list keeps one row
    // per G1 document, DOC1 at 1.1 with its date, in DocID order.
    scratch->exec(insert, {u"G1"_s, kGroupName, u"DOC1"_s, u"外観検査"_s, u"1.1"_s, u"2027.1.5"_s});
    scratch->exec(insert, {u"G1"_s, kGroupName, u"DOC0"_s, u"寸法"_s, u"2.0"_s, u"2025.4.1"_s});
    scratch->exec(insert, {u"G2"_s, u"他"_s, u"DOC9"_s, u"組立"_s, u"9.0"_s, u"2025.9.9"_s});
    writeIni(scratch->port());
    TvelmoraDBFrm db(dir.filePath(u"vm.db"_s));
    ASSERT_TRUE(File_Open(db, config, exe()));

    QSqlQuery &documents = db.runQuery(u"DOCGRPTB2"_s, {u"G1"_s});
    QStringList rows;
    while (documents.next()) {
        QStringList columns;
        for (const QString &name : {u"DocID"_s, u"DocDesc"_s, u"DocVer"_s, u"DocRelDate"_s})
            columns << documents.value(name).toString();
        rows << columns.join(u'|');
    }
    EXPECT_EQ(rows, (QStringList{u"DOC0|寸法|2.0|2025.4.1"_s, u"DOC1|外観検査|1.1|2027.1.5"_s}));
}

// Watches the busy indicator: how often it was shown, whether it is still shown, and whether the
// server connection was up when a wait ended (so the wait covered the work, not just its start).
struct BusyWatch : BusyIndicator {
    TvelmoraDBFrm *db = nullptr;
    int shown = 0;
    // Rises on begin and falls on end, so 0 means every wait that started has ended.
    int depth = 0;
    bool connectedAtEnd = false;
    void busyBegin() override
    {
        ++shown;
        ++depth;
    }
    void busyEnd() override
    {
        --depth;
        // Read at the end of the wait, so a true value shows the wait lasted until the connection
        // was up.
        connectedAtEnd = db->mysqlConnected();
    }
};

TEST_F(ServerMode, EveryServerExchangeShowsTheBusyIndicator)
{
    writeIni(scratch->port());
    TvelmoraDBFrm db(dir.filePath(u"vm.db"_s));
    BusyWatch busy;
    busy.db = &db;
    db.setBusyIndicator(&busy);
    ASSERT_TRUE(File_Open(db, config, exe()));
    // One show for the whole open, ended with the connection up.
    EXPECT_EQ(busy.shown, 1);
    EXPECT_EQ(busy.depth, 0);
    EXPECT_TRUE(busy.connectedAtEnd);

    const std::pair<QString, QVariantList> queries[] = {
        {u"DOCGRPTB"_s, {}}, {u"DOCGRPTB2"_s, {u"G1"_s}}, {u"DOCHDRTB"_s, {u"DOC1"_s}}};
    for (const auto &[name, parameters] : queries) {
        const int before = busy.shown;
        db.runQuery(name, parameters);
        // Each query is one more show, and it is ended before runQuery returns.
        EXPECT_EQ(busy.shown, before + 1) << name.toStdString();
        EXPECT_EQ(busy.depth, 0) << name.toStdString();
    }

    // A connection that fails ends the wait as well.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int deadPort = probe.serverPort();
    probe.close();
    writeIni(deadPort);
    EXPECT_THROW(File_Open(db, config, exe()), Error);
    // The failed open still ended its wait, with no connection.
    EXPECT_EQ(busy.depth, 0);
    EXPECT_FALSE(busy.connectedAtEnd);
}

TEST_F(ServerMode, JapaneseTextsInCp932TablesArriveIntact)
{
    writeIni(scratch->port());
    TvelmoraDBFrm db(dir.filePath(u"vm.db"_s));
    ASSERT_TRUE(File_Open(db, config, exe()));
    // The server keeps the text as cp932 bytes...
    QSqlQuery hex = scratch->exec(u"SELECT HEX(GrpDesc), CHARSET(GrpDesc) FROM docgrp"_s);
    ASSERT_TRUE(hex.next());
    // The server's bytes equal the cp932 encoding of the group name; the hex is lower-cased
    // because toHex gives lower case.
    EXPECT_EQ(hex.value(0).toString().toLower().toLatin1(), encodeCp932(kGroupName).toHex());
    EXPECT_EQ(hex.value(1).toString(), u"cp932"_s);
    // ...and the terminal's connection reads it back as the same text.
    QSqlQuery q(db.mysql());
    ASSERT_TRUE(q.exec(u"SELECT GrpDesc, DocDesc FROM docgrp"_s));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), kGroupName);
    EXPECT_EQ(q.value(1).toString(), u"外観検査"_s);
}

TEST_F(ServerMode, ServerDownOrWrongPasswordIsAClearError)
{
    QTcpServer probe; // a port on which nothing answers MySQL
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int deadPort = probe.serverPort();
    probe.close();

    struct Case {
        const char *name;
        int port;
        QString password;
    } cases[] = {{"server down", deadPort, u"tiro"_s},
                 {"wrong password", scratch->port(), u"NotThePassword"_s}};
    for (const Case &c : cases) {
        writeIni(c.port, c.password);
        TvelmoraDBFrm db(dir.filePath(u"vm.db"_s));
        try {
            File_Open(db, config, exe());
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"MySQL サーバーに接続できません"_s))
                << c.name << ": " << e.message().toStdString();
            // The message must not reveal the password given in the ini.
            EXPECT_FALSE(e.message().contains(c.password)) << c.name;
        }
        // Neither failure leaves a connection behind.
        EXPECT_FALSE(db.mysqlConnected());
    }
}

TEST_F(ServerMode, MissingTableStopsTheStart)
{
    // Dropping docdat makes the DOCDATTB query fail while File_Open is running.
    scratch->exec(u"DROP TABLE docdat"_s);
    writeIni(scratch->port());
    TvelmoraDBFrm db(dir.filePath(u"vm.db"_s));
    try {
        File_Open(db, config, exe());
        FAIL() << "no error for a missing table";
    } catch (const Error &e) {
        // The error starts with the query name, which tells which table stopped the start.
        EXPECT_TRUE(e.message().startsWith(u"DOCDATTB: "_s)) << e.message().toStdString();
    }
}

} // namespace
