#pragma once

#include "core/records/sqlitedatabase.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace velmora {

// One unsent row of vmData or vmAudit as read for a request: its identity in the file, its JSON
// object as sent, and for records the values a later write would change, so that marking it
// sent can tell whether it still holds what was sent.
struct UploadRow {
    qint64 id = 0;   // rowid of vmData, Seq of vmAudit
    QByteArray json; // the row's JSON object
    std::vector<SqliteValue> guard;
    QString photoId; // a record of a photo or note: the picture's ID
    QString picture; // its SHA-256 once the picture is on the server
};

// Rows of both tables for one request: up to a number of rows of each table and, together, up
// to a number of bytes of the request's form body (a single larger row still goes alone).
struct UploadBatch {
    std::vector<UploadRow> records;
    std::vector<UploadRow> audit;

    bool isEmpty() const { return records.empty() && audit.empty(); }
    qsizetype size() const { return qsizetype(records.size() + audit.size()); }

    // Reads the oldest unsent rows that are not set aside as refused, in one read transaction.
    static UploadBatch readUnsent(SqliteDatabase &db, int rowLimit, qint64 byteLimit);

    // {"records": [...], "audit": [...]}; a record with a picture carries "Picture": SHA-256.
    QByteArray toJson() const;

    // The two halves of a batch of more than one row, for finding the rows a server refuses.
    std::pair<UploadBatch, UploadBatch> split() const;
};

// How a value travels: a JSON text when its bytes are UTF-8, else {"b64": base64 of the bytes};
// integers as numbers, NULL as null.
QByteArray jsonValue(const SqliteValue &value, bool numeric);

} // namespace velmora
