#include "app/startup.h"

#include "core/common/error.h"
#include "core/common/nullvalues.h"
#include "core/config/instancelock.h"
#include "core/config/terminalconfig.h"
#include "core/exchange/httpclient.h"
#include "core/model/session.h"
#include "core/records/datamodule.h"
#include "core/terminal/fileopen.h"
#include "core/terminal/terminalparts.h"
#include "core/upload/uploadsettings.h"
#include "ui/controls/fontfaces.h"
#include "ui/screens/loadingscreen.h"
#include "ui/screens/selectionscreen.h"
#include "ui/screens/titlescreen.h"
#include "ui/screens/waitcursor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace velmora {
namespace {

QString executablePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

void showStartError(const QString &message)
{
    QMessageBox::critical(nullptr, QStringLiteral("VELMORA"), message);
}

// Creates the folders of the local data (database, pictures, PDF files) when they are missing.
void makeDataFolders(const TerminalConfig &config)
{
    for (const QString &folder : {config.dataPath, config.imageFolder(), config.pdfFolder()}) {
        if (!QDir().mkpath(folder))
            throw Error(QStringLiteral("フォルダー %1 を作れません").arg(folder));
    }
}

// The screens that live as long as the program: the title screen (the main window) and the loading
// screen. The selection screen is made for each visit from the title screen's "画面選択".
struct Screens {
    std::unique_ptr<Tvelmora00Frm> title;
    std::unique_ptr<Tvelmora04Frm> loading;
};

Screens createScreens(const ConfigSearch &configSearch)
{
    Screens screens;
    screens.title = std::make_unique<Tvelmora00Frm>(configSearch);
    screens.loading = std::make_unique<Tvelmora04Frm>();
    return screens;
}

} // namespace

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("VELMORA"));
    installFontSubstitutes();
}

int runTerminal(int argc, char **argv)
{
    const QString exe = executablePath();
    const QString instanceName = QFileInfo(exe).fileName().trimmed();
    const auto lock = InstanceLock::tryAcquire(instanceName);
    if (!lock)
        return 0; // another copy runs: end silently

    QApplication app(argc, argv);
    setUpApplication();

    Session session;
    // Outlives the data module and the HTTP client, which show it around server exchanges.
    WaitCursor waitCursor;
    // The configuration File_Open read last: read here, and again by each visit of the selection
    // screen.
    TerminalConfig config;
    HttpClient http; // one for the run: the cookies a server script sets last for the run
    http.setBusyIndicator(&waitCursor);
    std::unique_ptr<TvelmoraDBFrm> db;
    try {
        const TerminalConfig found = TerminalConfig::read(TerminalConfig::locate(exe));
        makeDataFolders(found);
        db = std::make_unique<TvelmoraDBFrm>(found.databasePath());
        db->setBusyIndicator(&waitCursor);
        File_Open(*db, config, exe);
    } catch (const Error &e) {
        showStartError(e.message());
        return 1;
    }
    const TerminalParts terminal{session, *db, config, http};

    int result = 0;
    {
        // Upload runs on a thread of its own from start-up to the end; off, nothing of it runs.
        std::unique_ptr<UploadService> uploader;
        if (config.uploadOn())
            uploader = std::make_unique<UploadService>(uploadSettingsFrom(config));
        const Screens screens =
            createScreens(ConfigSearch::standard(QFileInfo(exe).absolutePath()));
        screens.title->setUploadService(uploader.get());
        // The document selection screen is made for each visit over the title screen; a
        // configuration or server error keeps the title screen and says why.
        screens.title->openSelectionScreen = [&](QWidget *title) {
            Tvelmora01Frm selection(terminal, exe, screens.loading.get(), nullptr, title);
            try {
                selection.FormShow();
            } catch (const Error &e) {
                QMessageBox::critical(title, QStringLiteral("VELMORA"), e.message());
                return;
            }
            selection.exec();
        };
        screens.title->show();
        result = QApplication::exec();
    }
    try {
        File_Close(*db);
    } catch (const Error &e) {
        showStartError(e.message());
    }
    return result;
}

} // namespace velmora
