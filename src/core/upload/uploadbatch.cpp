#include "core/upload/uploadbatch.h"

#include "core/exchange/formencoding.h"

#include <algorithm>

namespace velmora {
namespace {

// A table's columns as sent, which of them are numbers, and for records the columns a write
// changes (compared when marking).
struct Table {
    const char *name;
    const char *id;
    std::vector<const char *> columns;
    std::vector<const char *> numeric;
    std::vector<const char *> guarded;
};

const Table RecordTable{
    "vmData",
    "rowid",
    {"DocID",   "DocVer",  "KeyDat",   "ScrnID", "Address", "Cnt",     "RowNum",
     "ColNum",  "RowCtrl", "CellType", "Dsc",    "Dat",     "DataDef", "DataFmt",
     "ParamId", "Param",   "DevID",    "PsnEnt", "DateEnt", "TimeEnt", "RsnCode"},
    {"Cnt", "RowNum", "ColNum", "RowCtrl", "ParamId"},
    {"Dat", "DataDef", "DataFmt", "ParamId", "Param", "DevID", "PsnEnt", "DateEnt", "TimeEnt",
     "RsnCode"},
};

const Table AuditTable{
    "vmAudit",
    "Seq",
    {"Seq", "AuditID", "DateAud", "TimeAud", "TerminalID", "DocID", "DocVer", "KeyDat", "ScrnID",
     "Address", "Cnt", "OldDat", "OldDataFmt", "NewDat", "NewDataFmt", "ParamId", "Param",
     "PsnEnt"},
    {"Seq", "Cnt", "ParamId"},
    {},
};

// The ParamId of a record whose value names a photo or note picture.
constexpr qint64 PictureParamId = 7;

bool contains(const std::vector<const char *> &names, const char *name)
{
    return std::any_of(names.begin(), names.end(),
                       [name](const char *n) { return qstrcmp(n, name) == 0; });
}

bool isUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QByteArray jsonText(const QByteArray &utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

QString selectSql(const Table &table)
{
    QStringList columns{QString::fromLatin1(table.id)};
    for (const char *column : table.columns)
        columns << QString::fromLatin1(column);
    // The partial index of unsent rows gives them in the order of their IDs, without reading
    // the sent ones.
    return QStringLiteral("select %1 from %2 where StsSend1='0' and %3 not in (select RowID from "
                          "vmUploadRefused where TableName='%2') order by %3 limit ?1;")
        .arg(columns.join(u','), QString::fromLatin1(table.name), QString::fromLatin1(table.id));
}

UploadRow readRow(const SqliteStatement &select, const Table &table)
{
    UploadRow row;
    row.id = select.integer(0);
    row.json = "{";
    bool picture = false;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const char *column = table.columns[c];
        const SqliteValue value = select.stored(static_cast<int>(c + 1));
        if (c > 0)
            row.json += ',';
        row.json += '"';
        row.json += column;
        row.json += "\":";
        row.json += jsonValue(value, contains(table.numeric, column));
        if (contains(table.guarded, column))
            row.guard.push_back(value);
        if (&table == &RecordTable && qstrcmp(column, "ParamId") == 0)
            picture = value.isInteger() && value.integer() == PictureParamId;
    }
    row.json += '}';
    if (picture) {
        SqliteValue data = select.stored(1 + 11); // Dat
        row.photoId = QString::fromUtf8(data.bytes());
    }
    return row;
}

// Reads rows until a limit; `bytes` counts the encoded size of the request so far.
std::vector<UploadRow> readRows(SqliteDatabase &db, const Table &table, int rowLimit,
                                qint64 byteLimit, qint64 &bytes)
{
    SqliteStatement select = db.prepare(selectSql(table));
    select.bind(1, qint64{rowLimit});
    std::vector<UploadRow> rows;
    while (select.step()) {
        UploadRow row = readRow(select, table);
        const qint64 size = formEncodedLength(row.json) + 3; // and a comma
        if (bytes + size > byteLimit && bytes > 0)
            break;
        bytes += size;
        rows.push_back(std::move(row));
    }
    return rows;
}

void appendRows(QByteArray &json, const std::vector<UploadRow> &rows, bool withPicture)
{
    json += '[';
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            json += ',';
        const UploadRow &row = rows[i];
        if (withPicture && !row.picture.isEmpty()) {
            json += row.json.chopped(1);
            json += ",\"Picture\":" + jsonText(row.picture.toUtf8()) + '}';
        } else {
            json += row.json;
        }
    }
    json += ']';
}

} // namespace

QByteArray jsonValue(const SqliteValue &value, bool numeric)
{
    if (value.isNull())
        return QByteArrayLiteral("null");
    if (value.isInteger())
        return QByteArray::number(value.integer());
    const QByteArray bytes = value.bytes();
    if (numeric && bytes.isEmpty())
        return QByteArrayLiteral("null");
    if (isUtf8(bytes))
        return jsonText(bytes);
    return QByteArrayLiteral("{\"b64\":\"") + bytes.toBase64() + QByteArrayLiteral("\"}");
}

UploadBatch UploadBatch::readUnsent(SqliteDatabase &db, int rowLimit, qint64 byteLimit)
{
    UploadBatch batch;
    qint64 bytes = 0;
    // One read transaction: both lists come from the same moment of the file.
    db.exec(QStringLiteral("begin"));
    try {
        batch.records = readRows(db, RecordTable, rowLimit, byteLimit, bytes);
        batch.audit = readRows(db, AuditTable, rowLimit, byteLimit, bytes);
        db.exec(QStringLiteral("commit"));
    } catch (const Error &) {
        db.rollbackIfOpen();
        throw;
    }
    return batch;
}

QByteArray UploadBatch::toJson() const
{
    QByteArray json = "{\"records\":";
    appendRows(json, records, true);
    json += ",\"audit\":";
    appendRows(json, audit, false);
    json += '}';
    return json;
}

std::pair<UploadBatch, UploadBatch> UploadBatch::split() const
{
    UploadBatch first;
    UploadBatch second;
    const std::size_t half = std::size_t(size() / 2);
    for (std::size_t i = 0; i < records.size(); ++i)
        (i < half ? first : second).records.push_back(records[i]);
    for (std::size_t i = 0; i < audit.size(); ++i)
        (records.size() + i < half ? first : second).audit.push_back(audit[i]);
    return {std::move(first), std::move(second)};
}

} // namespace velmora
