/*
 * Wraps the SQLite C API in two owning classes. SqliteDatabase holds one connection and creates
 * SqliteStatement objects through prepare. Each statement keeps a pointer back to the database
 * that made it, and reads that database's path and last error when it reports a failure. Every
 * failure in opening, exec, prepare, binding or stepping is thrown as an Error that names the
 * file. A statement's messages go through that pointer, so a statement must not outlive its
 * database; a moved-from statement holds a null handle.
 */
#include "records/sqlitedatabase.h"

#include "common/error.h"

#include <sqlite3.h>

#include <utility>

namespace velmora {

SqliteDatabase::SqliteDatabase(const QString &path) : m_path(path)
{
    // READWRITE with CREATE makes the file when it is missing. A failed open can still hand back a
    // handle. The message then comes from that handle if there is one, otherwise from the result
    // code. The handle is closed here because a constructor that throws never runs the destructor.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                      : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw Error(QStringLiteral("データベース %1 を開けません: %2").arg(path, message));
    }
    // Turns on extended result codes, so failures carry SQLite's finer-grained codes rather than
    // only the primary ones.
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteDatabase::~SqliteDatabase()
{
    // sqlite3_close_v2 defers the real close until every statement still open has been finalised.
    sqlite3_close_v2(m_db);
}

QString SqliteDatabase::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

void SqliteDatabase::exec(const QString &sql)
{
    char *message = nullptr;
    // sqlite3_exec runs each statement in sql in turn and stops at the first error. Its message
    // buffer belongs to SQLite and is freed with sqlite3_free before throwing.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : lastError();
        sqlite3_free(message);
        throw Error(QStringLiteral("データベース %1: %2").arg(m_path, text));
    }
}

SqliteStatement SqliteDatabase::prepare(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // The byte length is passed, so the text need not be scanned for its end. The tail pointer is
    // null, so only the first statement in sql is prepared and any text after it is ignored.
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()),
                                      &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw Error(QStringLiteral("データベース %1: %2").arg(m_path, lastError()));
    return SqliteStatement(*this, stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        // Finalises the statement already held before taking over the other one, so nothing is
        // leaked. Self-assignment is skipped, so the handle is not finalised while it is still
        // held.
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
        throw Error(QStringLiteral("データベース %1 (%2): %3")
                        .arg(m_db->path(), QString::fromLatin1(what), m_db->lastError()));
}

void SqliteStatement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this call returns.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                            SQLITE_TRANSIENT),
          "bind");
}

void SqliteStatement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value), "bind");
}

void SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index), "bind");
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message is read before sqlite3_reset, because the reset would report the same error
    // again and leave the statement ready to be stepped anew.
    const QString message = m_db->lastError();
    sqlite3_reset(m_stmt);
    throw Error(QStringLiteral("データベース %1: %2").arg(m_db->path(), message));
}

void SqliteStatement::run()
{
    // Any rows are read and discarded; an error throws out of step.
    while (step()) {
    }
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // Rewinds the statement and sets every parameter back to NULL, so a reused statement must be
    // bound again.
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
    // sqlite3_column_text is called before sqlite3_column_bytes, so the count is the length of the
    // UTF-8 text. A NULL column gives a null QString.
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QVariant SqliteStatement::value(int column) const
{
    // A BLOB falls to the default case and is read as UTF-8 text.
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
