#pragma once

#include <QString>

namespace velmora {

class SqliteDatabase;

// The tables of the local database and their versions (PRAGMA user_version of the file).
//
// vmData holds one row per record cell. vmAudit, beside it, holds one row per write: when, on
// which terminal, which cell of which record, the value before and after, the kind of entry,
// the person and, for an approval, the approver. Rows of both are sent to the server by the
// uploader, which marks them StsSend1 "1".
// Their columns are described once, in recordcolumns.h.
namespace RecordSchema {

// Brings the file's tables to the current version, one transaction a step, so a file is at one
// version or the next, never between. Throws SqliteError when the file cannot be written; a file
// of a later version is left as it is.
void upgrade(SqliteDatabase &db);

// The version this program writes.
int currentVersion();

// The version the file is at (0 for a file written before versions were kept).
int version(SqliteDatabase &db);

} // namespace RecordSchema
} // namespace velmora
