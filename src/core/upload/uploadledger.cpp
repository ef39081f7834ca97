#include "core/upload/uploadledger.h"

#include "core/records/recordcolumns.h"

namespace velmora {
namespace {

const QString LastSuccessName = QStringLiteral("LastSuccess");

QString dateOf(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd"));
}

QString timeOf(const QDateTime &when)
{
    return when.toString(QStringLiteral("HH:mm:ss"));
}

// The update that marks one row of `table` sent: by its ID, only while it is unsent and, for the
// columns a later write changes, still holds the values sent (compared as stored: "is" also
// matches NULL with NULL). History rows never change once written, so only their ID is compared.
QString markSql(const RecordTable &table)
{
    QString sql = QStringLiteral("update %1 set StsSend1='1',DateSent=?1,TimeSent=?2 where %2=?3 "
                                 "and StsSend1='0'")
                      .arg(table.name, table.rowId);
    int parameter = 4;
    for (const RecordColumn &c : table.columns) {
        if (c.sent && !c.keptOnRewrite)
            sql += QStringLiteral(" and %1 is ?%2").arg(c.name).arg(parameter++);
    }
    return sql + u';';
}

// Marks rows of one table sent, one update a row, the statement made once.
class RowMarker
{
public:
    RowMarker(SqliteDatabase &db, const RecordTable &table, const QDateTime &when)
        : m_db(db), m_update(db.prepare(markSql(table))), m_date(dateOf(when)), m_time(timeOf(when))
    {}

    // 1 when the row was marked, 0 when it was written again since it was read (or is gone).
    int mark(const UploadRow &row)
    {
        const SqliteStatement::Use use(m_update);
        m_update.bind(1, m_date);
        m_update.bind(2, m_time);
        m_update.bind(3, row.id);
        for (std::size_t g = 0; g < row.guard.size(); ++g)
            m_update.bind(static_cast<int>(g + 4), row.guard[g]);
        m_update.run();
        return m_db.changes();
    }

private:
    SqliteDatabase &m_db;
    SqliteStatement m_update;
    const QString m_date;
    const QString m_time;
};

void insertRefused(SqliteDatabase &db, const QString &table,
                   const std::vector<std::pair<const UploadRow *, QString>> &rows,
                   const QDateTime &when)
{
    SqliteStatement insert = db.prepare(QStringLiteral(
        "insert or replace into vmUploadRefused (TableName,RowID,Reason,DateRefused) "
        "values (?1,?2,?3,?4);"));
    for (const auto &[row, reason] : rows) {
        insert.bind(1, table);
        insert.bind(2, row->id);
        insert.bind(3, reason);
        insert.bind(4, when.toString(Qt::ISODate));
        insert.run();
        insert.reset();
    }
}

} // namespace

template <typename F> void UploadLedger::write(F &&change)
{
    const WriteGate::Step step(m_gate);
    m_db.exec(QStringLiteral("begin immediate"));
    try {
        change();
        m_db.exec(QStringLiteral("commit"));
    } catch (const Error &) {
        m_db.rollbackIfOpen();
        throw;
    }
}

// Marks in steps of one transaction each: a step goes on while no commit of the worker's waits
// and ends after the row in hand when one does, so that the commit waits for one row's update
// and a commit without a flush, never for the whole batch. Each row is marked on its own terms
// (its ID and the values sent), so a batch marked in several steps is marked exactly as in one.
int UploadLedger::markSent(const UploadBatch &batch, const QDateTime &when)
{
    RowMarker records(m_db, recordTable(), when);
    RowMarker audit(m_db, auditTable(), when);
    const std::size_t total = batch.records.size() + batch.audit.size();
    const auto markRow = [&](std::size_t i) {
        return i < batch.records.size() ? records.mark(batch.records[i])
                                        : audit.mark(batch.audit[i - batch.records.size()]);
    };
    int marked = 0;
    std::size_t next = 0;
    while (next < total) {
        write([&] {
            do
                marked += markRow(next++);
            while (next < total && !m_gate.commitWaiting());
        });
    }
    return marked;
}

void UploadLedger::setAside(const std::vector<std::pair<const UploadRow *, QString>> &records,
                            const std::vector<std::pair<const UploadRow *, QString>> &audit,
                            const QDateTime &when)
{
    if (records.empty() && audit.empty())
        return;
    write([&] {
        insertRefused(m_db, QStringLiteral("vmData"), records, when);
        insertRefused(m_db, QStringLiteral("vmAudit"), audit, when);
    });
}

void UploadLedger::retryRefused()
{
    write([&] { m_db.exec(QStringLiteral("delete from vmUploadRefused;")); });
}

RefusedRows UploadLedger::refused()
{
    RefusedRows refused;
    SqliteStatement count = m_db.prepare(QStringLiteral("select count(*) from vmUploadRefused;"));
    if (count.step())
        refused.count = static_cast<int>(count.integer(0));
    SqliteStatement latest = m_db.prepare(QStringLiteral(
        "select Reason from vmUploadRefused order by DateRefused desc, rowid desc limit 1;"));
    if (latest.step())
        refused.reason = latest.text(0);
    return refused;
}

QDateTime UploadLedger::lastSuccess()
{
    SqliteStatement select =
        m_db.prepare(QStringLiteral("select Value from vmUploadState where Name=?1;"));
    select.bind(1, LastSuccessName);
    return select.step() ? QDateTime::fromString(select.text(0), Qt::ISODateWithMs) : QDateTime();
}

void UploadLedger::setLastSuccess(const QDateTime &when)
{
    write([&] {
        SqliteStatement upsert = m_db.prepare(
            QStringLiteral("insert or replace into vmUploadState (Name,Value) values (?1,?2);"));
        upsert.bind(1, LastSuccessName);
        upsert.bind(2, when.toString(Qt::ISODateWithMs));
        upsert.run();
    });
}

bool UploadLedger::pictureSent(const QString &sha256)
{
    SqliteStatement select =
        m_db.prepare(QStringLiteral("select 1 from vmPictureSent where Sha256=?1;"));
    select.bind(1, sha256);
    return select.step();
}

void UploadLedger::notePictureSent(const QString &sha256, const QDateTime &when)
{
    write([&] {
        SqliteStatement insert = m_db.prepare(QStringLiteral(
            "insert or replace into vmPictureSent (Sha256,DateSent) values (?1,?2);"));
        insert.bind(1, sha256);
        insert.bind(2, when.toString(Qt::ISODate));
        insert.run();
    });
}

int unsentRecordCount(SqliteDatabase &db)
{
    SqliteStatement count = db.prepare(QStringLiteral(
        "select count(*) from (select distinct DocID,DocVer,KeyDat,ScrnID from vmData "
        "where StsSend1='0');"));
    return count.step() ? static_cast<int>(count.integer(0)) : 0;
}

} // namespace velmora
