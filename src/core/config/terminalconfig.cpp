#include "core/config/terminalconfig.h"

#include "core/common/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

namespace velmora {

QString TerminalConfig::iniPathIn(const QString &folder)
{
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(FileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(FileName);
}

ConfigSearch ConfigSearch::standard(const QString &programFolder)
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return {programFolder, configHome + QStringLiteral("/velmora"), QStringLiteral("/etc/velmora")};
}

QString ConfigSearch::find() const
{
    for (const QString &folder : {programFolder, userFolder, systemFolder}) {
        const QString path = TerminalConfig::iniPathIn(folder);
        if (QFileInfo::exists(path))
            return path;
    }
    return TerminalConfig::iniPathIn(programFolder);
}

QString TerminalConfig::locate(const QString &exeFile)
{
    return ConfigSearch::standard(QFileInfo(exeFile).absolutePath()).find();
}

TerminalConfig TerminalConfig::read(const QString &iniPath)
{
    const IniFile ini(iniPath);
    TerminalConfig c;
    c.iniPath = iniPath;
    c.MYSSERVER = ini.readString(Section, QStringLiteral("MYSSERVER"));
    c.MYSDATABASE = ini.readString(Section, QStringLiteral("MYSDATABASE"));
    c.MYSUSE = ini.readString(Section, QStringLiteral("MYSUSE"));
    c.SDCARDPATH = ini.readString(Section, QStringLiteral("SDCARDPATH"), QStringLiteral("D"));
    c.mysqlUser = ini.readString(Section, QStringLiteral("MYSUSER"), c.mysqlUser);
    c.mysqlPassword = ini.readString(Section, QStringLiteral("MYSPASSWORD"), c.mysqlPassword);
    bool ok = false;
    const int port = ini.readString(Section, QStringLiteral("MYSPORT")).trimmed().toInt(&ok);
    if (ok && port > 0)
        c.mysqlPort = port;
    c.dataPath = ini.readString(Section, QStringLiteral("DATAPATH")).trimmed();
    if (c.dataPath.isEmpty()) {
        c.dataPath = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/velmora");
    }
    c.TOUCHKEYBOARD = ini.readString(Section, QStringLiteral("TOUCHKEYBOARD")).trimmed();
    c.UPLOADSCRIPT = ini.readString(Section, QStringLiteral("UPLOADSCRIPT")).trimmed();
    const int interval =
        ini.readString(Section, QStringLiteral("UPLOADINTERVAL")).trimmed().toInt(&ok);
    if (ok && interval > 0)
        c.uploadIntervalSeconds = interval;
    c.TERMINALID = ini.readString(Section, QStringLiteral("TERMINALID")).trimmed();
    c.HTTPS = ini.readString(Section, QStringLiteral("HTTPS")).trimmed();
    c.HTTPSCAFILE = ini.readString(Section, QStringLiteral("HTTPSCAFILE")).trimmed();
    const int timeout = ini.readString(Section, QStringLiteral("HTTPTIMEOUT")).trimmed().toInt(&ok);
    if (ok && timeout > 0)
        c.httpTimeoutSeconds = timeout;
    const QString camera = ini.readString(Section, QStringLiteral("CAMERA")).trimmed();
    if (!camera.isEmpty())
        c.CAMERA = camera;
    const QStringList letters = ini.keys(DrivesSection);
    for (const QString &letter : letters)
        c.drives.insert(letter.toUpper(), ini.readString(DrivesSection, letter).trimmed());
    return c;
}

QString TerminalConfig::terminalId() const
{
    return TERMINALID.isEmpty() ? QSysInfo::machineHostName() : TERMINALID;
}

QString TerminalConfig::scriptFolderAddress() const
{
    const QString scheme = HTTPS == u"ON" ? QStringLiteral("https://") : QStringLiteral("http://");
    return scheme + MYSSERVER + QStringLiteral("/vmdb/");
}

QString TerminalConfig::driveFolder(const QString &letter) const
{
    const QString key = letter.trimmed().toUpper();
    const QString mapped = drives.value(key);
    if (!mapped.isEmpty())
        return QDir::cleanPath(mapped);
    return DefaultDriveRoot + u'/' + key;
}

QString TerminalConfig::packageFolder() const
{
    const QString letter = SDCARDPATH.isEmpty() ? QStringLiteral("D") : SDCARDPATH;
    return driveFolder(letter) + QStringLiteral("/VelmoraDataV4/");
}

QString TerminalConfig::databasePath() const
{
    return dataPath + QStringLiteral("/vm.db");
}

QString TerminalConfig::uploadKeyFile() const
{
    return QFileInfo(iniPath).absolutePath() + QStringLiteral("/upload.key");
}

QString TerminalConfig::imageFolder() const
{
    return dataPath + QStringLiteral("/image/");
}

QString TerminalConfig::pdfFolder() const
{
    return dataPath + QStringLiteral("/pdf/");
}

} // namespace velmora
