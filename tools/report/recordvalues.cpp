/*
 * Reads one stored record, either from a JSON document of record-table rows or from a terminal's
 * SQLite vm.db, into RecordValues. On the JSON path every field passes through text or number,
 * which check its type, and any failure goes through fail, naming the source, the row index and
 * the field. The cells are then sorted into the order the terminal reads them back. On the
 * database path the query's order by gives that same order. screens() then lists screen IDs by
 * first occurrence, which after either path follows the sorted screen order.
 */
#include "report/recordvalues.h"

#include "core/common/error.h"
#include "core/records/sqlitedatabase.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace velmora {
namespace {

// Every message starts with the source, e.g. "stdin: rows[3]: ScrnID is empty".
[[noreturn]] void fail(const QString &source, const QString &what)
{
    throw Error(QStringLiteral("%1: %2").arg(source, what));
}

// A missing field and a JSON null both read as empty text; any other non-string value (number,
// bool, array) is an error.
QString text(const QJsonObject &row, const char *field, const QString &where)
{
    const QJsonValue value = row.value(QLatin1StringView(field));
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString())
        fail(where, QStringLiteral("%1 is not a text").arg(QLatin1StringView(field)));
    return value.toString();
}

// Numbers come as JSON numbers or as the numeric texts a database driver hands out.
int number(const QJsonObject &row, const char *field, const QString &where)
{
    const QJsonValue value = row.value(QLatin1StringView(field));
    if (value.isUndefined() || value.isNull())
        return 0;
    // A whole JSON number is taken directly: 5 and 5.0 both give 5. A fractional number such as
    // 5.5 falls through to the text check below and fails, since it is not a string.
    if (value.isDouble() && value.toDouble() == static_cast<int>(value.toDouble()))
        return static_cast<int>(value.toDouble());
    bool ok = false;
    // Trimming lets "  12 " read as 12. A blank text leaves ok false and parsed 0, and is accepted
    // below as 0, like a missing field, while "12a" fails.
    const int parsed = value.toString().trimmed().toInt(&ok);
    // The isString test catches every non-string that reached here, such as bools, arrays and
    // fractional numbers.
    if (!value.isString() || (!ok && !value.toString().trimmed().isEmpty()))
        fail(where, QStringLiteral("%1 is not a whole number").arg(QLatin1StringView(field)));
    return parsed;
}

RecordCell cellFromJson(const QJsonObject &row, const QString &where)
{
    RecordCell cell;
    cell.screen = text(row, "ScrnID", where);
    cell.address = text(row, "Address", where);
    // Only ScrnID must be non-empty; an empty Address is accepted.
    if (cell.screen.isEmpty())
        fail(where, QStringLiteral("ScrnID is empty"));
    cell.cellType = text(row, "CellType", where);
    // Each JSON name is the record table's column name, filled into the matching StoredCellValue
    // member; absent columns keep empty text or 0.
    StoredCellValue &v = cell.value;
    v.row = number(row, "RowNum", where);
    v.column = number(row, "ColNum", where);
    v.cnt = number(row, "Cnt", where);
    v.data = text(row, "Dat", where);
    v.dataDefault = text(row, "DataDef", where);
    v.dataFormatted = text(row, "DataFmt", where);
    v.cmdID = number(row, "ParamId", where);
    v.cmd = text(row, "Param", where);
    v.devId = text(row, "DevID", where);
    v.person = text(row, "PsnEnt", where);
    v.dateInputted = text(row, "DateEnt", where);
    v.timeInputted = text(row, "TimeEnt", where);
    v.rc = text(row, "RsnCode", where);
    return cell;
}

// The order in which the terminal reads a record back: a later count of an address is placed
// last and stays in the cell.
void sortAsRead(std::vector<RecordCell> &cells)
{
    // A stable sort keeps rows with the same screen, address and count in their input order. Rows
    // (S1, A1, Cnt 2) then (S1, A1, Cnt 1) become Cnt 1 then Cnt 2, so the later count comes last.
    std::stable_sort(cells.begin(), cells.end(), [](const RecordCell &a, const RecordCell &b) {
        return std::tie(a.screen, a.address, a.value.cnt) <
               std::tie(b.screen, b.address, b.value.cnt);
    });
}

} // namespace

