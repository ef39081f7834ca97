#include "core/records/sqlitedatabase.h"

#include "core/common/busyindicator.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <thread>

#include <sqlite3.h>

#include <utility>

namespace velmora {

QString SqliteError::reason() const
{
    switch (m_code & 0xff) {
    case SQLITE_READONLY:
        return QStringLiteral("書き込みが禁止されています");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("他のプログラムが使用中です");
    case SQLITE_FULL:
        return QStringLiteral("ディスクの空き容量が足りません");
    case SQLITE_IOERR:
        return QStringLiteral("ディスクの読み書きに失敗しました");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("ファイルを開けません");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("ファイルが壊れています");
    default:
        return QStringLiteral("データベースのエラーです");
    }
}

SqliteDatabase::SqliteDatabase(const QString &path, const QByteArray &vfs) : m_path(path)
{
    open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    applyDurabilitySettings();
}

SqliteDatabase::SqliteDatabase(const QString &path, ReadOnly) : m_path(path)
{
    open(SQLITE_OPEN_READONLY, {});
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::openForReading(const QString &path)
{
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(path, ReadOnly{}));
}

void SqliteDatabase::open(int flags, const QByteArray &vfs)
{
    const int rc = sqlite3_open_v2(m_path.toUtf8().constData(), &m_db, flags,
                                   vfs.isEmpty() ? nullptr : vfs.constData());
    if (rc != SQLITE_OK) {
        const QString message =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqliteError(QStringLiteral("データベース %1 を開けません: %2").arg(m_path, message),
                          rc, message);
    }
    sqlite3_extended_result_codes(m_db, 1);
}

// Every value the worker commits must survive a crash of the program and a loss of power once
// the write has returned. synchronous=FULL makes each commit wait for the disk; the write-ahead
// log needs one flush per commit (a rollback journal needs several) and lets other programs read
// the file without ever blocking the terminal's writes. The wait for a lock is short because all
// work runs on the screen's thread: a lock held by another program becomes an error message; the
// screen's own connection waits longer, with the wait cursor (setBusyIndicator).
void SqliteDatabase::applyDurabilitySettings()
{
    sqlite3_busy_handler(m_db, &SqliteDatabase::waitForLock, this);
    exec(QStringLiteral("PRAGMA synchronous=FULL;"));
    if (isReadOnly())
        return; // the journal mode is part of the file; a read-only file keeps its own
    try {
        exec(QStringLiteral("PRAGMA journal_mode=WAL;"));
    } catch (const SqliteError &) {
        // Another program holds the file just now: this connection stays in the file's mode,
        // which is still durable with synchronous=FULL. The next start switches it.
    }
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close_v2(m_db);
}

QString SqliteDatabase::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

int SqliteDatabase::lastErrorCode() const
{
    return sqlite3_extended_errcode(m_db);
}

int SqliteDatabase::changes() const
{
    return sqlite3_changes(m_db);
}

bool SqliteDatabase::isReadOnly() const
{
    return sqlite3_db_readonly(m_db, "main") == 1;
}

void SqliteDatabase::rollbackIfOpen() noexcept
{
    if (sqlite3_get_autocommit(m_db) == 0)
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
}

void SqliteDatabase::fail(const QString &what) const
{
    throw SqliteError(QStringLiteral("データベース %1: %2").arg(m_path, what), lastErrorCode(),
                      what);
}

// Waits in naps for the lock another connection holds, and shows the busy indicator
// meanwhile; returns 0 (SQLITE_BUSY for the statement) once the wait is over. The first naps
// are a tenth of a millisecond: the uploader holds the lock for less than a millisecond, and a
// commit that arrives meanwhile goes on as soon as it is free. A longer hold (another program)
// is then polled in naps that grow to 20 ms.
int SqliteDatabase::waitForLock(void *self, int count)
{
    auto *db = static_cast<SqliteDatabase *>(self);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (count == 0) {
        db->m_waitStarted = now;
        if (db->m_busy && !db->m_busyShown) {
            db->m_busyShown = true;
            db->m_busy->busyBegin();
        }
    }
    const int limit = db->m_busy ? IndicatedWaitMs : BusyTimeoutMs;
    if (now - db->m_waitStarted >= limit)
        return 0;
    constexpr int ShortNaps = 20;
    if (count < ShortNaps)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    else
        sqlite3_sleep(std::min(count - ShortNaps + 1, 20));
    return 1;
}

void SqliteDatabase::endLockWait() noexcept
{
    if (!m_busyShown)
        return;
    m_busyShown = false;
    m_busy->busyEnd();
}

void SqliteDatabase::exec(const QString &sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    endLockWait();
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : lastError();
        sqlite3_free(message);
        fail(text);
    }
}

