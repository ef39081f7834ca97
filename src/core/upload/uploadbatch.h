#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

#include <vector>

namespace velmora {

class SqliteDatabase;

// Rows of vmData and vmAudit that are not yet sent, as read for one request. Each row keeps the
// texts it was read with, so marking it sent can check that it still holds them.
struct UploadBatch {
    struct Row {
        QStringList values; // in the order of the table's column list
    };
    std::vector<Row> records;
    std::vector<Row> audit;

    bool isEmpty() const { return records.empty() && audit.empty(); }

    // Reads up to `limit` unsent rows of each table, oldest first.
    static UploadBatch readUnsent(SqliteDatabase &db, int limit);

    // The rows as JSON: {"records":[{column: value, ...}], "audit":[...]}. Numeric columns are
    // numbers, the others texts.
    QByteArray toJson() const;

    // Marks sent (StsSend1 "1", DateSent and TimeSent of `when`) every row of the batch that
    // still holds the values it was read with, in one transaction; a row changed since stays
    // unsent. Returns the number of rows marked. Throws SqliteError.
    int markSent(SqliteDatabase &db, const QDateTime &when) const;
};

// The number of records (document, version, key and screen) with a row not yet sent.
int unsentRecordCount(SqliteDatabase &db);

} // namespace velmora
