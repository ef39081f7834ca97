/*
 * Builds the uploader's settings from a TerminalConfig by copying its paths, terminal ID, key file
 * and interval, and turns makeTransport into a factory for HttpUploadTransport.
 */
#include "core/upload/uploadsettings.h"

#include "core/config/terminalconfig.h"
#include "core/upload/httpuploadtransport.h"

namespace velmora {

UploadSettings uploadSettingsFrom(const TerminalConfig &config)
{
    UploadSettings settings;
    settings.databasePath = config.databasePath();
    settings.target.script = config.UPLOADSCRIPT;
    settings.target.pictureFolder = config.imageFolder();
    settings.terminalId = config.terminalId();
    settings.keyFile = config.uploadKeyFile();
    settings.interval = std::chrono::seconds(config.uploadIntervalSeconds);
    const QUrl base(config.scriptFolderAddress());
    HttpOptions options;
    // Seconds become milliseconds, so a time-out of 15 seconds gives 15000.
    options.timeoutMs = config.httpTimeoutSeconds * 1000;
    options.extraCaFile = config.HTTPSCAFILE;
    // The lambda holds its own copies of base and options, so each call makes a new transport with
    // the same address and options, whether or not config still exists.
    settings.makeTransport = [base, options] {
        return std::make_unique<HttpUploadTransport>(base, options);
    };
    return settings;
}

} // namespace velmora
