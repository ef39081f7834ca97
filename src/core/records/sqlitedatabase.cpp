#include "core/records/sqlitedatabase.h"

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
// the file without ever blocking the terminal's writes. The busy timeout is short because all
// work runs on the screen's thread: a lock held by another program becomes an error message.
void SqliteDatabase::applyDurabilitySettings()
{
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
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

void SqliteDatabase::exec(const QString &sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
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

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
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

} // namespace velmora
