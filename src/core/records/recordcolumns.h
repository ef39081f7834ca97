#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// One column of a record table: how the schema declares it, how the record store's write fills
// it and how the upload sends it.
struct RecordColumn {
    QString name;
    QString declaration; // type and constraints in "create table"
    // How a write of the record store fills it: ":" binds the value under the column's name
    // (":Dat"), any other text is the SQL that gives it, and an empty text leaves it to the
    // column's default.
    QString written;
    bool keptOnRewrite = false; // a write to an existing row leaves it as it is
    bool sent = false;          // part of the row the upload sends
    bool numeric = false;       // sent as a number; an empty text as null
    int since = 1;              // the schema version whose step adds it to an existing table
};

// A record table (vmData or vmAudit) and its columns in the order the schema creates them. A
// column added later goes at the end, where "alter table ... add column" puts it, and carries
// the version of the step that adds it, so the step that creates the table leaves it out and
// files of every age end alike.
struct RecordTable {
    QString name;
    QString rowId; // what names a row to the upload: rowid, or the table's own key
    QString key;   // the columns of the primary key after the columns; empty for none
    std::vector<RecordColumn> columns;

    // The table as the schema step of `version` creates it.
    QString createSql(int version) const;
    // "insert into <table> (...)" with the columns a write fills, then "values (...)" or, with a
    // `from` clause, "select ... <from>".
    QString insertSql(const QString &from = QString()) const;
    // " on conflict (<key>) do update set" of every column a rewrite changes.
    QString rewriteSql() const;
    // The columns the upload sends, in order.
    QStringList sentColumns() const;
    const RecordColumn *column(const QString &name) const;
};

// vmData: one row per record cell.
const RecordTable &recordTable();
// vmAudit: one row per write.
const RecordTable &auditTable();

} // namespace velmora
