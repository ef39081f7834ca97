// The store against a real disk: a writer process killed at random points of its writes, and
// databases that cannot be written (read-only, locked by another process, full).

#include "recordstorefixture.h"
#include "streamcheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <thread>

#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::RecordStoreTest;
namespace stream = velmora::test::stream;

namespace {

const QString Writer = QStringLiteral(VELMORA_RECORDS_WRITER);

// Starts the writer process and waits until it has printed at least `lines` lines.
void startWriter(QProcess &process, const QStringList &arguments, int lines)
{
    process.start(Writer, arguments);
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
    QElapsedTimer timer;
    timer.start();
    while (process.peek(1 << 20).count('\n') < lines) {
        ASSERT_TRUE(process.waitForReadyRead(10000))
            << "the writer stopped: " << process.readAllStandardError().toStdString();
        ASSERT_LT(timer.elapsed(), 120000);
    }
}

// A kill of the process cannot show whether a commit reached the disk itself; these settings
// are what makes a returned write survive a loss of power, and a lock end in an error.
TEST_F(RecordStoreTest, EveryConnectionIsOpenedForDurableWrites)
{
    const struct {
        QString pragma;
        QString expected;
    } settings[] = {
        {u"synchronous"_s, u"2"_s}, // FULL
        {u"journal_mode"_s, u"wal"_s},
    }; // the wait for a lock is a handler of the connection: the lock tests below time it
    SqliteDatabase second(dbPath());
    for (SqliteDatabase *connection : {&db, &second}) {
        for (const auto &setting : settings) {
            SqliteStatement pragma = connection->prepare(u"PRAGMA "_s + setting.pragma + u";"_s);
            ASSERT_TRUE(pragma.step());
            EXPECT_EQ(pragma.text(0), setting.expected) << setting.pragma.toStdString();
        }
    }
    EXPECT_LE(SqliteDatabase::BusyTimeoutMs, 2000);
}

// The last write the writer reported as returned, or -1.
int lastReturned(QProcess &process)
{
    int last = -1;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            last = std::max(last, line.toInt());
    }
    return last;
}

TEST(RecordStoreCrash, EveryReturnedWriteSurvivesAKillAtARandomPoint)
{
    const std::uint64_t seed = stream::testSeed();
    SCOPED_TRACE(stream::seedTrace(seed));
    std::mt19937_64 random(seed);
    stream::CutFile f;
    ASSERT_TRUE(f.dir.isValid());
    // Runs on the same file, each killed after a random number of writes and a random pause,
    // so that the kill lands anywhere in a write, a commit or a checkpoint.
    for (int run = 0; run < 5; ++run) {
        const int writes = std::uniform_int_distribution(1, 200)(random);
        const auto pause =
            std::chrono::microseconds(std::uniform_int_distribution(0, 5000)(random));
        SCOPED_TRACE("run " + std::to_string(run) + ": kill after write " +
                     std::to_string(f.next + writes) + " and " + std::to_string(pause.count()) +
                     " µs");
        QProcess writer;
        startWriter(writer, {u"write"_s, f.path, QString::number(f.next)}, writes);
        std::this_thread::sleep_for(pause);
        writer.kill(); // SIGKILL: no clean-up of any kind in the writer
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
        const int last = lastReturned(writer);
        ASSERT_GE(last, f.next + writes - 1);
        for (int i = f.next; i <= last; ++i)
            f.onDisk[stream::cellOf(i)] = i;
        // One write past the last reported one may have returned before the kill.
        stream::checkAfterCut(f.path, f.onDisk, last + 1);
        ASSERT_FALSE(HasFailure());
        f.next = last + 2;
    }
}

// Checks the message of a failed write and that the cell still holds the value.
void expectWriteFailure(RecordStore &store, EntryModel &model, const QString &path,
                        const QString &reason, const QString &value = u"unsaved"_s)
{
    model.grid().cell(0, 1).Data = value;
    try {
        store.write(0, 1, 0, QString());
        ADD_FAILURE() << "the write did not fail";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(u"に値を保存できません"_s));
        EXPECT_TRUE(error.message().contains(reason)) << error.message().toStdString();
    }
    EXPECT_EQ(model.grid().at(0, 1).Data, value);
}

TEST_F(RecordStoreTest, LockedDatabaseFailsFastAndWorksOnceReleased)
{
    commit(0, 1, u"before"_s);
    QProcess locker;
    startWriter(locker, {u"lock"_s, dbPath()}, 1);
    QElapsedTimer timer;
    timer.start();
    expectWriteFailure(store, model, dbPath(), u"他のプログラムが使用中です"_s);
    EXPECT_LT(timer.elapsed(), 5000) << "a lock must give an error, not a frozen screen";

    locker.closeWriteChannel();
    ASSERT_TRUE(locker.waitForFinished(10000));
    EXPECT_EQ(locker.exitCode(), 0);
    commit(0, 1, u"after"_s);
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s).value(u"Dat"_s), u"text:after"_s);
}

TEST_F(RecordStoreTest, FullDatabaseFailsAndWorksOnceThereIsRoom)
{
    commit(0, 1, u"before"_s);
    SqliteStatement pages = db.prepare(u"PRAGMA page_count;"_s);
    ASSERT_TRUE(pages.step());
    db.exec(u"PRAGMA max_page_count=%1;"_s.arg(pages.integer(0)));
    // A value that needs pages the file may not take.
    expectWriteFailure(store, model, dbPath(), u"ディスクの空き容量が足りません"_s,
                       QString(200000, u'x'));

    db.exec(u"PRAGMA max_page_count=1073741823;"_s);
    commit(0, 2, QString(200000, u'y'));
    commit(0, 1, u"after"_s);
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s).value(u"Dat"_s), u"text:after"_s);
    stream::expectIntact(db);
}

// Opens a connection the way a user without write permission would: root ignores file modes,
// so the opening itself runs under the unprivileged user "nobody".
std::unique_ptr<SqliteDatabase> openAsUnprivileged(const QString &path)
{
    const bool root = geteuid() == 0;
    if (root && seteuid(65534) != 0)
        return nullptr;
    std::unique_ptr<SqliteDatabase> db;
    try {
        db = std::make_unique<SqliteDatabase>(path);
    } catch (const Error &) {
    }
    if (root && seteuid(0) != 0)
        std::abort();
    return db;
}

TEST_F(RecordStoreTest, ReadOnlyDatabaseFailsEveryWriteAndStillReads)
{
    commit(0, 1, u"stored before"_s);
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(dbPath(), readOnly));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnly | QFile::ExeOwner | QFile::ExeGroup |
                                                      QFile::ExeOther | QFile::WriteOwner));
    const std::unique_ptr<SqliteDatabase> readOnlyDb = openAsUnprivileged(dbPath());
    ASSERT_TRUE(readOnlyDb);
    EXPECT_TRUE(readOnlyDb->isReadOnly());
    RecordStore readOnlyStore(*readOnlyDb, model);
    readOnlyStore.createTable();

    expectWriteFailure(readOnlyStore, model, dbPath(), u"書き込みが禁止されています"_s);
    expectWriteFailure(readOnlyStore, model, dbPath(), u"書き込みが禁止されています"_s);
    const std::vector<StoredCellValue> read = readOnlyStore.read();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].data, u"stored before"_s);
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s).value(u"Dat"_s), u"text:stored before"_s);
    QFile::setPermissions(dbPath(), readOnly | QFile::WriteOwner);
}

} // namespace
