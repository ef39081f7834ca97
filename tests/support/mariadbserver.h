#pragma once

// The private MariaDB server that CTest's "mariadb" fixture starts on 127.0.0.1: a connection to
// it, and a fresh database on it for one test.

#include "support/fixtureport.h"
#include "support/testpaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {

struct MariaDbServer {
    int port = 0;

    // Reads the port the fixture wrote; 0 when the fixture is not running.
    static MariaDbServer fromFixture()
    {
        return {fixturePort(binaryPath(QStringLiteral("mariadb/env")))};
    }
};

// A connection of the fixture's test user to the server, on a database when one is named;
// closed and removed at the end.
class MariaDbConnection
{
public:
    explicit MariaDbConnection(int port, const QString &database = QString())
        : m_connection(QStringLiteral("mariadb-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connection);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setUserName(QStringLiteral("velm"));
        db.setPassword(QStringLiteral("tiro"));
        db.setDatabaseName(database);
        if (!db.open())
            ADD_FAILURE() << db.lastError().text().toStdString();
    }

    ~MariaDbConnection()
    {
        QSqlDatabase::database(m_connection).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    MariaDbConnection(const MariaDbConnection &) = delete;
    MariaDbConnection &operator=(const MariaDbConnection &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection); }
    bool isOpen() const { return db().isOpen(); }

    // Runs one statement with bound values; fails the test on an error.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        bool ok = false;
        if (values.isEmpty()) {
            ok = q.exec(sql); // statements such as USE cannot be prepared
        } else {
            q.prepare(sql);
            for (const QVariant &v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok)
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return q;
    }

private:
    QString m_connection;
};

// A database of its own for one test, made from server/schema.sql and dropped at the end.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(int port)
        : m_port(port), m_server(port),
          m_name(QStringLiteral("vt_") + QUuid::createUuid().toString(QUuid::Id128).left(12))
    {
        exec(QStringLiteral("CREATE DATABASE ") + m_name);
        exec(QStringLiteral("USE ") + m_name);
        runScript(QStringLiteral("server/schema.sql"));
    }

    // Runs an SQL file of the source tree (whole-line "--" comments, statements ended by ";")
    // statement by statement; fails the test on an error.
    void runScript(const QString &relative)
    {
        QFile file(sourcePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            ADD_FAILURE() << relative.toStdString() << " missing";
        QString script;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                script += line + u'\n';
        }
        for (const QString &statement : script.split(u';')) {
            if (!statement.trimmed().isEmpty())
                exec(statement);
        }
    }

    ~ScratchDatabase() { exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name); }

    // A scratch database on the fixture's server; null when the fixture is not running, so
    // that the test can skip.
    static std::unique_ptr<ScratchDatabase> onFixture()
    {
        const int port = MariaDbServer::fromFixture().port;
        return port == 0 ? nullptr : std::make_unique<ScratchDatabase>(port);
    }

    int port() const { return m_port; }
    const QString &name() const { return m_name; }
    QSqlDatabase db() const { return m_server.db(); }

    // Runs one statement with bound values; fails the test on an error.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {})
    {
        return m_server.exec(sql, values);
    }

    // The lines of the configuration's FireDAC section that put the terminal in server mode on
    // this database, through the given port (0: this server's).
    QString serverModeLines(int port = 0, const QString &password = QStringLiteral("tiro")) const
    {
        return QStringLiteral("MYSUSE=ON\nMYSSERVER=127.0.0.1\nMYSDATABASE=%1\nMYSPORT=%2\n"
                              "MYSPASSWORD=%3\n")
            .arg(m_name)
            .arg(port == 0 ? m_port : port)
            .arg(password);
    }

    // Writes a DatabaseInfo.Ini with just those lines into the folder.
    void writeServerIni(const QString &folder, int port = 0,
                        const QString &password = QStringLiteral("tiro")) const
    {
        QFile file(folder + QStringLiteral("/DatabaseInfo.Ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((QStringLiteral("[FireDAC]\n") + serverModeLines(port, password)).toUtf8());
    }

private:
    int m_port;
    MariaDbConnection m_server;
    QString m_name;
};

} // namespace velmora::test
