#pragma once

#include "core/common/error.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace velmora {

class BusyIndicator;
class SqliteStatement;

// A copy of one stored value with its own type (NULL, integer, real, text or blob), kept
// beyond the statement that read it: binding it again compares or stores the very same bytes.
class SqliteValue
{
public:
    SqliteValue() = default;
    explicit SqliteValue(sqlite3_value *copy) : m_value(copy, Free{}) {}

    bool isNull() const;
    bool isInteger() const;
    qint64 integer() const;
    double real() const;
    // The stored bytes of a text or blob, as they are (not necessarily UTF-8).
    QByteArray bytes() const;
    sqlite3_value *handle() const { return m_value.get(); }

private:
    struct Free {
        void operator()(sqlite3_value *value) const noexcept;
    };
    std::shared_ptr<sqlite3_value> m_value;
};

// A failure reported by SQLite: the message names the file; code() is SQLite's extended result
// code, so callers can tell a read-only file, a lock or a full disk from other faults.
class SqliteError : public Error
{
public:
    SqliteError(const QString &message, int code, const QString &detail)
        : Error(message), m_code(code), m_detail(detail)
    {}

    int code() const noexcept { return m_code; }
    // SQLite's own text, without the file's name.
    const QString &detail() const noexcept { return m_detail; }
    // A short Japanese description of the kind of failure, for messages to the worker.
    QString reason() const;

private:
    int m_code;
    QString m_detail;
};

// One SQLite connection, closed when the object goes. Every failure throws SqliteError with
// SQLite's own message and the file's name.
//
// Every connection is opened for durable writes: write-ahead log, synchronous FULL (a statement
// that returns has reached the disk) and a short wait for another connection's lock, so a lock held
// by another program ends in an error instead of a frozen screen. docs/records.md explains the
// choice. (The uploader relaxes the flush on its own connection: Uploader::prepareConnection.)
class SqliteDatabase
{
public:
    static constexpr int BusyTimeoutMs = 1000;
    // How long a connection with a busy indicator waits for another connection's write lock
    // (the uploader's marking lasts milliseconds; another program may hold it longer).
    static constexpr int IndicatedWaitMs = 10000;

    // Opens (and creates) the database file. A file that cannot be written opens read-only:
    // reading works and every write fails with SQLITE_READONLY. `vfs` names a registered SQLite
    // file layer to open it through (a simulated disk in tests); empty means SQLite's default.
    explicit SqliteDatabase(const QString &path, const QByteArray &vfs = {});

    // Opens an existing file only for reading, as tools that inspect a terminal's database do:
    // a missing file throws instead of being created, and the file keeps its journal mode.
    static std::unique_ptr<SqliteDatabase> openForReading(const QString &path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    // Runs statements without results.
    void exec(const QString &sql);
    SqliteStatement prepare(const QString &sql);

    // The text and the extended code of the last error of this connection.
    QString lastError() const;
    int lastErrorCode() const;
    bool isReadOnly() const;
    // The number of rows the last insert, update or delete changed.
    int changes() const;
    // Rolls back a transaction that a failed statement left open; does nothing otherwise.
    void rollbackIfOpen() noexcept;

    // Shown while a statement waits for another connection's lock; with it the wait lasts up to
    // IndicatedWaitMs instead of BusyTimeoutMs. Null waits the short time without showing. The
    // indicator must outlive the connection or be reset first.
    void setBusyIndicator(BusyIndicator *indicator) { m_busy = indicator; }
    // Ends the indicator a wait began; statements call it when they return.
    void endLockWait() noexcept;

private:
    struct ReadOnly {};
    SqliteDatabase(const QString &path, ReadOnly);
    void open(int flags, const QByteArray &vfs);
    void applyDurabilitySettings();
    [[noreturn]] void fail(const QString &what) const;
    static int waitForLock(void *self, int count);

    QString m_path;
    sqlite3 *m_db = nullptr;
    BusyIndicator *m_busy = nullptr;
    bool m_busyShown = false;
    qint64 m_waitStarted = 0;
};

// A prepared statement with bound values, finalised when the object goes.
class SqliteStatement
{
public:
    SqliteStatement(SqliteDatabase &db, sqlite3_stmt *stmt) : m_db(&db), m_stmt(stmt) {}
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    ~SqliteStatement();

    // Binds by 1-based position. A null QString binds as an empty text, not NULL.
    void bind(int index, const QString &value);
    void bind(int index, qint64 value);
    void bind(int index, const SqliteValue &value);
    // Binds by name (":Dat"); a name the statement does not hold throws SqliteError.
    void bind(const char *name, const QString &value) { bind(parameter(name), value); }
    void bind(const char *name, qint64 value) { bind(parameter(name), value); }

    // Steps once: true when a row is ready, false when done.
    bool step();
    // Runs a statement without rows to its end.
    void run();
    // Ends the statement's run (releasing its read) and clears the bindings.
    void reset();

    // A statement prepared once and used many times: reset() when the scope ends, however it
    // ends, so no read stays open between uses.
    class Use
    {
    public:
        explicit Use(SqliteStatement &statement) : m_statement(statement) {}
        ~Use() { m_statement.reset(); }
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        SqliteStatement &m_statement;
    };

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QString text(int column) const; // NULL reads as an empty text
    qint64 integer(int column) const;
    QVariant value(int column) const;
    // The column's value as stored, with its type.
    SqliteValue stored(int column) const;

private:
    void check(int rc, const char *what) const;
    int parameter(const char *name) const;

    SqliteDatabase *m_db;
    sqlite3_stmt *m_stmt;
};

} // namespace velmora
