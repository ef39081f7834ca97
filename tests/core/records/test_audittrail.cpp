// The history of every write in vmAudit, committed together with the value.

#include "recordstorefixture.h"

#include "core/records/recordcolumns.h"
#include "core/records/recordschema.h"
#include "support/qstringprinter.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::RecordStoreTest;

namespace {

// vmData as every version has made it.
const QString RecordTableSql =
    u"create table vmData (DocID text not null, DocVer text not null, KeyDat text, "
    "ScrnID text not null, Address text not null, Cnt number, RowNum number, "
    "ColNum number, RowCtrl number, CellType text, Dsc text, Dat text, DataDef text, "
    "DataFmt text, ParamId number, Param text, DateSent text, TimeSent text, "
    "StsSend1 text, StsSend2 text, DevID text, PsnEnt text, DateEnt text, TimeEnt "
    "text, RsnCode text, primary key (DocID, DocVer, KeyDat, ScrnID, Address, Cnt));"_s;

class AuditTrailTest : public RecordStoreTest
{
protected:
    // The history rows in the order they were written, as "column=value" texts; NULL as "null".
    QStringList history(const QString &columns) { return history(db, columns); }
    static QStringList history(SqliteDatabase &file, const QString &columns)
    {
        SqliteStatement select =
            file.prepare(u"select "_s + columns + u" from vmAudit order by Seq;"_s);
        QStringList rows;
        while (select.step()) {
            QStringList fields;
            for (int c = 0; c < select.columnCount(); ++c) {
                fields << select.columnName(c) + u'=' +
                              (select.isNull(c) ? u"null"_s : select.text(c));
            }
            rows << fields.join(u' ');
        }
        return rows;
    }

    // A file written by an earlier version (made by `sql`), opened and brought up to date by a
    // record store as an entry screen does.
    std::unique_ptr<SqliteDatabase> upgradedFile(const QString &name, const QString &sql)
    {
        const QString path = dir.filePath(name);
        {
            SqliteDatabase earlier(path);
            earlier.exec(sql);
        }
        auto file = std::make_unique<SqliteDatabase>(path);
        RecordStore(*file, model).createTable();
        EXPECT_EQ(RecordSchema::version(*file), RecordSchema::currentVersion());
        return file;
    }

