#include "core/upload/uploadbatch.h"

#include "core/records/sqlitedatabase.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {
namespace {

// The columns sent and compared when marking, in one order. Numbers travel as JSON numbers.
struct Table {
    QString name;
    QStringList columns;
    QStringList numeric;
    QString order;
};

const Table RecordTable{
    QStringLiteral("vmData"),
    {QStringLiteral("DocID"),    QStringLiteral("DocVer"),  QStringLiteral("KeyDat"),
     QStringLiteral("ScrnID"),   QStringLiteral("Address"), QStringLiteral("Cnt"),
     QStringLiteral("RowNum"),   QStringLiteral("ColNum"),  QStringLiteral("RowCtrl"),
     QStringLiteral("CellType"), QStringLiteral("Dsc"),     QStringLiteral("Dat"),
     QStringLiteral("DataDef"),  QStringLiteral("DataFmt"), QStringLiteral("ParamId"),
     QStringLiteral("Param"),    QStringLiteral("DevID"),   QStringLiteral("PsnEnt"),
     QStringLiteral("DateEnt"),  QStringLiteral("TimeEnt"), QStringLiteral("RsnCode")},
    {QStringLiteral("Cnt"), QStringLiteral("RowNum"), QStringLiteral("ColNum"),
     QStringLiteral("RowCtrl"), QStringLiteral("ParamId")},
    QStringLiteral("rowid"),
};

const Table AuditTable{
    QStringLiteral("vmAudit"),
    {QStringLiteral("Seq"), QStringLiteral("AuditID"), QStringLiteral("DateAud"),
     QStringLiteral("TimeAud"), QStringLiteral("TerminalID"), QStringLiteral("DocID"),
     QStringLiteral("DocVer"), QStringLiteral("KeyDat"), QStringLiteral("ScrnID"),
     QStringLiteral("Address"), QStringLiteral("Cnt"), QStringLiteral("OldDat"),
     QStringLiteral("OldDataFmt"), QStringLiteral("NewDat"), QStringLiteral("NewDataFmt"),
     QStringLiteral("ParamId"), QStringLiteral("Param"), QStringLiteral("PsnEnt")},
    {QStringLiteral("Seq"), QStringLiteral("Cnt"), QStringLiteral("ParamId")},
    QStringLiteral("Seq"),
};

// A column compared as the text it was read as; NULL reads as an empty text either way.
QString asText(const QString &column)
{
    return QStringLiteral("coalesce(cast(%1 as text),'')").arg(column);
}

std::vector<UploadBatch::Row> readRows(SqliteDatabase &db, const Table &table, int limit)
{
    QStringList selected;
    for (const QString &column : table.columns)
        selected << asText(column);
    SqliteStatement select =
        db.prepare(QStringLiteral("select %1 from %2 where StsSend1='0' order by %3 limit ?1;")
                       .arg(selected.join(u','), table.name, table.order));
    select.bind(1, qint64{limit});
    std::vector<UploadBatch::Row> rows;
    while (select.step()) {
        UploadBatch::Row row;
        for (int c = 0; c < select.columnCount(); ++c)
            row.values << select.text(c);
        rows.push_back(std::move(row));
    }
    return rows;
}

QJsonArray toJson(const Table &table, const std::vector<UploadBatch::Row> &rows)
{
    QJsonArray array;
    for (const UploadBatch::Row &row : rows) {
        QJsonObject object;
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            const QString &column = table.columns[c];
            if (table.numeric.contains(column))
                object.insert(column, row.values[c].toLongLong());
            else
                object.insert(column, row.values[c]);
        }
        array.append(object);
    }
    return array;
}

int markRows(SqliteDatabase &db, const Table &table, const std::vector<UploadBatch::Row> &rows,
             const QDateTime &when)
{
    if (rows.empty())
        return 0;
    QStringList conditions;
    for (qsizetype c = 0; c < table.columns.size(); ++c)
        conditions << QStringLiteral("%1=?%2").arg(asText(table.columns[c])).arg(c + 3);
    SqliteStatement update = db.prepare(
        QStringLiteral("update %1 set StsSend1='1',DateSent=?1,TimeSent=?2 where StsSend1='0' "
                       "and %2;")
            .arg(table.name, conditions.join(QStringLiteral(" and "))));
    int marked = 0;
    for (const UploadBatch::Row &row : rows) {
        update.bind(1, when.toString(QStringLiteral("yyyy-MM-dd")));
        update.bind(2, when.toString(QStringLiteral("HH:mm:ss")));
        for (qsizetype c = 0; c < row.values.size(); ++c)
            update.bind(static_cast<int>(c + 3), row.values[c]);
        update.run();
        marked += db.changes();
        update.reset();
    }
    return marked;
}

} // namespace

UploadBatch UploadBatch::readUnsent(SqliteDatabase &db, int limit)
{
    UploadBatch batch;
    // One read transaction: both lists come from the same moment of the file.
    db.exec(QStringLiteral("begin"));
    try {
        batch.records = readRows(db, RecordTable, limit);
        batch.audit = readRows(db, AuditTable, limit);
        db.exec(QStringLiteral("commit"));
    } catch (const Error &) {
        db.rollbackIfOpen();
        throw;
    }
    return batch;
}

QByteArray UploadBatch::toJson() const
{
    QJsonObject body;
    body.insert(QStringLiteral("records"), velmora::toJson(RecordTable, records));
    body.insert(QStringLiteral("audit"), velmora::toJson(AuditTable, audit));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

int UploadBatch::markSent(SqliteDatabase &db, const QDateTime &when) const
{
    db.exec(QStringLiteral("begin immediate"));
    try {
        const int marked =
            markRows(db, RecordTable, records, when) + markRows(db, AuditTable, audit, when);
        db.exec(QStringLiteral("commit"));
        return marked;
    } catch (const Error &) {
        db.rollbackIfOpen();
        throw;
    }
}

int unsentRecordCount(SqliteDatabase &db)
{
    SqliteStatement count = db.prepare(QStringLiteral(
        "select count(*) from (select distinct DocID,DocVer,KeyDat,ScrnID from vmData "
        "where StsSend1='0');"));
    return count.step() ? static_cast<int>(count.integer(0)) : 0;
}

} // namespace velmora
