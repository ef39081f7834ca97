#pragma once

#include <QString>

namespace velmora {
struct ConfigSearch;
}

namespace velmora::TerminalSettings {

// The drive letter of the package card as the settings screen shows it: SDCARDPATH of the
// section "FireDAC", empty when it is not stored (other screens read "D" in that case).
QString readSdCardPath(const QString &iniPath);

// Stores the drive letter as SDCARDPATH and switches the terminal to SD-card mode (MYSUSE=OFF),
// keeping every other line of the file. A file marked read-only, or one that cannot be written
// for any other reason, throws velmora::Error and leaves the file as it was.
void registerSdCardPath(const QString &iniPath, const QString &letter);

// The same for the file the search found at iniPath, returning the file written. A read-only
// file of the system folder is left alone: a copy in the user's folder takes the change, and the
// search finds that copy first from then on. A read-only file beside the program comes first in
// the search, so a copy elsewhere would never be read: that throws as above.
QString registerSdCardPath(const QString &iniPath, const QString &letter,
                           const ConfigSearch &search);

} // namespace velmora::TerminalSettings
