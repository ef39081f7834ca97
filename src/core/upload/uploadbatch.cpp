#include "core/upload/uploadbatch.h"

#include "core/exchange/formencoding.h"
#include "core/records/recordcolumns.h"

namespace velmora {
namespace {

// A sent column as a request carries it: its JSON name, whether it travels as a number, and
// whether a later write changes it (compared when the row is marked sent).
struct SentColumn {
    QByteArray name;
    bool numeric;
    bool guarded;
};

// A table's columns as sent, from its one description.
struct Table {
    const RecordTable &description;
    std::vector<SentColumn> columns;
    int dataColumn = -1;  // where the record's value is in a row read by selectSql, or -1
    int paramColumn = -1; // where its ParamId is, or -1

    explicit Table(const RecordTable &table) : description(table)
    {
        for (const RecordColumn &c : table.columns) {
            if (!c.sent)
                continue;
            const int at = static_cast<int>(columns.size()) + 1; // after the row's ID
            if (&table == &recordTable() && c.name == u"Dat")
                dataColumn = at;
            if (&table == &recordTable() && c.name == u"ParamId")
                paramColumn = at;
            columns.push_back({c.name.toLatin1(), c.numeric, !c.keptOnRewrite});
        }
    }
};

const Table &recordsSent()
{
    static const Table table(recordTable());
    return table;
}

const Table &auditSent()
{
    static const Table table(auditTable());
    return table;
}

// The ParamId of a record whose value names a photo or note picture.
constexpr qint64 PictureParamId = 7;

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
    const RecordTable &description = table.description;
    const QString columns = (QStringList{description.rowId} + description.sentColumns()).join(u',');
    // The partial index of unsent rows gives them in the order of their IDs, without reading
    // the sent ones.
    return QStringLiteral("select %1 from %2 where StsSend1='0' and %3 not in (select RowID from "
                          "vmUploadRefused where TableName='%2') order by %3 limit ?1;")
        .arg(columns, description.name, description.rowId);
}

UploadRow readRow(const SqliteStatement &select, const Table &table)
{
    UploadRow row;
    row.id = select.integer(0);
    row.json = "{";
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const SentColumn &column = table.columns[c];
        const SqliteValue value = select.stored(static_cast<int>(c + 1));
        if (c > 0)
            row.json += ',';
        row.json += '"';
        row.json += column.name;
        row.json += "\":";
        row.json += jsonValue(value, column.numeric);
        if (column.guarded)
            row.guard.push_back(value);
    }
    row.json += '}';
    if (table.paramColumn > 0) {
        const SqliteValue param = select.stored(table.paramColumn);
        if (param.isInteger() && param.integer() == PictureParamId)
            row.photoId = QString::fromUtf8(select.stored(table.dataColumn).bytes());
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
        batch.records = readRows(db, recordsSent(), rowLimit, byteLimit, bytes);
        batch.audit = readRows(db, auditSent(), rowLimit, byteLimit, bytes);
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