    int auditCount()
    {
        SqliteStatement count = db.prepare(u"select count(*) from vmAudit;"_s);
        count.step();
        return static_cast<int>(count.integer(0));
    }
};

TEST_F(AuditTrailTest, EveryWriteLeavesOneRowWithTheValueBeforeAndAfter)
{
    store.setTerminalId(u"T-07"_s);
    model.grid().cell(0, 1).Person = u"山田"_s;
    commit(0, 1, u"1.5"_s);
    commit(0, 1, u"2.5"_s);
    commit(0, 1, u"9.9"_s, ENTRY_OUT_OF_RANGE_APPROVED, u"再測定済み"_s,
           Approver{u"E002"_s, u"佐藤花子"_s});
    commit(0, 2, u"x"_s);

    const QString columns = u"TerminalID,DocID,DocVer,KeyDat,ScrnID,Address,Cnt,OldDat,"
                            "OldDataFmt,NewDat,NewDataFmt,ParamId,Param,PsnEnt,StsSend1,"
                            "ApproverCode,ApproverName"_s;
    const QString place = u"TerminalID=T-07 DocID=DOC1 DocVer=1.0 KeyDat=L1 ScrnID=S1 "_s;
    EXPECT_EQ(history(columns),
              QStringList({place + u"Address=@A Cnt=0 OldDat=null OldDataFmt=null NewDat=1.5 "
                                   "NewDataFmt=[1.5] ParamId=0 Param= PsnEnt=山田 StsSend1=0 "
                                   "ApproverCode=null ApproverName=null"_s,
                           place + u"Address=@A Cnt=0 OldDat=1.5 OldDataFmt=[1.5] NewDat=2.5 "
                                   "NewDataFmt=[2.5] ParamId=0 Param= PsnEnt=山田 StsSend1=0 "
                                   "ApproverCode=null ApproverName=null"_s,
                           place + u"Address=@A Cnt=0 OldDat=2.5 OldDataFmt=[2.5] NewDat=9.9 "
                                   "NewDataFmt=[9.9] ParamId=4 Param=再測定済み PsnEnt=山田 "
                                   "StsSend1=0 ApproverCode=E002 ApproverName=佐藤花子"_s,
                           place + u"Address=@B Cnt=0 OldDat=null OldDataFmt=null NewDat=x "
                                   "NewDataFmt=[x] ParamId=0 Param= PsnEnt= StsSend1=0 "
                                   "ApproverCode=null ApproverName=null"_s}));

    // Date and time to the millisecond, and an ID unique beyond this file.
    SqliteStatement stamps = db.prepare(u"select DateAud, TimeAud, AuditID from vmAudit;"_s);
    QSet<QString> ids;
    while (stamps.step()) {
        EXPECT_TRUE(
            QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\d$"_s).match(stamps.text(0)).hasMatch());
        EXPECT_TRUE(QRegularExpression(u"^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"_s)
                        .match(stamps.text(1))
                        .hasMatch());
        ids.insert(stamps.text(2));
    }
    EXPECT_EQ(ids.size(), 4);
}

// Leaving a cell writes it again; the history keeps only writes that say something: a new row,
// or a change of the value, its shown text, its parameter code or its parameter text. The write
// itself still happens (the row reads as not yet sent again).
TEST_F(AuditTrailTest, OnlyWritesThatChangeTheRowLeaveHistory)
{
    const struct {
        const char *name;
        QString data;
        QString formatted;
        int paramId;
        QString param;
        bool history;
    } cases[] = {
        {"the same again", u"5998"_s, u"[5998]"_s, 0, QString(), false},
        {"another shown text", u"5998"_s, u"5,998"_s, 0, QString(), true},
        {"another parameter code", u"5998"_s, u"5,998"_s, ENTRY_OUT_OF_RANGE_ACCEPTED, QString(),
         true},
        {"another parameter text", u"5998"_s, u"5,998"_s, ENTRY_OUT_OF_RANGE_ACCEPTED, u"r"_s,
         true},
        {"another value", u"5999"_s, u"5,998"_s, ENTRY_OUT_OF_RANGE_ACCEPTED, u"r"_s, true},
    };
    commit(0, 1, u"5998"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(u"update vmData set StsSend1='1';"_s);
        const int before = auditCount();
        TCellAttr &cell = model.grid().cell(0, 1);
        cell.Data = c.data;
        cell.DataFormatted = c.formatted;
        store.write(0, 1, c.paramId, c.param);
        EXPECT_EQ(auditCount(), before + (c.history ? 1 : 0));
        EXPECT_EQ(stored(u"L1"_s, u"@A"_s).value(u"StsSend1"_s), u"text:0"_s);
    }

    // An empty cell passed through: its first write makes the row and is kept, the next are not.
    commit(0, 2, QString());
    commit(0, 2, QString());
    commit(0, 2, QString());
    EXPECT_EQ(history(u"Address,OldDat,NewDat"_s).filter(u"@B"_s),
              QStringList{u"Address=@B OldDat=null NewDat="_s});
}

TEST_F(AuditTrailTest, AWriteWithoutAKeyLeavesNoHistory)
{
    model.grid().cell(0, 0).Data.clear();
    commit(0, 1, u"1"_s);
    EXPECT_EQ(auditCount(), 0);
}

// A write whose history row or value row the database refuses stores neither, reports the
// fault, and the next write works again.
TEST_F(AuditTrailTest, AFailedWriteLeavesNeitherTheValueNorItsHistory)
{
    const struct {
        const char *name;
        QString trigger;
    } cases[] = {
        {"history refused", u"create trigger refuse before insert on vmAudit "
                            "begin select raise(abort, 'refused'); end;"_s},
        {"value refused", u"create trigger refuse before update on vmData "
                          "begin select raise(abort, 'refused'); end;"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(u"delete from vmData; delete from vmAudit;"_s);
        commit(0, 1, u"old"_s);
        const QString before = dump();
        const int historyBefore = auditCount();
        db.exec(c.trigger);
        EXPECT_THROW(commit(0, 1, u"new"_s), Error);
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(auditCount(), historyBefore);

        db.exec(u"drop trigger refuse;"_s);
        commit(0, 1, u"new"_s);
        EXPECT_EQ(stored(u"L1"_s, u"@A"_s).value(u"Dat"_s), u"text:new"_s);
        EXPECT_EQ(auditCount(), historyBefore + 1);
    }
}

TEST_F(AuditTrailTest, AFileOfTheFirstVersionGainsTheHistoryAndKeepsItsRows)
{
    const auto v1 = upgradedFile(
        u"v1.db"_s, RecordTableSql +
                        u"insert into vmData (DocID,DocVer,KeyDat,ScrnID,Address,Cnt,Dat,DataFmt) "
                        "values ('DOC1','1.0','L1','S1','@A',0,'kept','kept');"
                        "PRAGMA user_version = 1;"_s);
    model.grid().cell(0, 1).Data = u"new"_s;
    RecordStore(*v1, model).write(0, 1, 0, QString());
    EXPECT_EQ(history(*v1, u"OldDat,NewDat"_s), QStringList{u"OldDat=kept NewDat=new"_s});
}

// A file of the version before the approver was kept: its history rows stay as they were, with
// no approver, and unsent; the next approval names its approver.
TEST_F(AuditTrailTest, AFileWithoutTheApproverGainsItAndKeepsItsHistory)
{
    const auto v3 = upgradedFile(
        u"v3.db"_s,
        RecordTableSql +
            u"create table vmAudit (Seq integer primary key, AuditID text not null unique, "
            "DateAud text not null, TimeAud text not null, TerminalID text not null, "
            "DocID text not null, DocVer text not null, KeyDat text, ScrnID text not null, "
            "Address text not null, Cnt number, OldDat text, OldDataFmt text, NewDat text, "
            "NewDataFmt text, ParamId number, Param text, PsnEnt text, "
            "DateSent text not null default '', TimeSent text not null default '', "
            "StsSend1 text not null default '0');"
            "insert into vmAudit (AuditID,DateAud,TimeAud,TerminalID,DocID,DocVer,KeyDat,"
            "ScrnID,Address,Cnt,NewDat,ParamId,Param) values ('a1','2026-01-05',"
            "'08:00:00.000','T-01','DOC1','1.0','L1','S1','@A',0,'31',4,'古い承認');"
            "PRAGMA user_version = 3;"_s);
    model.grid().cell(0, 1).Data = u"32"_s;
    RecordStore(*v3, model)
        .write(0, 1, ENTRY_OUT_OF_RANGE_APPROVED, u"再測定"_s, Approver{u"E001"_s, u"山田太郎"_s});
    EXPECT_EQ(history(*v3, u"NewDat,Param,ApproverCode,ApproverName,StsSend1"_s),
              (QStringList{u"NewDat=31 Param=古い承認 ApproverCode=null ApproverName=null "
                           "StsSend1=0"_s,
                           u"NewDat=32 Param=再測定 ApproverCode=E001 ApproverName=山田太郎 "
                           "StsSend1=0"_s}));
}

// A column added to the description by a later step: the step that creates the table leaves it
// out, so a file created before and upgraded by adding it ends like a file created after, and
// the store's write fills it by its name.
TEST(RecordColumns, AColumnOfALaterStepEndsAlikeOnOldAndNewFiles)
{
    RecordTable audit = auditTable();
    audit.columns.push_back({u"Checker"_s, u"text"_s, u":"_s, true, true, false, 5});
    EXPECT_EQ(audit.createSql(4), auditTable().createSql(4));
    EXPECT_TRUE(audit.insertSql().contains(u":Checker"_s)) << audit.insertSql().toStdString();

    QTemporaryDir dir;
    const auto columnsOf = [&dir](const QString &name, const QStringList &statements) {
        SqliteDatabase db(dir.filePath(name));
        for (const QString &statement : statements)
            db.exec(statement);
        SqliteStatement info = db.prepare(u"select name, type from pragma_table_info('vmAudit')"_s);
        QStringList columns;
        while (info.step())
            columns << info.text(0) + u' ' + info.text(1);
        return columns;
    };
    const QStringList upgraded = columnsOf(
        u"old.db"_s, {audit.createSql(4), u"alter table vmAudit add column Checker text"_s});
    EXPECT_EQ(upgraded, columnsOf(u"new.db"_s, {audit.createSql(5)}));
    EXPECT_EQ(upgraded.last().toLower(), u"checker text"_s);
}

} // namespace
