#include "core/upload/uploadsettings.h"

#include "core/config/terminalconfig.h"
#include "core/upload/httpuploadtransport.h"

namespace velmora {

UploadSettings uploadSettingsFrom(const TerminalConfig &config)
{
    UploadSettings settings;
    settings.databasePath = config.databasePath();
    settings.script = config.UPLOADSCRIPT;
    settings.terminalId = config.terminalId();
    settings.interval = std::chrono::seconds(config.uploadIntervalSeconds);
    const QUrl base(config.scriptFolderAddress());
    HttpOptions options;
    options.timeoutMs = config.httpTimeoutSeconds * 1000;
    options.extraCaFile = config.HTTPSCAFILE;
    settings.makeTransport = [base, options] {
        return std::make_unique<HttpUploadTransport>(base, options);
    };
    return settings;
}

} // namespace velmora
