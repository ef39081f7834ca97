// Latency of RecordStore::write against a bare prepared SQLite upsert of the same row, with the
// same durability (both connections come from SqliteDatabase: WAL, synchronous FULL), measured
// side by side: each round times one write of each kind, in alternating order.
//
//   bench_recordstore [ROUNDS] [FOLDER]    (defaults: 400 rounds, a temporary folder)

#include "core/entry/entrydocument.h"
#include "core/model/entrymodel.h"
#include "core/records/recordstore.h"
#include "support/fakescreen.h"
#include "support/rounds.h"

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

using namespace velmora;

namespace {

// The data cell at row 20, column 5 is the one that BareUpsert writes under the fixed address
// "@R20C5" and the description "測定値 20-5".
constexpr int Rows = 40;
constexpr int Columns = 10;
constexpr int DataRow = 20;
constexpr int DataColumn = 5;

// There are 18 parameters, and the sending columns are fixed literals. A conflict on the six key
// columns rewrites the data and resets the sending state, so runs that repeat a key keep updating
// one row.
const char *const UpsertSql =
    "insert into vmData (DocID,DocVer,KeyDat,ScrnID,Address,Cnt,RowNum,ColNum,RowCtrl,CellType,"
    "Dsc,Dat,DataDef,DataFmt,ParamID,Param,DateSent,TimeSent,StsSend1,StsSend2,DevID,PsnEnt,"
    "DateEnt,TimeEnt,RsnCode) values (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,'',"
    "'','0','0','',?17,'','',?18) on conflict (DocID,DocVer,KeyDat,ScrnID,Address,Cnt) do update "
    "set Dat=excluded.Dat,DataDef=excluded.DataDef,DataFmt=excluded.DataFmt,"
    "ParamId=excluded.ParamId,Param=excluded.Param,DateSent='',TimeSent='',StsSend1='0',"
    "StsSend2='0',DevID='',PsnEnt=excluded.PsnEnt,DateEnt='',TimeEnt='',"
    "RsnCode=excluded.RsnCode;";

// An inspection sheet of 40 x 10 cells whose record key is two cells of the first row.
void defineScreen(EntryModel &model)
{
    // These match the literals that BareUpsert::run binds, so both sides write rows of the same
    // shape.
    model.state().DocID = QStringLiteral("QC-100");
    model.state().DocVer = QStringLiteral("3");
    model.state().ScrnID = QStringLiteral("S1");
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            TCellAttr &cell = model.grid().cell(r, c);
            cell.setCellType(QStringLiteral("N"));
            cell.Address = QStringLiteral("@R%1C%2").arg(r).arg(c);
            cell.Desc = QStringLiteral("測定値 %1-%2").arg(r).arg(c);
        }
    }
    model.grid().cell(0, 0).Data = QStringLiteral("LOT-0001");
    model.grid().cell(0, 1).Data = QStringLiteral("A");
    // The key is the two cells of row 0; the bare side binds KeyDat as the lot followed by ";A" to
    // match.
    model.setKey(QStringLiteral("@R0C0,@R0C1"));
}

QString valueOf(int i)
{
    // The index becomes a two-decimal text: 1234 gives "12.34", and 7 gives "0.07".
    return QStringLiteral("%1.%2").arg(i / 100).arg(i % 100, 2, 10, QLatin1Char('0'));
}

// The same row as the store writes, bound straight from UTF-8 bytes.
class BareUpsert
{
public:
    explicit BareUpsert(SqliteDatabase &db) : m_db(db.handle())
    {
        // The statement is prepared once and reused by every run through reset.
        sqlite3_prepare_v2(m_db, UpsertSql, -1, &m_stmt, nullptr);
    }
    ~BareUpsert() { sqlite3_finalize(m_stmt); }
    // Copying is deleted, so the statement is finalized only once.
    BareUpsert(const BareUpsert &) = delete;
    BareUpsert &operator=(const BareUpsert &) = delete;

