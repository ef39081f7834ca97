#pragma once

#include "core/upload/uploadservice.h"

namespace velmora {

struct TerminalConfig;

// The uploader's settings from the configuration: the database, the script UPLOADSCRIPT at
// http(s)://MYSSERVER/vmdb/ (pictures go to picture.php beside it), the interval, the terminal
// ID, its key file "upload.key" beside DatabaseInfo.Ini, the picture folder, with the server
// exchange's https choice (HTTPS "ON") and time-out (HTTPTIMEOUT seconds, 15).
UploadSettings uploadSettingsFrom(const TerminalConfig &config);

} // namespace velmora
