#include "core/records/datamodule.h"

#include "core/common/error.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

namespace velmora {
namespace {

QString mysqlError(const QSqlError &error)
{
    return QStringLiteral("MySQL サーバーに接続できません: %1").arg(error.text());
}

} // namespace

TvelmoraDBFrm::TvelmoraDBFrm(const QString &databasePath)
    // Each module gets its own Qt connection name, so tests may hold several at once.
    : m_mysqlName(QStringLiteral("vmdb-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const QString folder = QFileInfo(databasePath).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("フォルダー %1 を作れません").arg(folder));
    m_sqlite = std::make_unique<SqliteDatabase>(databasePath);
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_mysqlName);

    addQuery(QStringLiteral("DOCGRPTB"), MySQLSession,
             QStringLiteral("SELECT GrpID, GrpDesc FROM docgrp GROUP BY GrpID, GrpDesc;"));
    // One row per document of the group. A document listed in several versions shows its
    // highest version with that row's release date: every column is grouped or aggregated, so
    // servers that insist on full grouping (MySQL 8's default) accept it as well.
    addQuery(QStringLiteral("DOCGRPTB2"), MySQLSession,
             QStringLiteral("SELECT d.DocID, d.DocDesc, d.DocVer, MAX(d.DocRelDate) AS DocRelDate "
                            "FROM docgrp d WHERE(d.GrpID=:P1) AND d.DocVer=(SELECT MAX(v.DocVer) "
                            "FROM docgrp v WHERE v.GrpID=d.GrpID AND v.DocID=d.DocID "
                            "AND v.DocDesc=d.DocDesc) "
                            "GROUP BY d.DocID, d.DocDesc, d.DocVer ORDER BY d.DocID, d.DocDesc;"));
    addQuery(QStringLiteral("DOCHDRTB"), MySQLSession,
             QStringLiteral("SELECT * FROM dochdr WHERE(dhID=:P1) \nORDER BY dhSID;"));
    addQuery(QStringLiteral("DOCDATTB"), MySQLSession,
             QStringLiteral("SELECT * FROM docdat WHERE(dcID=:P1)AND(dcScrn=:P2) \n"
                            "ORDER BY dcScrn, dcRow, dcCol;"));
    addQuery(QStringLiteral("VMDATATBW"), MySQLSession,
             QStringLiteral("SELECT * FROM vmData WHERE(DocID=:P1)AND(DocVer=:P2)AND(KeyDat=:P3)"
                            "AND(ScrnID=:P4)AND(Address=:P5);"));
    addQuery(QStringLiteral("VMDATATBR"), MySQLSession,
             QStringLiteral("SELECT * FROM vmData WHERE(DocID=:P1)AND(DocVer=:P2)AND(KeyDat=:P3)"
                            "AND(ScrnID=:P4);"));
    addQuery(QStringLiteral("CALCTB"), MySQLSession, QString());
    addQuery(QStringLiteral("vmdatatbl"), SQLiteSession, QString());
    addQuery(QStringLiteral("calctbl"), SQLiteSession, QString());
}

TvelmoraDBFrm::~TvelmoraDBFrm()
{
    closeAll();
    QSqlDatabase::removeDatabase(m_mysqlName);
}

QSqlDatabase TvelmoraDBFrm::mysql() const
{
    return QSqlDatabase::database(m_mysqlName, false);
}

bool TvelmoraDBFrm::mysqlConnected() const
{
    return mysql().isOpen();
}

TvelmoraDBFrm::Query *TvelmoraDBFrm::query(const QString &name)
{
    for (Query &q : m_queries) {
        if (q.name == name)
            return &q;
    }
    return nullptr;
}

void TvelmoraDBFrm::addQuery(const QString &name, const QString &connection, const QString &sql)
{
    m_queries.push_back({name, connection, sql, nullptr});
}

void TvelmoraDBFrm::connectServer(const MySqlLogin &login)
{
    // Connecting may wait up to the connect timeout, and each query up to the read timeout.
    const BusyScope busy(m_busy);
    for (Query &q : m_queries)
        q.open.reset();
    QSqlDatabase db = mysql();
    db.close();
    db.setDatabaseName(login.database);
    db.setUserName(login.user);
    db.setPassword(login.password);
    db.setHostName(login.host);
    db.setPort(login.port);
    // Qt's MySQL driver always talks utf8mb4; the server converts its cp932 columns, so Japanese
    // texts arrive intact.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5;MYSQL_OPT_READ_TIMEOUT=30"));
    if (!db.open())
        throw Error(mysqlError(db.lastError()));
    for (Query &q : m_queries) {
        const bool nop = q.name.size() >= 3 && q.name.left(3).toUpper() == QStringLiteral("NOP");
        if (nop || q.sql.isEmpty())
            continue;
        openQuery(q);
    }
}

void TvelmoraDBFrm::openQuery(Query &q)
{
    if (q.connection != MySQLSession)
        return; // local queries are statements of the record store, run when used
    auto query = std::make_unique<QSqlQuery>(mysql());
    if (!query->prepare(q.sql))
        throw Error(QStringLiteral("%1: %2").arg(q.name, query->lastError().text()));
    // Parameters stay unset (NULL), so the parameterised queries return no rows.
    const QStringList names = {QStringLiteral(":P1"), QStringLiteral(":P2"), QStringLiteral(":P3"),
                               QStringLiteral(":P4"), QStringLiteral(":P5")};
    for (const QString &name : names) {
        if (q.sql.contains(name))
            query->bindValue(name, QVariant(QMetaType(QMetaType::QString)));
    }
    if (!query->exec())
        throw Error(QStringLiteral("%1: %2").arg(q.name, query->lastError().text()));
    q.open = std::move(query);
}

QSqlQuery &TvelmoraDBFrm::runQuery(const QString &name, const QVariantList &parameters)
{
    Query *q = query(name);
    if (!q || q->sql.isEmpty())
        throw Error(QStringLiteral("クエリ %1 がありません").arg(name));
    const BusyScope busy(m_busy);
    if (!q->open) {
        if (!mysqlConnected())
            throw Error(QStringLiteral("%1: MySQL サーバーに接続されていません").arg(name));
        openQuery(*q);
    }
    QSqlQuery &sql = *q->open;
    for (qsizetype i = 0; i < parameters.size(); ++i)
        sql.bindValue(QStringLiteral(":P%1").arg(i + 1), parameters[i]);
    if (!sql.exec())
        throw Error(QStringLiteral("%1: %2").arg(name, sql.lastError().text()));
    return sql;
}

void TvelmoraDBFrm::closeAll()
{
    for (Query &q : m_queries)
        q.open.reset();
    QSqlDatabase db = mysql();
    if (db.isValid())
        db.close();
}

} // namespace velmora