    void run(const QByteArray &key, const QByteArray &value)
    {
        // The same text goes to Dat (12) and DataFmt (14), as the store side passes valueOf(i) for
        // both.
        const QByteArray formatted = value;
        text(1, "QC-100");
        text(2, "3");
        text(3, key);
        text(4, "S1");
        text(5, "@R20C5");
        sqlite3_bind_int64(m_stmt, 6, 0);
        sqlite3_bind_int64(m_stmt, 7, DataRow);
        sqlite3_bind_int64(m_stmt, 8, DataColumn);
        sqlite3_bind_int64(m_stmt, 9, -1);
        text(10, "N");
        text(11, QByteArray("測定値 20-5"));
        text(12, value);
        text(13, "");
        text(14, formatted);
        sqlite3_bind_int64(m_stmt, 15, 0);
        text(16, "");
        text(17, "");
        text(18, "");
        // A failed step is reported, and the round is still timed.
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            std::fprintf(stderr, "bare upsert failed: %s\n", sqlite3_errmsg(m_db));
        // The reset lets the next run step again; the bindings are replaced on that run.
        sqlite3_reset(m_stmt);
    }

private:
    void text(int index, const QByteArray &bytes)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as the QByteArray made
        // from "QC-100" may end after the call.
        sqlite3_bind_text(m_stmt, index, bytes.constData(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

double mean(const std::vector<double> &values)
{
    // Callers always pass rounds ≥ 7, so the vector is never empty here.
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// newKey: every round stores under a new lot (inserts); otherwise the same row is rewritten.
// The first side is the record store's write, the second the bare upsert, in microseconds.
bench::Rounds measure(const QString &folder, int rounds, bool newKey)
{
    const QString tag = newKey ? QStringLiteral("insert") : QStringLiteral("update");
    // Each side and each mode get a file of their own, so neither side's rows or log weigh on the
    // other.
    SqliteDatabase storeDb(folder + QStringLiteral("/store-") + tag + QStringLiteral(".db"));
    SqliteDatabase bareDb(folder + QStringLiteral("/bare-") + tag + QStringLiteral(".db"));
    Session session;
    test::FakeScreen screen;
    EntryDocument document(session, storeDb, screen);
    EntryModel &model = document.model();
    defineScreen(model);
    RecordStore &store = document.records();
    store.createTable();
    // A store is created here only to give the bare file the same table.
    RecordStore(bareDb, model).createTable();
    BareUpsert bare(bareDb);

    int storeRound = 0;
    int bareRound = 0;
    const auto lotOf = [newKey](int i) {
        // With newKey, round i stores under LOT-i, a row not yet present, so each write inserts.
        return newKey ? QStringLiteral("LOT-%1").arg(i) : QStringLiteral("LOT-0001");
    };
    const auto storeWrite = [&] {
        const int i = storeRound++;
        // The key and the value are set before the timer starts, so only the write is timed.
        document.setQuietly({0, 0}, lotOf(i));
        document.setQuietly({DataRow, DataColumn}, valueOf(i), valueOf(i));
        // Milliseconds times 1000 give microseconds.
        return 1000 * bench::timeMs([&] { store.write(DataRow, DataColumn, 0, QString()); });
    };
    const auto bareWrite = [&] {
        const int i = bareRound++;
        const QByteArray key = (lotOf(i) + QStringLiteral(";A")).toUtf8();
        const QByteArray value = valueOf(i).toUtf8();
        return 1000 * bench::timeMs([&] { bare.run(key, value); });
    };
    // The warm-ups are a tenth of the rounds (400 gives 40); they also advance the round counters,
    // so recorded rounds still get new lots.
    return bench::interleave(storeWrite, bareWrite, rounds, rounds / 10);
}

void report(const char *name, const bench::Rounds &t)
{
    std::printf("%s: mean write %.1f us, bare upsert %.1f us, added median %.1f us\n", name,
                mean(t.first), mean(t.second), bench::median(t.first) - bench::median(t.second));
    bench::printComparison("record store write", "bare prepared upsert", "us", t);
}

} // namespace

int main(int argc, char **argv)
{
    // A count below kRounds, or a non-number (atoi gives 0), is raised to 7.
    const int rounds = argc > 1 ? std::max(bench::kRounds, std::atoi(argv[1])) : 400;
    QTemporaryDir temporary;
    const QString folder =
        argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : temporary.path();
    std::printf("record store write vs bare prepared upsert, WAL + synchronous FULL, %d rounds "
                "in %s\n",
                rounds, folder.toLocal8Bit().constData());
    try {
        const bench::Rounds update = measure(folder, rounds, false);
        report("update", update);
        report("insert", measure(folder, rounds, true));
        // Only the update ratio goes on the line that scripts read; the insert figures are printed
        // only.
        bench::printRatioLine(update.medianRatio());
    } catch (const Error &error) {
        // An Error from opening a database or writing ends the run with its message and exit code
        // 1.
        std::fprintf(stderr, "%s\n", error.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
