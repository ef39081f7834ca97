// A simulated terminal of the fleet test (scripts/fleet-test.sh), one process each:
//   fleet_terminal DB write RECORDS TAG          writes RECORDS records of two cells each, as a
//                                                worker would (every write with its history row)
//   fleet_terminal DB batches FILE               the unsent rows as the uploader's JSON batches,
//                                                one a line, for the bare-insert comparison
//   fleet_terminal DB upload BASEURL ID KEYFILE  uploads with the real uploader until nothing is
//                                                left, trying again after each failure
//   fleet_terminal DB sent PREFIX                the sent rows: PREFIX.records (KeyDat TAB
//                                                Address TAB Dat) and PREFIX.audit (AuditID);
//                                                prints the number of rows not sent

#include "core/model/entrymodel.h"
#include "core/records/recordstore.h"
#include "core/upload/httpuploadtransport.h"
#include "core/upload/uploader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>

#include <cstdio>

using namespace velmora;

namespace {

int write(SqliteDatabase &db, int records, const QString &tag)
{
    // Only the simulation skips the flush of every commit; the terminal never does.
    db.exec(QStringLiteral("PRAGMA synchronous=OFF;"));
    Session session;
    EntryModel model(session);
    model.state().DocID = QStringLiteral("QC-100");
    model.state().DocVer = QStringLiteral("3");
    model.state().ScrnID = QStringLiteral("S1");
    const QStringList types{QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("M")};
    for (int c = 0; c < 3; ++c) {
        TCellAttr &cell = model.grid().cell(0, c);
        cell.setCellType(types[c]);
        cell.Address = QStringLiteral("@C%1").arg(c);
    }
    model.setKey(QStringLiteral("@C0"));
    RecordStore store(db, model);
    store.createTable();
    for (int i = 0; i < records; ++i) {
        model.grid().cell(0, 0).Data = QStringLiteral("LOT-%1").arg(i, 5, 10, QLatin1Char('0'));
        for (int c = 1; c < 3; ++c) {
            TCellAttr &cell = model.grid().cell(0, c);
            cell.Data = QStringLiteral("%1 測定 %2.%3").arg(tag).arg(i).arg(c);
            cell.DataFormatted = cell.Data;
            store.write(0, c, 0, QString());
        }
    }
    return 0;
}

int batches(SqliteDatabase &db, const QString &file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    // Read the way the uploader reads, page by page through the unsent rows.
    for (;;) {
        const UploadBatch batch = UploadBatch::readUnsent(db, 200, 1000000);
        if (batch.isEmpty())
            break;
        out.write(batch.toJson() + '\n');
        db.exec(QStringLiteral("begin"));
        SqliteStatement note =
            db.prepare(QStringLiteral("insert into vmUploadRefused "
                                      "(TableName,RowID,Reason,DateRefused) values (?1,?2,'','')"));
        for (const auto &[table, rows] : {std::pair{QStringLiteral("vmData"), &batch.records},
                                          std::pair{QStringLiteral("vmAudit"), &batch.audit}}) {
            for (const UploadRow &row : *rows) {
                note.bind(1, table);
                note.bind(2, row.id);
                note.run();
                note.reset();
            }
        }
        db.exec(QStringLiteral("commit"));
    }
    // The rows were only set aside to page through them: they stay unsent for the uploader.
    db.exec(QStringLiteral("delete from vmUploadRefused;"));
    return 0;
}

int upload(SqliteDatabase &db, const QStringList &args)
{
    HttpOptions options;
    options.timeoutMs = 30000;
    HttpUploadTransport transport{QUrl(args[0]), options};
    UploadSigner signer(args[1], UploadKey::read(args[2]));
    Uploader uploader(db, transport, signer);
    QElapsedTimer timer;
    timer.start();
    int failures = 0;
    for (;;) {
        const UploadRun run = uploader.run();
        if (run.succeeded && uploader.unsentRecords() == 0)
            break;
        if (!run.succeeded) {
            ++failures;
            std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(run.failure));
            QThread::msleep(250);
        }
        if (failures > 400)
            return 1;
    }
    std::printf("%s %.3f s, %d failed requests\n", qPrintable(args[1]),
                double(timer.elapsed()) / 1000.0, failures);
    return 0;
}

int sent(SqliteDatabase &db, const QString &prefix)
{
    QFile records(prefix + QStringLiteral(".records"));
    QFile audit(prefix + QStringLiteral(".audit"));
    if (!records.open(QIODevice::WriteOnly) || !audit.open(QIODevice::WriteOnly))
        return 1;
    SqliteStatement select =
        db.prepare(QStringLiteral("select KeyDat,Address,Dat from vmData where StsSend1='1';"));
    while (select.step())
        records.write((select.text(0) + u'\t' + select.text(1) + u'\t' + select.text(2)).toUtf8() +
                      '\n');
    SqliteStatement history =
        db.prepare(QStringLiteral("select AuditID from vmAudit where StsSend1='1';"));
    while (history.step())
        audit.write(history.text(0).toUtf8() + '\n');
    SqliteStatement unsent =
        db.prepare(QStringLiteral("select (select count(*) from vmData where StsSend1<>'1')+"
                                  "(select count(*) from vmAudit where StsSend1<>'1');"));
    unsent.step();
    std::printf("%lld\n", unsent.integer(0));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(2);
    const qsizetype needed = mode == u"upload" ? 6 : mode == u"write" ? 5 : 4;
    if (args.size() != needed) {
        std::fprintf(stderr, "usage: see the head of fleetterminal.cpp\n");
        return 2;
    }
    try {
        SqliteDatabase db(args[1]);
        if (mode == u"write")
            return write(db, args[3].toInt(), args[4]);
        if (mode == u"batches")
            return batches(db, args[3]);
        if (mode == u"upload")
            return upload(db, args.mid(3));
        if (mode == u"sent")
            return sent(db, args[3]);
    } catch (const Error &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 2;
}
