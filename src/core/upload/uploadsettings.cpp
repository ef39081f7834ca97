#include "core/upload/uploadsettings.h"

#include "core/common/inifile.h"
#include "core/config/terminalconfig.h"
#include "core/upload/httpuploadtransport.h"

namespace velmora {

UploadSettings uploadSettingsFrom(const TerminalConfig &config)
{
    // The exchange's own keys, read here until its configuration carries them.
    const IniFile ini(config.iniPath);
    const bool https =
        ini.readString(TerminalConfig::Section, QStringLiteral("HTTPS")).trimmed() == u"ON";
    bool ok = false;
    int timeoutSeconds =
        ini.readString(TerminalConfig::Section, QStringLiteral("HTTPTIMEOUT")).trimmed().toInt(&ok);
    if (!ok || timeoutSeconds <= 0)
        timeoutSeconds = 15;

    UploadSettings settings;
    settings.databasePath = config.databasePath();
    settings.script = config.UPLOADSCRIPT;
    settings.terminalId = config.terminalId();
    settings.interval = std::chrono::seconds(config.uploadIntervalSeconds);
    const QUrl base(
        QStringLiteral("%1://%2/vmdb/")
            .arg(https ? QStringLiteral("https") : QStringLiteral("http"), config.MYSSERVER));
    settings.makeTransport = [base, timeoutSeconds] {
        return std::make_unique<HttpUploadTransport>(base, timeoutSeconds * 1000);
    };
    return settings;
}

} // namespace velmora
