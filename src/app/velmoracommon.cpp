/*
 * Opens and closes the data module's configuration and server connection, and turns possibly-null
 * database values into text or numbers. File_Open loads the configuration into the data module
 * and, in server mode, connects. File_Close ends the connections. The two numeric conversions
 * share trimmedText, so null and blank text both give zero, while text that does not parse throws
 * Error.
 */
#include "app/velmoracommon.h"

#include "app/terminalconfig.h"
#include "app/velmoradbfrm.h"
#include "common/error.h"

#include <QFileInfo>

namespace velmora {
namespace {

// Null stays empty; otherwise surrounding whitespace is removed, so " 12 " parses as 12.
QString trimmedText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

bool File_Open(TvelmoraDBFrm &db, const QString &exeFile)
{
    const QString iniPath = TerminalConfig::iniPathIn(QFileInfo(exeFile).absolutePath());
    if (!QFileInfo::exists(iniPath))
        throw Error(QStringLiteral("データベース情報ファイルがありません"));
    const TerminalConfig config = TerminalConfig::read(iniPath);
    db.setConfig(config);
    // Outside server mode the configuration alone is enough and no connection is made.
    if (!config.serverMode())
        return true;
    db.connectServer(config);
    return true;
}

bool File_Close(TvelmoraDBFrm &db)
{
    db.closeAll();
    return true;
}

QString NullToSp(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

int NullToZero(const QVariant &value)
{
    const QString text = trimmedText(value);
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int result = text.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' は整数ではありません").arg(value.toString()));
    return result;
}

double NullToExtended(const QVariant &value)
{
    const QString text = trimmedText(value);
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double result = text.toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' は数値ではありません").arg(value.toString()));
    return result;
}

} // namespace velmora
