#include "core/config/terminalsettings.h"

#include "core/common/error.h"
#include "core/common/inifile.h"
#include "core/config/terminalconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::TerminalSettings {
namespace {

Error writeError(const QString &iniPath, const QString &reason)
{
    return Error(QStringLiteral("設定ファイルに書き込めません。\n\n%1\n%2").arg(iniPath, reason));
}

// A file whose owner may not write it is read-only, even for a user who could replace it: the
// atomic save would otherwise swap a new file in over the protected one.
bool isMarkedReadOnly(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner));
}

} // namespace

QString readSdCardPath(const QString &iniPath)
{
    const IniFile ini(iniPath);
    return ini.readString(TerminalConfig::Section, QStringLiteral("SDCARDPATH"));
}

void registerSdCardPath(const QString &iniPath, const QString &letter)
{
    if (isMarkedReadOnly(iniPath))
        throw writeError(iniPath, QStringLiteral("ファイルが読み取り専用です"));
    IniFile ini(iniPath);
    if (!ini.errorString().isEmpty())
        throw writeError(iniPath, ini.errorString());
    ini.writeString(TerminalConfig::Section, QStringLiteral("SDCARDPATH"), letter);
    ini.writeString(TerminalConfig::Section, QStringLiteral("MYSUSE"), QStringLiteral("OFF"));
    if (!ini.save())
        throw writeError(iniPath, ini.errorString());
}

QString registerSdCardPath(const QString &iniPath, const QString &letter,
                           const ConfigSearch &search)
{
    const bool systemFile =
        QFileInfo(iniPath).absolutePath() == QFileInfo(search.systemFolder).absoluteFilePath();
    if (!systemFile || !isMarkedReadOnly(iniPath)) {
        registerSdCardPath(iniPath, letter);
        return iniPath;
    }
    const QString userPath = TerminalConfig::iniPathIn(search.userFolder);
    // A link in the user's folder would take the copy and its permissions elsewhere.
    if (QFileInfo(userPath).isSymLink())
        throw writeError(userPath, QStringLiteral("シンボリックリンクには書き込みません"));
    if (!QDir().mkpath(search.userFolder) ||
        (!QFileInfo::exists(userPath) && !QFile::copy(iniPath, userPath)))
        throw writeError(userPath, QStringLiteral("利用者の設定フォルダに書き込めません"));
    // The copy keeps the system file's read-only mark; the user's own file is theirs to change.
    QFile::setPermissions(userPath, QFile::permissions(userPath) | QFile::WriteOwner);
    registerSdCardPath(userPath, letter);
    return userPath;
}

} // namespace velmora::TerminalSettings
