// The uploader's commits skip the flush to the disk while the worker's do not, on one file. A
// power cut may lose marks (their rows only go again); it must never lose a value whose commit
// returned, break the file, or leave a row marked sent that holds anything but what was sent.

#include "../records/powerlossvfs.h"
#include "../records/streamcheck.h"
#include "core/upload/uploader.h"
#include "support/fakeuploadtransport.h"

#include <QFile>
#include <QJsonArray>

#include <set>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::FakeUploadTransport;
using velmora::test::PowerLossVfs;
namespace stream = velmora::test::stream;

namespace {

// What the server was sent: each record's cell with its value, and the history rows' IDs.
struct Sent {
    std::set<std::pair<stream::Cell, QString>> records;
    std::set<QString> audit;
};

// Writes the stream from write `first` on through the power-loss disk, with an upload run after
// every third write, until the power goes; gives the number of the write in progress at the cut.
int writeAndUploadUntilThePowerGoes(const QString &path, int first,
                                    std::map<stream::Cell, int> &onDisk, Sent &sent)
{
    Session session;
    EntryModel model(session);
    stream::defineScreen(model);
    FakeUploadTransport transport([&sent](const QByteArray &body) {
        const QJsonObject batch = test::framedJson(body, "Value");
        for (const QJsonValue &row : batch.value(u"records"_s).toArray())
            sent.records.insert({{row[u"KeyDat"_s].toString(), row[u"Address"_s].toString()},
                                 row[u"Dat"_s].toString()});
        for (const QJsonValue &row : batch.value(u"audit"_s).toArray())
            sent.audit.insert(row[u"AuditID"_s].toString());
        return FakeUploadTransport::confirmed();
    });
    UploadSigner signer(u"T-07"_s, QByteArray(32, 'k'));
    int i = first;
    try {
        SqliteDatabase storeDb(path, PowerLossVfs::name());
        RecordStore store(storeDb, model);
        store.createTable();
        SqliteDatabase uploaderDb(path, PowerLossVfs::name());
        Uploader::prepareConnection(uploaderDb);
        // Checkpoints every few writes on both connections, so cuts land inside them too.
        storeDb.exec(u"PRAGMA wal_autocheckpoint=16;"_s);
        UploadTarget target;
        target.checkpointPages = 16;
        Uploader uploader(uploaderDb, transport, signer, target);
        for (;; ++i) {
            stream::write(store, model, i);
            onDisk[stream::cellOf(i)] = i;
            if (i % 3 == 2)
                uploader.run(); // a cut in the run ends it; the next write meets the dead disk
        }
    } catch (const Error &) {
        // the cut
    }
    return i;
}

bool hasTable(SqliteDatabase &db, const QString &name)
{
    SqliteStatement select =
        db.prepare(u"select 1 from sqlite_master where type='table' and name=?1;"_s);
    select.bind(1, name);
    return select.step();
}

// Every row marked sent holds what the server was sent.
void expectOnlySentRowsMarked(const QString &path, const Sent &sent)
{
    SqliteDatabase db(path, PowerLossVfs::name());
    if (hasTable(db, u"vmData"_s)) {
        SqliteStatement records =
            db.prepare(u"select KeyDat, Address, Dat from vmData where StsSend1='1';"_s);
        while (records.step()) {
            EXPECT_TRUE(sent.records.count({{records.text(0), records.text(1)}, records.text(2)}))
                << "marked sent but never sent: " << records.text(2).toStdString();
        }
    }
    if (hasTable(db, u"vmAudit"_s)) {
        SqliteStatement audit = db.prepare(u"select AuditID from vmAudit where StsSend1='1';"_s);
        while (audit.step())
            EXPECT_TRUE(sent.audit.count(audit.text(0))) << audit.text(0).toStdString();
    }
}

TEST(UploadPowerLoss, ACutLosesAtMostMarksNeverACommittedValue)
{
    const std::uint64_t seed = stream::testSeed();
    SCOPED_TRACE(stream::seedTrace(seed));
    std::mt19937_64 random(seed);
    PowerLossVfs &vfs = PowerLossVfs::instance();
    for (int file = 0; file < 6; ++file) {
        stream::CutFile f;
        ASSERT_TRUE(f.dir.isValid());
        Sent sent;
        for (int cut = 0; cut < 10; ++cut) {
            SCOPED_TRACE("file " + std::to_string(file) + ", cut " + std::to_string(cut) + " " +
                         vfs.cutPowerAtRandom(400, random));
            const int inProgress = writeAndUploadUntilThePowerGoes(f.path, f.next, f.onDisk, sent);
            ASSERT_TRUE(vfs.powerIsCut()) << "a write failed with the power on";
            vfs.powerOn();
            QFile::remove(f.path + u"-shm"_s);
            stream::checkAfterCut(f.path, f.onDisk, inProgress, PowerLossVfs::name());
            expectOnlySentRowsMarked(f.path, sent);
            ASSERT_FALSE(HasFailure());
            f.next = inProgress + 1;
        }
    }
}

} // namespace
