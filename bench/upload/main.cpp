// Whether the uploader holds up the worker's commits. A vm.db of 1,000,000 records (a backlog
// of them unsent) is written by the record store, 200 commits a round, while the uploader on its
// own thread and connection sends batches to a transport that answers after 2 ms, and in the
// other rounds while the uploader rests. Prints the 99th percentile of the commit time of each
// side and their ratio, and the time of marking one batch sent in a file of 10,000 and of
// 1,000,000 records.
//
//   bench_upload [ROWS] [FOLDER]    (defaults: 1,000,000 rows, a temporary folder)

#include "core/model/entrymodel.h"
#include "core/records/recordschema.h"
#include "core/records/recordstore.h"
#include "core/upload/uploader.h"
#include "core/upload/uploadtransport.h"
#include "support/rounds.h"

#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace velmora;

namespace {

constexpr int CommitsPerRound = 200;

class SlowConfirmingTransport : public UploadTransport
{
public:
    TransportAnswer post(const QString &, const QByteArray &) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return {true,
                QByteArrayLiteral("\x02"
                                  "C\x03"),
                {}};
    }
};

// `rows` records of a long-used file, of which the last `unsent` are not yet sent.
void fill(SqliteDatabase &db, int rows, int unsent)
{
    RecordSchema::upgrade(db);
    db.exec(QStringLiteral(
                "begin; with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                "insert into vmData (DocID,DocVer,KeyDat,ScrnID,Address,Cnt,RowNum,ColNum,Dat,"
                "DataFmt,ParamId,Param,PsnEnt,RsnCode,DevID,DateEnt,TimeEnt,StsSend1,StsSend2) "
                "select 'QC-100','3','LOT-'||(i/40),'S1','@R'||(i%40),0,i%40,1,'12.'||(i%100),"
                "'12.'||(i%100),0,'','','','','','',case when i>%2 then '0' else '1' end,'0' "
                "from n; commit;")
                .arg(rows)
                .arg(rows - unsent));
}

void defineScreen(EntryModel &model)
{
    model.state().DocID = QStringLiteral("QC-200");
    model.state().DocVer = QStringLiteral("1");
    model.state().ScrnID = QStringLiteral("S1");
    for (int c = 0; c < 2; ++c) {
        TCellAttr &cell = model.grid().cell(0, c);
        cell.setCellType(QStringLiteral("N"));
        cell.Address = QStringLiteral("@C%1").arg(c);
    }
    model.setKey(QStringLiteral("@C0"));
}

double percentile99(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, std::size_t(double(times.size()) * 0.99))];
}

// A file of `rows` records whose last 200 are sent again and again, one batch at a time.
class MarkingFile
{
public:
    MarkingFile(const QString &path, int rows) : m_db(path), m_rows(rows)
    {
        fill(m_db, rows, 0);
        // The file as a terminal has it after a while: the filling's log written back.
        m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    }

    // Milliseconds of marking one batch sent.
    double markOnce()
    {
        m_db.exec(
            QStringLiteral("update vmData set StsSend1='0' where rowid>%1;").arg(m_rows - 200));
        const UploadBatch batch = UploadBatch::readUnsent(m_db, 200, 1000000);
        UploadLedger ledger(m_db);
        return bench::timeMs([&] { ledger.markSent(batch, QDateTime::currentDateTime()); });
    }

private:
    SqliteDatabase m_db;
    int m_rows;
};

} // namespace

int main(int argc, char **argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const QString path = folder + QStringLiteral("/bench-upload.db");
    QFile::remove(path);

    MarkingFile small(folder + QStringLiteral("/mark-small.db"), 10000);
    MarkingFile large(folder + QStringLiteral("/mark-large.db"), rows);
    // By turns, so that a slow spell of the disk falls on both sizes alike.
    const bench::Rounds marking = bench::interleave([&] { return large.markOnce(); },
                                                    [&] { return small.markOnce(); }, 15, 3);
    std::printf("marking one batch of 200: %.2f ms at 10,000 rows, %.2f ms at %d rows (median "
                "ratio of 15 rounds x%.2f)\n",
                bench::median(marking.second), bench::median(marking.first), rows,
                marking.medianRatio());

    SqliteDatabase storeDb(path);
    fill(storeDb, rows, rows / 5);
    Session session;
    EntryModel model(session);
    defineScreen(model);
    RecordStore store(storeDb, model);
    store.createTable();

    std::atomic<bool> uploading{false};
    std::atomic<bool> done{false};
    std::thread uploaderThread([&] {
        SqliteDatabase db(path);
        SlowConfirmingTransport transport;
        UploadSigner signer(QStringLiteral("BENCH"), QByteArray(32, 'k'));
        UploadTarget target;
        target.pictureFolder = folder;
        Uploader uploader(db, transport, signer, target);
        while (!done) {
            if (uploading)
                uploader.run();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    int commit = 0;
    // One round: the 99th percentile of 200 commits, with the uploader running or resting.
    const auto round = [&](bool withUploader) {
        uploading = withUploader;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<double> times;
        for (int i = 0; i < CommitsPerRound; ++i, ++commit) {
            model.grid().cell(0, 0).Data = QStringLiteral("LOT-%1").arg(commit / 10);
            model.grid().cell(0, 1).Data = QString::number(commit);
            times.push_back(bench::timeMs([&] { store.write(0, 1, 0, QString()); }));
        }
        uploading = false;
        return percentile99(times);
    };
    const bench::Rounds rounds =
        bench::interleave([&] { return round(true); }, [&] { return round(false); });
    done = true;
    uploaderThread.join();

    std::printf("commit p99 with the uploader running: %.2f ms, resting: %.2f ms (median of %zu "
                "rounds)\n",
                bench::median(rounds.first), bench::median(rounds.second), rounds.first.size());
    std::printf("ratio: %.2f\n", rounds.medianRatio());
    return 0;
}
