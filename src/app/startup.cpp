#include "app/startup.h"

#include "app/instancelock.h"
#include "app/terminalconfig.h"
#include "app/velmoracommon.h"
#include "app/velmoradbfrm.h"
#include "common/error.h"
#include "entry/session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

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

std::unique_ptr<QWidget> createMainWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("VELMORA"));
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(new QLabel(QStringLiteral("Velmora データ収集システム"), window.get()));
    window->resize(1274, 739);
    return window;
}

} // namespace

int runTerminal(int argc, char **argv)
{
    const QString exe = executablePath();
    const QString instanceName = QFileInfo(exe).fileName().trimmed();
    const auto lock = InstanceLock::tryAcquire(instanceName);
    if (!lock)
        return 0; // another copy runs: end silently

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELMORA"));
    QApplication::setApplicationDisplayName(QStringLiteral("VELMORA"));

    Session session;
    std::unique_ptr<TvelmoraDBFrm> db;
    try {
        const TerminalConfig config =
            TerminalConfig::read(TerminalConfig::iniPathIn(QFileInfo(exe).absolutePath()));
        makeDataFolders(config);
        db = std::make_unique<TvelmoraDBFrm>(config.databasePath());
        File_Open(*db, exe);
    } catch (const Error &e) {
        showStartError(e.message());
        return 1;
    }

    int result = 0;
    {
        const auto window = createMainWindow();
        window->show();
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
