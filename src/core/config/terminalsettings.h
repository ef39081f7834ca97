#pragma once

#include <QString>

namespace velmora::TerminalSettings {

// The drive letter of the package card as the settings screen shows it: SDCARDPATH of the
// section "FireDAC", empty when it is not stored (other screens read "D" in that case).
QString readSdCardPath(const QString &iniPath);

// Stores the drive letter as SDCARDPATH and switches the terminal to SD-card mode (MYSUSE=OFF),
// keeping every other line of the file. A file marked read-only, or one that cannot be written
// for any other reason, throws velmora::Error and leaves the file as it was.
void registerSdCardPath(const QString &iniPath, const QString &letter);

} // namespace velmora::TerminalSettings