SqliteStatement SqliteDatabase::prepare(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(lastError());
    return SqliteStatement(*this, stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr))
{}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::check(int rc, const char *what) const
{
    if (rc != SQLITE_OK)
        throw SqliteError(QStringLiteral("データベース %1 (%2): %3")
                              .arg(m_db->path(), QString::fromLatin1(what), m_db->lastError()),
                          m_db->lastErrorCode(), m_db->lastError());
}

int SqliteStatement::parameter(const char *name) const
{
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    if (index == 0) {
        const QString detail = QStringLiteral("no parameter %1").arg(QLatin1String(name));
        throw SqliteError(QStringLiteral("データベース %1: %2").arg(m_db->path(), detail),
                          SQLITE_RANGE, detail);
    }
    return index;
}

void SqliteStatement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                            SQLITE_TRANSIENT),
          "bind");
}

void SqliteStatement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value), "bind");
}

void SqliteStatement::bind(int index, const SqliteValue &value)
{
    check(value.handle() ? sqlite3_bind_value(m_stmt, index, value.handle())
                         : sqlite3_bind_null(m_stmt, index),
          "bind");
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    m_db->endLockWait();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString message = m_db->lastError();
    const int code = m_db->lastErrorCode();
    sqlite3_reset(m_stmt);
    throw SqliteError(QStringLiteral("データベース %1: %2").arg(m_db->path(), message), code,
                      message);
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QVariant SqliteStatement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(integer(column));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    default:
        return QVariant(text(column));
    }
}

SqliteValue SqliteStatement::stored(int column) const
{
    sqlite3_value *copy = sqlite3_value_dup(sqlite3_column_value(m_stmt, column));
    if (!copy)
        throw SqliteError(QStringLiteral("データベース %1: 値を読めません").arg(m_db->path()),
                          SQLITE_NOMEM, QStringLiteral("out of memory"));
    return SqliteValue(copy);
}

void SqliteValue::Free::operator()(sqlite3_value *value) const noexcept
{
    sqlite3_value_free(value);
}

bool SqliteValue::isNull() const
{
    return !m_value || sqlite3_value_type(m_value.get()) == SQLITE_NULL;
}

bool SqliteValue::isInteger() const
{
    return m_value && sqlite3_value_type(m_value.get()) == SQLITE_INTEGER;
}

qint64 SqliteValue::integer() const
{
    return m_value ? sqlite3_value_int64(m_value.get()) : 0;
}

double SqliteValue::real() const
{
    return m_value ? sqlite3_value_double(m_value.get()) : 0.0;
}

QByteArray SqliteValue::bytes() const
{
    if (isNull())
        return QByteArray();
    const int type = sqlite3_value_type(m_value.get());
    const void *data = type == SQLITE_BLOB
                           ? sqlite3_value_blob(m_value.get())
                           : static_cast<const void *>(sqlite3_value_text(m_value.get()));
    return QByteArray(static_cast<const char *>(data), sqlite3_value_bytes(m_value.get()));
}

} // namespace velmora