// A linear search keeps the order of first occurrence; since cells are sorted by screen, each ID
// appears once in sorted position.
QStringList RecordValues::screens() const
{
    QStringList ids;
    for (const RecordCell &cell : cells) {
        if (!ids.contains(cell.screen))
            ids << cell.screen;
    }
    return ids;
}

RecordValues readRecordJson(const QByteArray &json, const QString &source)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse error reports its byte offset.
    if (error.error != QJsonParseError::NoError)
        fail(source,
             QStringLiteral("not JSON at byte %1: %2").arg(error.offset).arg(error.errorString()));
    if (!document.isObject())
        fail(source, QStringLiteral("not a JSON object"));
    const QJsonObject record = document.object();
    RecordValues values;
    values.docId = text(record, "DocID", source);
    values.docVer = text(record, "DocVer", source);
    values.key = text(record, "KeyDat", source);
    if (values.docId.isEmpty())
        fail(source, QStringLiteral("DocID is empty"));
    // A missing or non-array "rows" reads as an empty array, so a record without rows is accepted
    // here, unlike on the database path.
    const QJsonArray rows = record.value(QStringLiteral("rows")).toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The row index goes into every message about this row.
        const QString where = QStringLiteral("%1: rows[%2]").arg(source).arg(i);
        if (!rows[i].isObject())
            fail(where, QStringLiteral("not an object"));
        values.cells.push_back(cellFromJson(rows[i].toObject(), where));
    }
    // A missing "pictures" gives no pictures; each value must be a file name string.
    const QJsonObject pictures = record.value(QStringLiteral("pictures")).toObject();
    for (auto it = pictures.begin(); it != pictures.end(); ++it) {
        if (!it.value().isString())
            fail(source, QStringLiteral("pictures.%1 is not a file name").arg(it.key()));
        values.pictures.insert(it.key(), it.value().toString());
    }
    // Sorting after every row is read means the input rows may come in any order.
    sortAsRead(values.cells);
    return values;
}

RecordValues readRecordDatabase(const QString &dbPath, const QString &docId, const QString &docVer,
                                const QString &key)
{
    // A missing path is reported by name before any open is tried.
    if (!QFileInfo(dbPath).isFile())
        throw Error(QStringLiteral("%1: no such database file").arg(dbPath));
    // Only read: the terminal's file keeps its journal mode.
    const auto db = SqliteDatabase::openForReading(dbPath);
    // The order by gives the same screen, address, ascending-count order that sortAsRead gives the
    // JSON path; the three numbered placeholders are bound below.
    SqliteStatement select = db->prepare(QStringLiteral(
        "select ScrnID,Address,CellType,RowNum,ColNum,Cnt,Dat,DataDef,DataFmt,ParamId,Param,"
        "DevID,PsnEnt,DateEnt,TimeEnt,RsnCode from vmData where DocID=?1 and DocVer=?2 and "
        "KeyDat=?3 order by ScrnID,Address,Cnt asc;"));
    select.bind(1, docId);
    select.bind(2, docVer);
    select.bind(3, key);
    // The record's identity comes from the arguments rather than the rows, and pictures stays
    // empty, so a database record places no picture files.
    RecordValues values{docId, docVer, key, {}, {}};
    while (select.step()) {
        // Columns 0 to 2 are screen, address and cell type; the rest of the row, from column 3 on,
        // goes to storedCellValue in the select's column order.
        RecordCell cell{select.text(0), select.text(1), select.text(2), storedCellValue(select, 3)};
        values.cells.push_back(std::move(cell));
    }
    // No row for the three keys means no such record.
    if (values.cells.empty())
        throw Error(QStringLiteral("%1: no record %2 %3 \"%4\"").arg(dbPath, docId, docVer, key));
    return values;
}

} // namespace velmora
