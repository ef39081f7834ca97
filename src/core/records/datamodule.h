// The data module (TvelmoraDBFrm): the database connections and queries.
#pragma once

#include "core/common/busyindicator.h"
#include "core/config/terminalconfig.h"
#include "core/exchange/httpclient.h"
#include "core/records/sqlitedatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <vector>

namespace velmora {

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
    // The configuration that File_Open read last.
    const TerminalConfig &config() const { return m_config; }
    void setConfig(const TerminalConfig &config) { m_config = config; }
    // The MySQL connection; valid while the module lives.
    QSqlDatabase mysql() const;
    bool mysqlConnected() const;

    // Shown around every exchange with the server (connecting and each query) and while a write
    // waits for the local database's lock; null shows nothing. The indicator must outlive the
    // module or be reset first.
    void setBusyIndicator(BusyIndicator *indicator)
    {
        m_busy = indicator;
        m_http.setBusyIndicator(indicator);
        m_sqlite->setBusyIndicator(indicator);
    }
    // The run's HTTP client for the server scripts (its cookies last for the run).
    HttpClient &http() { return m_http; }

    std::vector<Query> &queries() { return m_queries; }
    Query *query(const QString &name);
    void addQuery(const QString &name, const QString &connection, const QString &sql);

    // Rebuilds the MySQL connection from the configuration, connects it and reopens every query
    // with SQL text except those whose name begins with "NOP" (any case). Throws velmora::Error.
    void connectServer(const TerminalConfig &config);
    // Runs a query of the module again with its parameters P1, P2, ... bound in order and
    // returns it positioned before its first row. Throws velmora::Error naming the query.
    QSqlQuery &runQuery(const QString &name, const QVariantList &parameters = {});
    // Closes every query, then the MySQL connection.
    void closeAll();

private:
    void openQuery(Query &query);

    std::unique_ptr<SqliteDatabase> m_sqlite;
    TerminalConfig m_config;
    QString m_mysqlName;
    std::vector<Query> m_queries;
    BusyIndicator *m_busy = nullptr;
    HttpClient m_http;
};

// Reads DatabaseInfo.Ini from the executable's folder into the data module's configuration and,
// in server mode, rebuilds and connects the MySQL connection and reopens its queries. Returns
// true; throws velmora::Error ("データベース情報ファイルがありません" when the file is missing,
// or the database's own error).
bool File_Open(TvelmoraDBFrm &db, const QString &exeFile);
// Closes every query and the server connection.
bool File_Close(TvelmoraDBFrm &db);

} // namespace velmora
