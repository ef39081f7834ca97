// The data module (TvelmoraDBFrm): the database connections and queries.
#pragma once

#include "core/common/busyindicator.h"
#include "core/records/sqlitedatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <vector>

namespace velmora {

// Where and as whom the MySQL connection of server mode logs in.
struct MySqlLogin {
    QString host;
    QString database;
    QString user;
    QString password;
    int port = 3306;
};

// The data module: the local SQLite connection, opened as soon as the module is made and kept
// for the life of the program, and in server mode the MySQL connection "vmdb" with its queries.
class TvelmoraDBFrm
{
public:
    static inline const QString MySQLSession = QStringLiteral("MySQLSession");
    static inline const QString SQLiteSession = QStringLiteral("SQLiteSession");

    // A query of the module, visited in the order it was added.
    struct Query {
        QString name;
        QString connection; // MySQLSession or SQLiteSession
        QString sql;
        std::unique_ptr<QSqlQuery> open; // the opened query, null while closed
    };

    // Opens (creating folders and file as needed) the local database. Throws velmora::Error.
    explicit TvelmoraDBFrm(const QString &databasePath);
    ~TvelmoraDBFrm();
    TvelmoraDBFrm(const TvelmoraDBFrm &) = delete;
    TvelmoraDBFrm &operator=(const TvelmoraDBFrm &) = delete;

    SqliteDatabase &sqlite() { return *m_sqlite; }
    // The MySQL connection; valid while the module lives.
    QSqlDatabase mysql() const;
    bool mysqlConnected() const;

    // Shown around every exchange with the server (connecting and each query) and while a write
    // waits for the local database's lock; null shows nothing. The indicator must outlive the
    // module or be reset first.
    void setBusyIndicator(BusyIndicator *indicator)
    {
        m_busy = indicator;
        m_sqlite->setBusyIndicator(indicator);
    }

    std::vector<Query> &queries() { return m_queries; }
    Query *query(const QString &name);
    void addQuery(const QString &name, const QString &connection, const QString &sql);

    // Rebuilds the MySQL connection with the login, connects it and reopens every query with SQL
    // text except those whose name begins with "NOP" (any case). Throws velmora::Error.
    void connectServer(const MySqlLogin &login);
    // Runs a query of the module again with its parameters P1, P2, ... bound in order and
    // returns it positioned before its first row. Throws velmora::Error naming the query.
    QSqlQuery &runQuery(const QString &name, const QVariantList &parameters = {});
    // Closes every query, then the MySQL connection.
    void closeAll();

private:
    void openQuery(Query &query);

    std::unique_ptr<SqliteDatabase> m_sqlite;
    QString m_mysqlName;
    std::vector<Query> m_queries;
    BusyIndicator *m_busy = nullptr;
};

} // namespace velmora
