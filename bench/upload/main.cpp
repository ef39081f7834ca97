// Whether the uploader holds up the worker's commits. A vm.db of 1,000,000 records (a backlog
// of them unsent) is written by the record store, one commit every 2 ms, while the uploader on
// its own thread and connection sends batches to a transport that answers after 2 ms, and in
// the other rounds while the uploader rests. The sides take turns, 40 short rounds each on the
// same file, so a busy spell of the machine falls on both; each round starts alike (the backlog
// topped up, the log written back, untimed). The ratio is that of the 99th percentiles of all
// the commits of each side: a round of 100 commits is too short for a percentile of its own.
// Also prints the time of marking one batch sent in a file of 10,000 and of 1,000,000 records.
//
//   bench_upload [ROWS] [FOLDER]    (defaults: 1,000,000 rows, a temporary folder)

#include "core/model/entrymodel.h"
#include "core/records/recordschema.h"
#include "core/records/recordstore.h"
#include "core/upload/uploader.h"
#include "core/upload/uploadtransport.h"
#include "support/rounds.h"

#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

using namespace velmora;

namespace {

constexpr int CommitsPerRound = 100;
constexpr auto CommitPause = std::chrono::milliseconds(2);
constexpr int Rounds = 40;
// Unsent rows at the start of an uploading round: more than the uploader sends in one round,
// so that it sends batches for the whole round and never runs dry.
constexpr int Backlog = 100000;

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

// The nearest-rank 99th percentile: the smallest time that 99% of the commits do not exceed.
double percentile99(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const auto rank = std::size_t(std::ceil(0.99 * double(times.size())));
    return times[std::max<std::size_t>(rank, 1) - 1];
}

// A file of `rows` records whose last 200 are sent again and again, one batch at a time, on a
// connection set up as the uploader's.
class MarkingFile
{
public:
    MarkingFile(const QString &path, int rows) : m_db(path), m_rows(rows)
    {
        fill(m_db, rows, 0);
        // The file as a terminal has it after a while: the filling's log written back.
        m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        Uploader::prepareConnection(m_db);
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

// The uploader on a thread and a connection of its own, as the terminal runs it. While it
// rests, its transport fails at once, so that a run in progress ends with the request it is
// making and nothing is sent until it uploads again.
class UploaderThread
{
public:
    UploaderThread(const QString &path, const QString &folder)
        : m_thread([this, path, folder] { loop(path, folder); })
    {}
    ~UploaderThread()
    {
        m_done = true;
        m_thread.join();
    }

    // Starts uploading and returns once the first batch is confirmed.
    void upload()
    {
        const int before = m_batches;
        m_wanted = true;
        while (m_batches == before)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Stops uploading and returns once no run is in progress.
    void rest()
    {
        m_wanted = false;
        while (!m_idle)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int batches() const { return m_batches; }
    // Whether a run ever found nothing left to send while it was wanted.
    bool ranDry() const { return m_ranDry; }

private:
    class Transport : public UploadTransport
    {
    public:
        explicit Transport(UploaderThread &owner) : m_owner(owner) {}
        TransportAnswer post(const QString &, const QByteArray &) override
        {
            if (!m_owner.m_wanted)
                return {false, {}, QStringLiteral("resting")};
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++m_owner.m_batches;
            return {true,
                    QByteArrayLiteral("\x02"
                                      "C\x03"),
                    {}};
        }

    private:
        UploaderThread &m_owner;
    };

    void loop(const QString &path, const QString &folder)
    {
        Uploader::lowerThreadPriority();
        SqliteDatabase db(path);
        Uploader::prepareConnection(db);
        Transport transport(*this);
        UploadSigner signer(QStringLiteral("BENCH"), QByteArray(32, 'k'));
        UploadTarget target;
        target.pictureFolder = folder;
        Uploader uploader(db, transport, signer, target);
        while (!m_done) {
            if (!m_wanted) {
                m_idle = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            m_idle = false;
            if (uploader.run().succeeded && m_wanted)
                m_ranDry = true;
        }
    }

    std::atomic<bool> m_wanted{false};
    std::atomic<bool> m_idle{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_ranDry{false};
    std::atomic<int> m_batches{0};
    std::thread m_thread;
};

// Sets rows of the oldest sent ones unsent again until `backlog` rows are unsent, then writes
// the log back into the file, so that every round starts from the same state.
void prepareRound(SqliteDatabase &db, int backlog)
{
    SqliteStatement count =
        db.prepare(QStringLiteral("select count(*) from vmData where StsSend1='0';"));
    const qint64 unsent = count.step() ? count.integer(0) : 0;
    count.reset();
    if (unsent < backlog / 2)
        db.exec(QStringLiteral("update vmData set StsSend1='0' where rowid in (select rowid from "
                               "vmData where StsSend1='1' order by rowid limit %1);")
                    .arg(backlog - unsent));
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
}

} // namespace

int main(int argc, char **argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const QString path = folder + QStringLiteral("/bench-upload.db");
    QFile::remove(path);

    {
        MarkingFile small(folder + QStringLiteral("/mark-small.db"), 10000);
        MarkingFile large(folder + QStringLiteral("/mark-large.db"), rows);
        // By turns, so that a slow spell of the disk falls on both sizes alike.
        const bench::Rounds marking = bench::interleave([&] { return large.markOnce(); },
                                                        [&] { return small.markOnce(); }, 15, 3);
        std::printf("marking one batch of 200: %.2f ms at 10,000 rows, %.2f ms at %d rows "
                    "(median ratio of 15 rounds x%.2f)\n",
                    bench::median(marking.second), bench::median(marking.first), rows,
                    marking.medianRatio());
    }

    SqliteDatabase storeDb(path);
    fill(storeDb, rows, rows / 5);
    Session session;
    EntryModel model(session);
    defineScreen(model);
    RecordStore store(storeDb, model);
    store.createTable();
    UploaderThread uploader(path, folder);

    int commit = 0;
    // The commit times of every measured round of each side: [0] uploading, [1] resting.
    std::vector<double> times[2];
    std::vector<double> batchesPerRound;
    int roundsRun[2] = {0, 0};
    const auto round = [&](bool uploading) {
        prepareRound(storeDb, Backlog);
        const int batchesBefore = uploader.batches();
        if (uploading)
            uploader.upload();
        std::vector<double> roundTimes;
        for (int i = 0; i < CommitsPerRound; ++i, ++commit) {
            model.grid().cell(0, 0).Data = QStringLiteral("LOT-%1").arg(commit / 10);
            model.grid().cell(0, 1).Data = QString::number(commit);
            roundTimes.push_back(bench::timeMs([&] { store.write(0, 1, 0, QString()); }));
            // A worker's pace, slow as it is, leaves the lock free between commits; commits
            // back to back would keep the uploader from marking at all.
            std::this_thread::sleep_for(CommitPause);
        }
        uploader.rest();
        const int side = uploading ? 0 : 1;
        if (roundsRun[side]++ > 0) { // the first round of each side warms up
            times[side].insert(times[side].end(), roundTimes.begin(), roundTimes.end());
            if (uploading)
                batchesPerRound.push_back(uploader.batches() - batchesBefore);
        }
        return 0.0;
    };
    bench::interleave([&] { return round(true); }, [&] { return round(false); }, Rounds);

    std::printf("uploader: %.0f batches of up to 200 rows a round (median)%s\n",
                bench::median(batchesPerRound),
                uploader.ranDry() ? "; it ran dry: the backlog is too small" : "");
    const char *sides[2] = {"uploading", "resting"};
    for (int side = 0; side < 2; ++side) {
        std::vector<double> t = times[side];
        std::sort(t.begin(), t.end());
        std::printf("commit, uploader %-9s p50 %6.2f ms  p90 %6.2f ms  p99 %6.2f ms  max %7.2f ms "
                    "(%zu commits)\n",
                    sides[side], t[t.size() / 2], t[t.size() * 9 / 10], percentile99(t), t.back(),
                    t.size());
    }
    bench::printRatioLine(percentile99(times[0]) / percentile99(times[1]));
    return 0;
}
