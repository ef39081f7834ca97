// The history of every write in vmAudit, committed together with the value.

#include "recordstorefixture.h"

#include "core/records/recordschema.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::RecordStoreTest;

namespace {

class AuditTrailTest : public RecordStoreTest
{
protected:
    // The history rows in the order they were written, as "column=value" texts; NULL as "null".
    QStringList history(const QString &columns)
    {
        SqliteStatement select =
            db.prepare(u"select "_s + columns + u" from vmAudit order by Seq;"_s);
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
    commit(0, 1, u"9.9"_s, ENTRY_OUT_OF_RANGE_APPROVED, u"再測定済み"_s);
    commit(0, 2, u"x"_s);

    const QString columns = u"TerminalID,DocID,DocVer,KeyDat,ScrnID,Address,Cnt,OldDat,"
                            "OldDataFmt,NewDat,NewDataFmt,ParamId,Param,PsnEnt,StsSend1"_s;
    const QString place = u"TerminalID=T-07 DocID=DOC1 DocVer=1.0 KeyDat=L1 ScrnID=S1 "_s;
    EXPECT_EQ(history(columns),
              QStringList({place + u"Address=@A Cnt=0 OldDat=null OldDataFmt=null NewDat=1.5 "
                                   "NewDataFmt=[1.5] ParamId=0 Param= PsnEnt=山田 StsSend1=0"_s,
                           place + u"Address=@A Cnt=0 OldDat=1.5 OldDataFmt=[1.5] NewDat=2.5 "
                                   "NewDataFmt=[2.5] ParamId=0 Param= PsnEnt=山田 StsSend1=0"_s,
                           place + u"Address=@A Cnt=0 OldDat=2.5 OldDataFmt=[2.5] NewDat=9.9 "
                                   "NewDataFmt=[9.9] ParamId=4 Param=再測定済み PsnEnt=山田 "
                                   "StsSend1=0"_s,
                           place + u"Address=@B Cnt=0 OldDat=null OldDataFmt=null NewDat=x "
                                   "NewDataFmt=[x] ParamId=0 Param= PsnEnt= StsSend1=0"_s}));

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
    const QString path = dir.filePath(u"v1.db"_s);
    {
        SqliteDatabase v1(path);
        v1.exec(u"create table vmData (DocID text not null, DocVer text not null, KeyDat text, "
                "ScrnID text not null, Address text not null, Cnt number, RowNum number, "
                "ColNum number, RowCtrl number, CellType text, Dsc text, Dat text, DataDef text, "
                "DataFmt text, ParamId number, Param text, DateSent text, TimeSent text, "
                "StsSend1 text, StsSend2 text, DevID text, PsnEnt text, DateEnt text, TimeEnt "
                "text, RsnCode text, primary key (DocID, DocVer, KeyDat, ScrnID, Address, Cnt));"
                "insert into vmData (DocID,DocVer,KeyDat,ScrnID,Address,Cnt,Dat,DataFmt) "
                "values ('DOC1','1.0','L1','S1','@A',0,'kept','kept');"
                "PRAGMA user_version = 1;"_s);
    }
    SqliteDatabase v1(path);
    RecordStore upgraded(v1, model);
    upgraded.createTable();
    EXPECT_EQ(RecordSchema::version(v1), RecordSchema::currentVersion());
    model.grid().cell(0, 1).Data = u"new"_s;
    upgraded.write(0, 1, 0, QString());
    SqliteStatement row = v1.prepare(u"select OldDat, NewDat from vmAudit;"_s);
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), u"kept"_s);
    EXPECT_EQ(row.text(1), u"new"_s);
}

} // namespace
