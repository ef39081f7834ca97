#include "core/records/recordschema.h"

#include "core/records/sqlitedatabase.h"

#include <iterator>

namespace velmora::RecordSchema {
namespace {

const QString CreateRecordTableSql = QStringLiteral(
    "create table vmData (DocID text not null, DocVer text not null, KeyDat text, ScrnID text "
    "not null, Address text not null, "
    "Cnt number, RowNum number, ColNum number, RowCtrl number, CellType text, Dsc text, Dat "
    "text, DataDef text, DataFmt text, "
    "ParamId number, Param text, DateSent text, TimeSent text, StsSend1 text, StsSend2 text, "
    "DevID text, PsnEnt text, DateEnt text, TimeEnt text, RsnCode text,"
    " primary key (DocID, DocVer, KeyDat, ScrnID, Address, Cnt));");

// AuditID is unique beyond this file (a new vm.db starts Seq at 1 again), so the server keys
// the rows it receives on it. OldDat and OldDataFmt are NULL when the write created the row.
const QString CreateAuditTableSql =
    QStringLiteral("create table vmAudit (Seq integer primary key, AuditID text not null unique, "
                   "DateAud text not null, TimeAud text not null, TerminalID text not null, "
                   "DocID text not null, DocVer text not null, KeyDat text, ScrnID text not null, "
                   "Address text not null, Cnt number, OldDat text, OldDataFmt text, NewDat text, "
                   "NewDataFmt text, ParamId number, Param text, PsnEnt text, "
                   "DateSent text not null default '', TimeSent text not null default '', "
                   "StsSend1 text not null default '0');");

// The uploader looks for unsent rows often; the history only ever grows.
const QString CreateAuditUnsentIndexSql =
    QStringLiteral("create index vmAuditUnsent on vmAudit (Seq) where StsSend1='0';");

// The upload's own state in the file. The index finds unsent records without reading the
// others, however many the file holds. Refused rows are named by their table and row ID (the
// files are never vacuumed, so row IDs stay) with the server's reason; they stay unsent.
const QString CreateUnsentIndexSql =
    QStringLiteral("create index vmDataUnsent on vmData (StsSend1) where StsSend1='0';");
const QString CreateUploadTablesSql = QStringLiteral(
    "create table vmUploadState (Name text primary key, Value text not null);"
    "create table vmUploadRefused (TableName text not null, RowID integer not null, "
    "Reason text not null, DateRefused text not null, primary key (TableName, RowID));"
    "create table vmPictureSent (Sha256 text primary key, DateSent text not null);");

// Each step brings a file from the version before it to its own; a later version adds its
// step here (an added column, a table) and existing rows stay as they are.
struct Step {
    int version;
    void (*apply)(SqliteDatabase &db);
};

bool tableExists(SqliteDatabase &db, const QString &name)
{
    SqliteStatement select =
        db.prepare(QStringLiteral("select 1 from sqlite_master where type='table' and name=?1"));
    select.bind(1, name);
    return select.step();
}

void createRecordTable(SqliteDatabase &db)
{
    if (!tableExists(db, QStringLiteral("vmData")))
        db.exec(CreateRecordTableSql);
}

void createAuditTable(SqliteDatabase &db)
{
    db.exec(CreateAuditTableSql);
    db.exec(CreateAuditUnsentIndexSql);
}

bool hasColumn(SqliteDatabase &db, const QString &table, const QString &column)
{
    SqliteStatement select =
        db.prepare(QStringLiteral("select 1 from pragma_table_info(?1) where name=?2"));
    select.bind(1, table);
    select.bind(2, column);
    return select.step();
}

void createUploadTables(SqliteDatabase &db)
{
    // A vmData of another program without the sending columns has nothing to upload.
    if (hasColumn(db, QStringLiteral("vmData"), QStringLiteral("StsSend1")))
        db.exec(CreateUnsentIndexSql);
    db.exec(CreateUploadTablesSql);
}

const Step kSteps[] = {
    {1, &createRecordTable},
    {2, &createAuditTable},
    {3, &createUploadTables},
};

} // namespace

int currentVersion()
{
    return kSteps[std::size(kSteps) - 1].version;
}

int version(SqliteDatabase &db)
{
    SqliteStatement select = db.prepare(QStringLiteral("PRAGMA user_version"));
    return select.step() ? static_cast<int>(select.integer(0)) : 0;
}

void upgrade(SqliteDatabase &db)
{
    const int found = version(db);
    for (const Step &step : kSteps) {
        if (step.version <= found)
            continue;
        try {
            db.exec(QStringLiteral("begin immediate"));
            step.apply(db);
            db.exec(QStringLiteral("PRAGMA user_version = %1").arg(step.version));
            db.exec(QStringLiteral("commit"));
        } catch (const Error &) {
            db.rollbackIfOpen();
            throw;
        }
    }
}

} // namespace velmora::RecordSchema
