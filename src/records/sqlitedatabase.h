#pragma once

#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

class SqliteStatement;

// One SQLite connection, closed when the object goes. Every failure throws velmora::Error with
// SQLite's own message and the file's name.
class SqliteDatabase
{
public:
    // Opens (and creates) the database file.
    explicit SqliteDatabase(const QString &path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    // Runs statements without results.
    void exec(const QString &sql);
    SqliteStatement prepare(const QString &sql);

    // The text of the last error of this connection.
    QString lastError() const;

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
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
    void bindNull(int index);

    // Steps once: true when a row is ready, false when done.
    bool step();
    // Runs a statement without rows to its end.
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QString text(int column) const; // NULL reads as an empty text
    qint64 integer(int column) const;
    QVariant value(int column) const;

private:
    void check(int rc, const char *what) const;

    SqliteDatabase *m_db;
    sqlite3_stmt *m_stmt;
};

} // namespace velmora
