// velmora-history [--csv] DB DOCID DOCVER KEY SCREEN [ADDRESS]
// Prints the history of writes of one record (or one cell of it) from vmAudit, oldest first:
// a table for reading, or CSV (RFC 4180 quoting) for a spreadsheet.

#include "core/common/error.h"
#include "core/records/sqlitedatabase.h"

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

QList<QStringList> history(velmora::SqliteDatabase &db, const QStringList &filter)
{
    QString sql = QStringLiteral("select %1 from vmAudit where DocID=?1 and DocVer=?2 and "
                                 "KeyDat=?3 and ScrnID=?4")
                      .arg(Columns.join(u','));
    if (filter.size() > 4)
        sql += QStringLiteral(" and Address=?5");
    velmora::SqliteStatement select = db.prepare(sql + QStringLiteral(" order by Seq;"));
    for (qsizetype i = 0; i < filter.size(); ++i)
        select.bind(static_cast<int>(i + 1), filter[i]);
    QList<QStringList> rows;
    while (select.step()) {
        QStringList row;
        for (int c = 0; c < select.columnCount(); ++c)
            row << (select.isNull(c) ? QStringLiteral("(なし)") : select.text(c));
        rows << row;
    }
    return rows;
}

void printTable(QTextStream &out, const QList<QStringList> &rows)
{
    QList<qsizetype> widths;
    for (const QString &column : Columns)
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
    line(Columns);
    for (const QStringList &row : rows)
        line(row);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool csv = args.removeAll(QStringLiteral("--csv")) > 0;
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() < 5 || args.size() > 6) {
        err << "usage: velmora-history [--csv] DB DOCID DOCVER KEY SCREEN [ADDRESS]\n";
        return 2;
    }
    try {
        // Only read: a mistyped path must not leave a new empty database behind, and the
        // terminal's file keeps its journal mode.
        const auto db = velmora::SqliteDatabase::openForReading(args.takeFirst());
        const QList<QStringList> rows = history(*db, args);
        if (csv) {
            QStringList header;
            for (const QString &column : Columns)
                header << csvField(column);
            out << header.join(u',') << "\r\n";
            for (const QStringList &row : rows) {
                QStringList fields;
                for (const QString &field : row)
                    fields << csvField(field);
                out << fields.join(u',') << "\r\n";
            }
        } else {
            printTable(out, rows);
        }
    } catch (const velmora::Error &error) {
        err << error.message() << '\n';
        return 1;
    }
    return 0;
}
