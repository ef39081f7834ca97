#include "core/terminal/fileopen.h"

#include "core/common/error.h"
#include "core/config/terminalconfig.h"
#include "core/records/datamodule.h"

#include <QFileInfo>
#include <QUrl>

namespace velmora {
namespace {

// MYSSERVER names the host of both servers; a port written after it is the web server's.
MySqlLogin mysqlLogin(const TerminalConfig &config)
{
    return {QUrl(QStringLiteral("http://") + config.MYSSERVER).host(), config.MYSDATABASE,
            config.mysqlUser, config.mysqlPassword, config.mysqlPort};
}

} // namespace

bool File_Open(TvelmoraDBFrm &db, TerminalConfig &config, const QString &exeFile)
{
    const QString iniPath = TerminalConfig::locate(exeFile);
    if (!QFileInfo::exists(iniPath))
        throw Error(QStringLiteral("データベース情報ファイルがありません"));
    config = TerminalConfig::read(iniPath);
    if (!config.serverMode())
        return true;
    db.connectServer(mysqlLogin(config));
    return true;
}

bool File_Close(TvelmoraDBFrm &db)
{
    db.closeAll();
    return true;
}

} // namespace velmora
