#pragma once

#include "core/config/terminalconfig.h"
#include "core/display/screenrotation.h"
#include "core/exchange/httpclient.h"
#include "core/model/session.h"
#include "core/records/datamodule.h"
#include "core/terminal/terminalparts.h"

#include <QString>
#include <QTemporaryDir>

namespace velmora {

class Tvelmora02Frm;

// The screens are drawn into pictures, never onto the display: it stands the way each screen
// asks, so portrait documents are drawn as well as landscape ones.
class PictureDisplay final : public ScreenRotation::Display
{
public:
    std::optional<ScreenRotation::DisplaySettings> read() override { return m_settings; }
    bool apply(const ScreenRotation::DisplaySettings &settings, QString *) override
    {
        m_settings = settings;
        return true;
    }

private:
    ScreenRotation::DisplaySettings m_settings{1280, 800, ScreenRotation::DMDO_DEFAULT};
};

// Makes the picture display the one the screens turn while the pictures are drawn.
struct PictureDisplayScope {
    PictureDisplay display;
    PictureDisplayScope();
    ~PictureDisplayScope();
    PictureDisplayScope(const PictureDisplayScope &) = delete;
    PictureDisplayScope &operator=(const PictureDisplayScope &) = delete;
};

// A terminal configuration in a temporary folder whose drive D holds the packages; its data
// folder (DATAPATH) is the folder's "data".
struct RenderTerminal {
    QTemporaryDir dir;
    QString driveFolder;

    explicit RenderTerminal(const QString &drive) : driveFolder(drive) {}

    bool writeIni() const;
    QString dataFolder() const { return dir.filePath(QStringLiteral("data")); }
};

// The parts of a terminal that start-up would make, opened on a RenderTerminal's configuration:
// its local database in the data folder, the configuration read by File_Open. Throws
// velmora::Error.
struct OpenedTerminal {
    Session session;
    TerminalConfig config;
    HttpClient http;
    TvelmoraDBFrm db;

    explicit OpenedTerminal(const RenderTerminal &terminal);
    TerminalParts parts() { return {session, db, config, http}; }
};

// A copy of a package in the renderer's own package folder: the terminal reads nothing that
// leads out of its package folder, a link included. False when `to` exists or a file cannot be
// copied.
bool copyPackage(const QString &from, const QString &to);

// Builds an entry screen of a document as the selection screen does: the group's document
// `documentId` (the first one when empty) on the screen `screen`.
void showEntry(Tvelmora02Frm &form, const TerminalConfig &config, const QString &group,
               const QString &screen, const QString &documentId = QString());

} // namespace velmora
