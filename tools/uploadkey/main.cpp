// velmora-upload-key [--show] [FILE]
// Makes the terminal's upload key: 32 random bytes as 64 hex characters in a file only its
// owner can read, by default "upload.key" beside the DatabaseInfo.Ini the terminal finds. An
// existing key is kept. Prints the terminal ID and the key once, when it was made (or with
// --show), for the server's terminal table; it is printed nowhere else.

#include "core/common/error.h"
#include "core/config/terminalconfig.h"
#include "core/upload/uploadsigner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool show = args.removeAll(QStringLiteral("--show")) > 0;
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith(u'-'))) {
        err << "usage: velmora-upload-key [--show] [FILE]\n";
        return 2;
    }
    try {
        const QString ini =
            velmora::TerminalConfig::locate(QCoreApplication::applicationFilePath());
        velmora::TerminalConfig config;
        if (QFileInfo::exists(ini))
            config = velmora::TerminalConfig::read(ini);
        else
            config.iniPath = ini;
        const QString file = args.isEmpty() ? config.uploadKeyFile() : args.first();
        const bool made = velmora::UploadKey::create(file);
        err << (made ? "made " : "kept ") << file << '\n';
        if (made || show)
            out << config.terminalId() << '\t' << velmora::UploadKey::read(file).toHex() << '\n';
    } catch (const velmora::Error &error) {
        err << error.message() << '\n';
        return 1;
    }
    return 0;
}
