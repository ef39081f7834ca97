#pragma once

// A terminal set up in a temporary folder: DatabaseInfo.Ini mapping drive D to the folder, a
// local database, and a package folder that tests fill with groups.

#include "core/common/nullvalues.h"
#include "core/config/terminalconfig.h"
#include "core/exchange/httpclient.h"
#include "core/model/session.h"
#include "core/records/datamodule.h"
#include "core/terminal/fileopen.h"
#include "core/terminal/terminalparts.h"
#include "support/packagebuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace velmora::test {

class TerminalFixture
{
    QTemporaryDir m_dir; // first, so it outlives the database that lies in it

public:
    TerminalFixture()
    {
        writeConfig(QStringLiteral("MYSUSE=OFF\n"));
        db = std::make_unique<TvelmoraDBFrm>(m_dir.filePath(QStringLiteral("data/vm.db")));
        File_Open(*db, config, exeFile());
    }

    // What the screens are handed, as start-up hands it.
    TerminalParts parts() { return {session, *db, config, http}; }

    // Writes DatabaseInfo.Ini anew: the card on drive D (the fixture's own folder unless another
    // is named), the local data, and the given lines of the section FireDAC.
    bool writeConfig(const QString &fireDacLines, const QString &cardFolder = QString()) const
    {
        QFile ini(m_dir.filePath(QStringLiteral("DatabaseInfo.Ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        const QString text =
            QStringLiteral("[FireDAC]\n%1SDCARDPATH=D\nDATAPATH=%2\n[Drives]\nD=%3\n")
                .arg(fireDacLines, m_dir.filePath(QStringLiteral("data")),
                     cardFolder.isEmpty() ? m_dir.filePath(QStringLiteral("card")) : cardFolder);
        return ini.write(text.toUtf8()) > 0;
    }

    QString exeFile() const { return m_dir.filePath(QStringLiteral("velmora")); }
    QString groupFolder(const QString &group) const
    {
        return m_dir.filePath(QStringLiteral("card/VelmoraDataV4/") + group);
    }

    // Writes a group's header.txt and data.txt.
    bool writeGroup(const QString &group, const QStringList &headerLines,
                    const QStringList &dataLines) const
    {
        return writeLines(groupFolder(group) + QStringLiteral("/header.txt"), headerLines) &&
               writeLines(groupFolder(group) + QStringLiteral("/data.txt"), dataLines);
    }

    Session session;
    TerminalConfig config; // what File_Open read last
    HttpClient http;
    std::unique_ptr<TvelmoraDBFrm> db;
};

} // namespace velmora::test
