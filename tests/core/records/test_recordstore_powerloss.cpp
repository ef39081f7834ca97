// The store on a disk that loses its power: a returned write must be on the disk itself, not
// only in the operating system's cache, which a killed process keeps but a power cut does not.

#include "powerlossvfs.h"
#include "streamcheck.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::PowerLossVfs;
namespace stream = velmora::test::stream;

namespace {

// Writes the stream from write `first` on through the power-loss disk until the power goes;
// records every write that returned and gives the number of the one in progress at the cut.
int writeUntilThePowerGoes(const QString &path, int first, std::map<stream::Cell, int> &onDisk)
{
    Session session;
    EntryModel model(session);
    stream::defineScreen(model);
    int i = first;
    try {
        SqliteDatabase db(path, PowerLossVfs::name());
        // Checkpoints every few writes, so that cuts land inside checkpoints too.
        db.exec(u"PRAGMA wal_autocheckpoint=16;"_s);
        RecordStore store(db, model);
        store.createTable();
        for (;; ++i) {
            stream::write(store, model, i);
            onDisk[stream::cellOf(i)] = i;
        }
    } catch (const Error &) {
        // the cut; the connection closed with every operation failing, as on a dead machine
    }
    return i;
}

TEST(RecordStorePowerLoss, EveryReturnedWriteSurvivesAPowerCutAtARandomPoint)
{
    const std::uint64_t seed = stream::testSeed();
    SCOPED_TRACE(stream::seedTrace(seed));
    std::mt19937_64 random(seed);
    PowerLossVfs &vfs = PowerLossVfs::instance();
    // Fresh files, so that cuts also land while the file and the table are made; then many cuts
    // on each file, each at a random operation: in an insert, an update, a commit, a checkpoint.
    for (int file = 0; file < 20; ++file) {
        stream::CutFile f;
        ASSERT_TRUE(f.dir.isValid());
        for (int cut = 0; cut < 15; ++cut) {
            SCOPED_TRACE("file " + std::to_string(file) + ", cut " + std::to_string(cut) + " " +
                         vfs.cutPowerAtRandom(300, random));
            const int inProgress = writeUntilThePowerGoes(f.path, f.next, f.onDisk);
            ASSERT_TRUE(vfs.powerIsCut()) << "a write failed with the power on";
            vfs.powerOn();
            QFile::remove(f.path + u"-shm"_s); // memory, gone with the power
            // Through the same disk, now powered: its syncs cost no real flush.
            stream::checkAfterCut(f.path, f.onDisk, inProgress, PowerLossVfs::name());
            ASSERT_FALSE(HasFailure());
            f.next = inProgress + 1;
        }
    }
}

} // namespace
