// velmora-history only reads the database it is pointed at.
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

// exitCode stays -1 only if nothing sets it.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The binary's path comes from the build definition. A run past 30 seconds adds a failure but
// still returns whatever code and output the process left.
ToolRun runHistory(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_HISTORY_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(30000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty hash, so two missing files would compare equal.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A terminal database in the rollback-journal mode (as an older terminal or a copy leaves it),
// with one history row; `more` adds to it (the approver's columns and an approval).
void makeDatabase(const QString &path, const char *more = "")
{
    sqlite3 *db = nullptr;
    // ASSERT inside a void helper returns from this helper only; the calling test carries on.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Rollback-journal mode makes any switch to WAL visible, both in the file's bytes and as a
    // -wal file beside it. The extra SQL runs after the first row is inserted, so any added
    // columns come after StsSend1 in the table.
    const std::string sql =
        std::string("pragma journal_mode=delete;"
                    "create table vmAudit (Seq integer primary key, DateAud text, TimeAud text, "
                    "TerminalID text, DocID text, DocVer text, KeyDat text, ScrnID text, "
                    "Address text, Cnt number, OldDat text, NewDat text, NewDataFmt text, "
                    "ParamId number, Param text, PsnEnt text, StsSend1 text);"
                    "insert into vmAudit values (1, '2026/12/13', '09:30:00', 'T-07', 'DOC1', "
                    "'1.0', 'L1', 'S1', '@A', 0, null, '1.5', '1.50', 0, '', '山田', '0');") +
        more;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(HistoryTool, ReadsTheHistoryAndLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"vm.db"_s);
    makeDatabase(path);
    const QByteArray before = fileHash(path);

    const ToolRun run = runHistory({u"--csv"_s, path, u"DOC1"_s, u"1.0"_s, u"L1"_s, u"S1"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The CSV leaves out Seq and the four key columns passed as arguments, and a null OldDat
    // prints as (なし).
    EXPECT_TRUE(run.out.contains(u"2026/12/13,09:30:00,T-07,@A,0,(なし),1.5,1.50,0,,山田,0"_s))
        << run.out.toStdString();

    // An equal SHA-256 shows that no byte of the file changed.
    EXPECT_EQ(fileHash(path), before); // still in its journal mode, not switched to WAL
    EXPECT_FALSE(QFile::exists(path + u"-wal"_s));
}

TEST(HistoryTool, AnApprovalShowsItsApprover)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"vm.db"_s);
    makeDatabase(path, "alter table vmAudit add column ApproverCode text;"
                       "alter table vmAudit add column ApproverName text;"
                       "insert into vmAudit values (2, '2026/12/13', '09:31:00', 'T-07', 'DOC1', "
                       "'1.0', 'L1', 'S1', '@A', 0, '1.5', '9.9', '9.90', 4, '再測定', '山田', "
                       "'0', 'E002', '佐藤花子');");
    const ToolRun run = runHistory({u"--csv"_s, path, u"DOC1"_s, u"1.0"_s, u"L1"_s, u"S1"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The approver columns print before StsSend1 even though the table has them after it. The
    // header and rows end in CRLF.
    EXPECT_TRUE(run.out.contains(u"NewDataFmt,ParamId,Param,PsnEnt,ApproverCode,ApproverName,"
                                 "StsSend1\r\n"_s))
        << run.out.toStdString();
    // The first row has no approver, so both approver fields print as (なし).
    EXPECT_TRUE(run.out.contains(u",1.5,1.50,0,,山田,(なし),(なし),0\r\n"_s))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(u",9.9,9.90,4,再測定,山田,E002,佐藤花子,0\r\n"_s))
        << run.out.toStdString();
}

TEST(HistoryTool, AMissingFileIsAnErrorAndIsNotCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"vn.db"_s);
    // This run has no --csv. The missing path must give exit code 1 and be named on stderr, and no
    // file may be created there.
    const ToolRun run = runHistory({path, u"DOC1"_s, u"1.0"_s, u"L1"_s, u"S1"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(path)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
