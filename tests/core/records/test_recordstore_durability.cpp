// The store against a real disk: a writer process killed in the middle of its writes, and
// databases that cannot be written (read-only, locked by another process, full).

#include "recordstorefixture.h"
#include "writestream.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <map>
#include <set>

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

// The numbers of the writes the writer reported as returned.
std::set<int> returnedWrites(QProcess &process)
{
    std::set<int> written;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.isEmpty())
            written.insert(line.toInt());
    }
    return written;
}

void expectIntact(SqliteDatabase &db)
{
    SqliteStatement check = db.prepare(u"PRAGMA integrity_check;"_s);
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), u"ok"_s);
}

// The stored value of each (lot, address), by the number of the write that stored it.
std::map<std::pair<QString, QString>, int> storedWrites(SqliteDatabase &db)
{
    std::map<std::pair<QString, QString>, int> found;
    SqliteStatement select = db.prepare(u"select KeyDat, Address, Dat from vmData;"_s);
    while (select.step()) {
        const int i = stream::indexOf(select.text(2));
        EXPECT_GE(i, 0) << "a stored value was changed: " << select.text(2).toStdString();
        found[{select.text(0), select.text(1)}] = i;
    }
    return found;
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
        {u"busy_timeout"_s, QString::number(SqliteDatabase::BusyTimeoutMs)},
    };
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

TEST(RecordStoreCrash, EveryReturnedWriteSurvivesAKillInTheMiddleOfWriting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"vm.db"_s);
    std::set<int> returned;
    int next = 0;
    // Runs on the same file, each killed at another point of its stream; together they pass
    // the first automatic checkpoint of the log.
    for (int killAfter : {40, 120, 300, 600}) {
        QProcess writer;
        startWriter(writer, {u"write"_s, path, QString::number(next)}, killAfter);
        writer.kill(); // SIGKILL: no clean-up of any kind in the writer
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
        const std::set<int> run = returnedWrites(writer);
        ASSERT_GE(static_cast<int>(run.size()), killAfter);
        returned.insert(run.begin(), run.end());
        next = *run.rbegin() + 1;
    }

    SqliteDatabase db(path);
    expectIntact(db);
    const auto found = storedWrites(db);
    for (int i : returned) {
        const auto place = found.find({stream::lot(i), stream::address(stream::column(i))});
        ASSERT_NE(place, found.end()) << "write " << i << " was lost";
        // The same cell may have been written again later, by a returned write or by the
        // one in progress when the writer was killed; never by an older one.
        EXPECT_GE(place->second, i) << "write " << i << " was lost";
        EXPECT_LE(place->second, next) << "write " << place->second << " was never made";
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
    expectIntact(db);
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
    RecordStore readOnlyStore(*readOnlyDb, model, &port);
    readOnlyStore.createTable();

    expectWriteFailure(readOnlyStore, model, dbPath(), u"書き込みが禁止されています"_s);
    expectWriteFailure(readOnlyStore, model, dbPath(), u"書き込みが禁止されています"_s);
    readOnlyStore.read();
    EXPECT_EQ(model.grid().at(0, 1).Data, u"stored before"_s);
    EXPECT_EQ(stored(u"L1"_s, u"@A"_s).value(u"Dat"_s), u"text:stored before"_s);
    QFile::setPermissions(dbPath(), readOnly | QFile::WriteOwner);
}

} // namespace
