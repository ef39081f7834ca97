/*
 * Reads the terminal's settings from an INI file into a TerminalConfig and builds folders and
 * addresses from them. ConfigSearch looks for the file in the program folder, then the user's
 * configuration folder, then the system folder. read takes each key with its default and passes
 * the numeric keys through readBounded, which records its corrections in notes that read then
 * logs. The accessors turn the stored values into paths and addresses.
 */
#include "core/config/terminalconfig.h"

#include "core/common/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

namespace velmora {
namespace {

// A whole number of a key within [low, high]. A missing or empty key gives the default; a number
// outside the range is taken to its nearest end and anything else gives the default, each noted
// in `notes`, so that no later product (seconds * 1000) can overflow.
int readBounded(const IniFile &ini, const QString &key, int fallback, int low, int high,
                QStringList &notes)
{
    const QString text = ini.readString(TerminalConfig::Section, key).trimmed();
    if (text.isEmpty())
        return fallback;
    // The pattern is anchored and allows only an optional sign followed by digits, so "5.0",
    // "0x10" and "5s" all give the fallback.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch()) {
        notes << QStringLiteral("%1=%2 is not a whole number; %3 is used")
                     .arg(key, text)
                     .arg(fallback);
        return fallback;
    }
    // Digits beyond what a 64-bit number holds are still far above or below the range.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // When toLongLong overflows, the sign decides the side: twenty 9s count as above and give
    // high, and the same with "-" in front counts as below and gives low. For example,
    // MYSPORT=70000 gives 65535 and adds a note.
    const bool below = ok ? value < low : text.startsWith(u'-');
    const bool above = ok ? value > high : !below;
    if (!below && !above)
        return int(value);
    const int bounded = below ? low : high;
    notes << QStringLiteral("%1=%2 is outside %3..%4; %5 is used")
                 .arg(key, text)
                 .arg(low)
                 .arg(high)
                 .arg(bounded);
    return bounded;
}

} // namespace

QString TerminalConfig::iniPathIn(const QString &folder)
{
    const QDir dir(folder);
    // The file is matched without regard to case among the plain files, hidden ones included, and
    // the name as found on disk is returned.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(FileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    // When no entry matches, the path uses FileName exactly as spelled, even though no such file
    // exists.
    return dir.filePath(FileName);
}

ConfigSearch ConfigSearch::standard(const QString &programFolder)
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or relative XDG_CONFIG_HOME is ignored and "~/.config" is used instead, as the XDG
    // base-directory rule asks.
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
    // When no folder holds the file, the result names the file in the program folder.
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
    // The defaults passed here are the values the fields start with, so a missing key leaves them
    // unchanged.
    c.mysqlUser = ini.readString(Section, QStringLiteral("MYSUSER"), c.mysqlUser);
    c.mysqlPassword = ini.readString(Section, QStringLiteral("MYSPASSWORD"), c.mysqlPassword);
    c.mysqlPort = readBounded(ini, QStringLiteral("MYSPORT"), c.mysqlPort, 1, 65535, c.notes);
    c.dataPath = ini.readString(Section, QStringLiteral("DATAPATH")).trimmed();
    if (c.dataPath.isEmpty()) {
        // With no DATAPATH, the data goes below the platform's general data folder, for example
        // "~/.local/share/velmora" on Linux.
        c.dataPath = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/velmora");
    }
    c.TOUCHKEYBOARD = ini.readString(Section, QStringLiteral("TOUCHKEYBOARD")).trimmed();
    c.UPLOADSCRIPT = ini.readString(Section, QStringLiteral("UPLOADSCRIPT")).trimmed();
    c.uploadIntervalSeconds =
        readBounded(ini, QStringLiteral("UPLOADINTERVAL"), c.uploadIntervalSeconds, 1,
                    MaxUploadIntervalSeconds, c.notes);
    c.TERMINALID = ini.readString(Section, QStringLiteral("TERMINALID")).trimmed();
    c.HTTPS = ini.readString(Section, QStringLiteral("HTTPS")).trimmed();
    c.HTTPSCAFILE = ini.readString(Section, QStringLiteral("HTTPSCAFILE")).trimmed();
    c.httpTimeoutSeconds = readBounded(ini, QStringLiteral("HTTPTIMEOUT"), c.httpTimeoutSeconds, 1,
                                       MaxHttpTimeoutSeconds, c.notes);
    const QString camera = ini.readString(Section, QStringLiteral("CAMERA")).trimmed();
    // The member's starting value stays in place unless the key holds something.
    if (!camera.isEmpty())
        c.CAMERA = camera;
    const QStringList letters = ini.keys(DrivesSection);
    // Drive letters are upper-cased, so the keys "d" and "D" land on the same entry.
    for (const QString &letter : letters)
        c.drives.insert(letter.toUpper(), ini.readString(DrivesSection, letter).trimmed());
    // Notes are logged only after every key has been read, each one prefixed with the INI path.
    for (const QString &note : std::as_const(c.notes))
        qWarning("%s: %s", qUtf8Printable(iniPath), qUtf8Printable(note));
    return c;
}

QString TerminalConfig::terminalId() const
{
    return TERMINALID.isEmpty() ? QSysInfo::machineHostName() : TERMINALID;
}

QString TerminalConfig::scriptFolderAddress() const
{
    // Only "ON" exactly picks https; "on" or "1" gives http.
    const QString scheme = HTTPS == u"ON" ? QStringLiteral("https://") : QStringLiteral("http://");
    return scheme + MYSSERVER + QStringLiteral("/vmdb/");
}

QString TerminalConfig::driveFolder(const QString &letter) const
{
    // The letter " d " becomes "D". A mapped folder is cleaned; an unmapped letter gives
    // DefaultDriveRoot + "/D".
    const QString key = letter.trimmed().toUpper();
    const QString mapped = drives.value(key);
    if (!mapped.isEmpty())
        return QDir::cleanPath(mapped);
    return DefaultDriveRoot + u'/' + key;
}

QString TerminalConfig::packageFolder() const
{
    // An empty SDCARDPATH counts as drive D, just as a missing key does in read.
    const QString letter = SDCARDPATH.isEmpty() ? QStringLiteral("D") : SDCARDPATH;
    return driveFolder(letter) + QStringLiteral("/VelmoraDataV4/");
}

QString TerminalConfig::databasePath() const
{
    return dataPath + QStringLiteral("/vm.db");
}

QString TerminalConfig::uploadKeyFile() const
{
    // The key file sits beside the INI file that was read, not under dataPath.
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
