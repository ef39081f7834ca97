#pragma once

// The private MariaDB server that CTest's "mariadb" fixture starts on 127.0.0.1, and a fresh
// database on it for one test program.

#include "support/fixtureport.h"
#include "support/testpaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

namespace velmora::test {

struct MariaDbServer {
    int port = 0;

    // Reads the port the fixture wrote; 0 when the fixture is not running.
    static MariaDbServer fromFixture()
    {
        return {fixturePort(binaryPath(QStringLiteral("mariadb/env")))};
    }
};

// A database of its own for one test, made from server/schema.sql and dropped at the end.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(int port)
        : m_connection(QStringLiteral("scratch-") + QUuid::createUuid().toString(QUuid::Id128)),
          m_name(QStringLiteral("vt_") + QUuid::createUuid().toString(QUuid::Id128).left(12))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connection);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setUserName(QStringLiteral("velm"));
        db.setPassword(QStringLiteral("tiro"));
        if (!db.open())
            ADD_FAILURE() << db.lastError().text().toStdString();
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

    ~ScratchDatabase()
    {
        exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name);
        QSqlDatabase::database(m_connection).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    const QString &name() const { return m_name; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection); }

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

    // Writes a DatabaseInfo.Ini into the folder that puts the terminal in server mode on this
    // database.
    void writeServerIni(const QString &folder, int port, const QString &password) const
    {
        QFile file(folder + QStringLiteral("/DatabaseInfo.Ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[FireDAC]\nMYSUSE=ON\nMYSSERVER=127.0.0.1\nMYSDATABASE=%1\n"
                                  "MYSPORT=%2\nMYSPASSWORD=%3\n")
                       .arg(m_name)
                       .arg(port)
                       .arg(password)
                       .toUtf8());
    }

private:
    QString m_connection;
    QString m_name;
};

} // namespace velmora::test
