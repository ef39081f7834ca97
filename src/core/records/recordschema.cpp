#include "core/records/recordschema.h"

#include "core/records/recordcolumns.h"
#include "core/records/sqlitedatabase.h"

#include <iterator>

namespace velmora::RecordSchema {
namespace {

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
// step here (a column added to a table's description with that version, a table) and existing
// rows stay as they are.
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

constexpr int RecordTableVersion = 1;
constexpr int AuditTableVersion = 2;

void createRecordTable(SqliteDatabase &db)
{
    if (!tableExists(db, recordTable().name))
        db.exec(recordTable().createSql(RecordTableVersion));
}

void createAuditTable(SqliteDatabase &db)
{
    db.exec(auditTable().createSql(AuditTableVersion));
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

// Who approved a value outside its approval limits: the columns the description gives this
// step, at the end of the history table (NULL on the rows written before).
constexpr int ApproverVersion = 4;
void addApproverColumns(SqliteDatabase &db)
{
    const RecordTable &table = auditTable();
    for (const RecordColumn &c : table.columns) {
        if (c.since == ApproverVersion)
            db.exec(QStringLiteral("alter table %1 add column %2 %3;")
                        .arg(table.name, c.name, c.declaration));
    }
}

const Step kSteps[] = {
    {RecordTableVersion, &createRecordTable},
    {AuditTableVersion, &createAuditTable},
    {3, &createUploadTables},
    {ApproverVersion, &addApproverColumns},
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
