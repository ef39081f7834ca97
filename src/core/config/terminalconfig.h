#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace velmora {

// Where DatabaseInfo.Ini is looked for, in this order: beside the program (a terminal copied to
// a folder of its own keeps its file there), the user's folder, then the system folder that an
// installed package fills. The first folder that holds the file wins.
struct ConfigSearch {
    QString programFolder;
    QString userFolder;   // $XDG_CONFIG_HOME/velmora, by default ~/.config/velmora
    QString systemFolder; // /etc/velmora

    static ConfigSearch standard(const QString &programFolder);

    // The configuration file of the first folder that has one; the program folder's path when
    // no folder has one (reading it gives the defaults, opening the databases says it is missing).
    QString find() const;
};

// The terminal's configuration file, DatabaseInfo.Ini (found by ConfigSearch), section "FireDAC".
//
// Keys of the section "FireDAC":
//   MYSSERVER    host of the MySQL server and of the server scripts (empty)
//   MYSDATABASE  MySQL database name (empty)
//   MYSUSE       exactly "ON" = server mode; anything else = SD-card mode (empty)
//   SDCARDPATH   drive letter of the package card (see [Drives]) ("D" for the screens)
//   MYSUSER      MySQL user name ("velm")
//   MYSPASSWORD  MySQL password ("tiro"); never logged or shown
//   MYSPORT      MySQL TCP port (3306)
//   DATAPATH     folder of vm.db, image/ and pdf/ (~/.local/share/velmora)
//   TOUCHKEYBOARD on-screen keyboard program (with arguments) shown while a free-text cell has
//                the focus; "none" turns it off (empty: the first of onboard and florence found
//                on the search path, else none)
//   UPLOADSCRIPT server script the unsent records are sent to; empty = upload off (empty)
//   UPLOADINTERVAL seconds between uploads (60; 1 to a day)
//   TERMINALID   the terminal's name in uploads and in the history of writes (the host name)
//   HTTPS        exactly "ON" = the server scripts are reached over https with verified
//                certificates; anything else = http (empty)
//   HTTPSCAFILE  a PEM file of certificates trusted besides the system's (empty)
//   HTTPTIMEOUT  seconds a request to a server script may take before it fails (15; 1 to 600)
//   CAMERA       the camera of "camerapreview": a camera index, or a device path or video file
//                ("0", the first camera)
// Section "Drives": one key per drive letter naming the folder that letter stands for, such as
// D=/media/velmora/D. A letter without a key stands for /media/velmora/<letter>.
struct TerminalConfig {
    static inline const QString FileName = QStringLiteral("DatabaseInfo.Ini");
    static inline const QString Section = QStringLiteral("FireDAC");
    static inline const QString DrivesSection = QStringLiteral("Drives");
    static inline const QString DefaultDriveRoot = QStringLiteral("/media/velmora");

    QString iniPath; // SysIni
    QString MYSSERVER;
    QString MYSDATABASE;
    QString MYSUSE;
    QString SDCARDPATH;
    QString mysqlUser = QStringLiteral("velm");
    QString mysqlPassword = QStringLiteral("tiro");
    int mysqlPort = 3306;
    QString dataPath;
    QString TOUCHKEYBOARD;
    QString UPLOADSCRIPT;
    int uploadIntervalSeconds = 60;
    QString TERMINALID;
    QString HTTPS;
    QString HTTPSCAFILE;
    int httpTimeoutSeconds = 15;
    QString CAMERA = QStringLiteral("0");

    static constexpr int MaxHttpTimeoutSeconds = 600;
    static constexpr int MaxUploadIntervalSeconds = 24 * 60 * 60;
    // What reading had to correct (a number out of range, a value that is no number); each is
    // also written to the error log (stderr, the journal of the terminal's service).
    QStringList notes;

    // The configuration file in a folder, its name matched without regard to case; the
    // conventional path in that folder when there is none.
    static QString iniPathIn(const QString &folder);
    // The configuration file of the program at exeFile, by the standard search order.
    static QString locate(const QString &exeFile);

    // Reads every key; missing keys keep their defaults. A missing file reads as all defaults.
    static TerminalConfig read(const QString &iniPath);

    bool uploadOn() const { return !UPLOADSCRIPT.isEmpty(); }
    // TERMINALID, or the host name when it is empty.
    QString terminalId() const;

    bool serverMode() const { return MYSUSE == QStringLiteral("ON"); }
    // The address of the server scripts' folder: http(s)://MYSSERVER/vmdb/.
    QString scriptFolderAddress() const;

    // The folder a drive letter stands for.
    QString driveFolder(const QString &letter) const;
    // The package folder: the drive of SDCARDPATH ("D" when empty) + "/VelmoraDataV4/".
    QString packageFolder() const;

    QString databasePath() const;
    // The terminal's upload key: "upload.key" beside DatabaseInfo.Ini.
    QString uploadKeyFile() const;
    QString imageFolder() const;
    QString pdfFolder() const;

    QHash<QString, QString> drives; // upper-case letter -> folder, from [Drives]
};

} // namespace velmora
