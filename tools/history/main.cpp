// velmora-history [--csv] DB DOCID DOCVER KEY SCREEN [ADDRESS]
// Prints the history of writes of one record (or one cell of it) from vmAudit, oldest first,
// approvals with their approver: a table for reading, or CSV (RFC 4180 quoting) for a
// spreadsheet.
// velmora-history [--csv] --refused DB
// Prints the rows the upload server refused, with its reasons; they stay unsent.
// velmora-history --retry-refused DB
// Lets the refused rows go once more with the terminal's next upload.

#include "core/common/error.h"
#include "core/records/recordschema.h"
#include "core/records/sqlitedatabase.h"
#include "core/upload/uploadledger.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const QStringList Columns = {
    QStringLiteral("DateAud"), QStringLiteral("TimeAud"),    QStringLiteral("TerminalID"),
    QStringLiteral("Address"), QStringLiteral("Cnt"),        QStringLiteral("OldDat"),
    QStringLiteral("NewDat"),  QStringLiteral("NewDataFmt"), QStringLiteral("ParamId"),
    QStringLiteral("Param"),   QStringLiteral("PsnEnt"),     QStringLiteral("StsSend1")};

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

const QStringList RefusedColumns = {
    QStringLiteral("TableName"), QStringLiteral("DocID"),  QStringLiteral("DocVer"),
    QStringLiteral("KeyDat"),    QStringLiteral("ScrnID"), QStringLiteral("Address"),
    QStringLiteral("AuditID"),   QStringLiteral("Reason"), QStringLiteral("DateRefused")};

QList<QStringList> rowsOf(velmora::SqliteStatement &select)
{
    QList<QStringList> rows;
    while (select.step()) {
        QStringList row;
        for (int c = 0; c < select.columnCount(); ++c)
            row << (select.isNull(c) ? QStringLiteral("(なし)") : select.text(c));
        rows << row;
    }
    return rows;
}

// A file the upload never ran on has no table of refused rows.
bool hasTable(velmora::SqliteDatabase &db, const QString &table)
{
    velmora::SqliteStatement select =
        db.prepare(QStringLiteral("select 1 from sqlite_master where type='table' and name=?;"));
    select.bind(1, table);
    return select.step();
}

QList<QStringList> refusedRows(velmora::SqliteDatabase &db)
{
    velmora::SqliteStatement select = db.prepare(QStringLiteral(
        "select r.TableName, coalesce(d.DocID,a.DocID), coalesce(d.DocVer,a.DocVer), "
        "coalesce(d.KeyDat,a.KeyDat), coalesce(d.ScrnID,a.ScrnID), coalesce(d.Address,a.Address), "
        "a.AuditID, r.Reason, r.DateRefused from vmUploadRefused r "
        "left join vmData d on r.TableName='vmData' and d.rowid=r.RowID "
        "left join vmAudit a on r.TableName='vmAudit' and a.Seq=r.RowID "
        "order by r.DateRefused, r.TableName, r.RowID;"));
    return rowsOf(select);
}

// The history's columns; the approver's only where the file has them (it is only read, so a
// file of an earlier version is shown as it is).
QStringList historyColumns(velmora::SqliteDatabase &db)
{
    velmora::SqliteStatement select = db.prepare(
        QStringLiteral("select 1 from pragma_table_info('vmAudit') where name='ApproverCode';"));
    QStringList columns = Columns;
    if (select.step()) {
        const qsizetype sent = columns.indexOf(QStringLiteral("StsSend1"));
        columns.insert(sent, QStringLiteral("ApproverName"));
        columns.insert(sent, QStringLiteral("ApproverCode"));
    }
    return columns;
}

QList<QStringList> history(velmora::SqliteDatabase &db, const QStringList &columns,
                           const QStringList &filter)
{
    QString sql = QStringLiteral("select %1 from vmAudit where DocID=?1 and DocVer=?2 and "
                                 "KeyDat=?3 and ScrnID=?4")
                      .arg(columns.join(u','));
    if (filter.size() > 4)
        sql += QStringLiteral(" and Address=?5");
    velmora::SqliteStatement select = db.prepare(sql + QStringLiteral(" order by Seq;"));
    for (qsizetype i = 0; i < filter.size(); ++i)
        select.bind(static_cast<int>(i + 1), filter[i]);
    return rowsOf(select);
}

void printTable(QTextStream &out, const QStringList &columns, const QList<QStringList> &rows)
{
    QList<qsizetype> widths;
    for (const QString &column : columns)
        widths << column.size();
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    auto line = [&](const QStringList &fields) {
        QStringList padded;
        for (qsizetype c = 0; c < fields.size(); ++c)
            padded << fields[c].leftJustified(widths[c]);
        out << padded.join(QStringLiteral("  ")).trimmed() << '\n';
    };
    line(columns);
    for (const QStringList &row : rows)
        line(row);
}

void printCsv(QTextStream &out, const QStringList &columns, const QList<QStringList> &rows)
{
    QStringList header;
    for (const QString &column : columns)
        header << csvField(column);
    out << header.join(u',') << "\r\n";
    for (const QStringList &row : rows) {
        QStringList fields;
        for (const QString &field : row)
            fields << csvField(field);
        out << fields.join(u',') << "\r\n";
    }
}

void print(QTextStream &out, bool csv, const QStringList &columns, const QList<QStringList> &rows)
{
    if (csv)
        printCsv(out, columns, rows);
    else
        printTable(out, columns, rows);
}

// The refused rows, or lets them go again; the file gets the upload's tables first.
int refused(const QString &file, bool retry, bool csv, QTextStream &out)
{
    if (retry) {
        // Checked first, so that a mistyped path never leaves a new database behind.
        {
            const auto probe = velmora::SqliteDatabase::openForReading(file);
        }
        velmora::SqliteDatabase db(file);
        velmora::RecordSchema::upgrade(db);
        velmora::UploadLedger ledger(db);
        const int count = ledger.refused().count;
        ledger.retryRefused();
        out << "送信拒否 " << count << " 件を次の送信で再送します\n";
        return 0;
    }
    const auto db = velmora::SqliteDatabase::openForReading(file);
    const QList<QStringList> rows =
        hasTable(*db, QStringLiteral("vmUploadRefused")) ? refusedRows(*db) : QList<QStringList>();
    if (!csv)
        out << "送信拒否 " << rows.size() << " 件\n";
    print(out, csv, RefusedColumns, rows);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool csv = args.removeAll(QStringLiteral("--csv")) > 0;
    const bool listRefused = args.removeAll(QStringLiteral("--refused")) > 0;
    const bool retry = args.removeAll(QStringLiteral("--retry-refused")) > 0;
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool refusedUse = (listRefused || retry) && args.size() == 1 && !(listRefused && retry);
    if (!refusedUse && (listRefused || retry || args.size() < 5 || args.size() > 6)) {
        err << "usage: velmora-history [--csv] DB DOCID DOCVER KEY SCREEN [ADDRESS]\n"
               "       velmora-history [--csv] --refused DB\n"
               "       velmora-history --retry-refused DB\n";
        return 2;
    }
    try {
        if (refusedUse)
            return refused(args.first(), retry, csv, out);
        // Only read: a mistyped path must not leave a new empty database behind, and the
        // terminal's file keeps its journal mode.
        const auto db = velmora::SqliteDatabase::openForReading(args.takeFirst());
        const QStringList columns = historyColumns(*db);
        print(out, csv, columns, history(*db, columns, args));
    } catch (const velmora::Error &error) {
        err << error.message() << '\n';
        return 1;
    }
    return 0;
}
