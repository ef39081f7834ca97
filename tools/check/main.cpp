// velmora-check [--json] [--render DIR] PACKAGE...: checks document packages and reports every
// problem as "file:line: field: error|warning: message". Exit status: 0 clean, 1 warnings only,
// 2 errors (or a usage or render failure).

#include "core/check/packagecheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

using namespace velmora::check;

namespace {

// Code 2 is shared by usage errors, a failed render and findings with errors.
constexpr int kFailure = 2;

// The screen renderer, beside this program (build tree and installed) or on the search path.
QString rendererPath()
{
    // The program's own folder is tried first, then the search path through findExecutable. An
    // empty string means neither has the renderer.
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora_render"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("velmora_render"));
}

// One PNG of every screen of each package, drawn by the screen renderer.
bool renderScreens(const QStringList &packages, const QString &outFolder)
{
    const QString renderer = rendererPath();
    if (renderer.isEmpty()) {
        std::fprintf(stderr, "velmora-check: velmora_render not found beside the program or on "
                             "the search path\n");
        return false;
    }
    // The renderer gets "--packages", the output folder, and then every package folder found, in
    // argument order.
    QStringList arguments{QStringLiteral("--packages"), outFolder};
    arguments << packages;
    QProcess process;
    // The renderer writes straight to this program's stdout and stderr. Its output follows the
    // findings, which are printed before rendering starts.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Rendering defaults to the offscreen platform so it works without a display, while a
    // QT_QPA_PLATFORM the caller set is kept.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(renderer, arguments);
    // The wait has no time limit. Only a normal exit with code 0 counts as success, so a crash, a
    // failed start or a nonzero code gives false.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks document packages (folders with header.txt and data.txt, or folders of them).\n"
        "Exit status: 0 clean, 1 warnings only, 2 errors."));
    parser.addHelpOption();
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print the findings as a JSON array."));
    const QCommandLineOption render(QStringLiteral("render"),
                                    QStringLiteral("Write a PNG of every screen into <dir>."),
                                    QStringLiteral("dir"));
    parser.addOption(json);
    parser.addOption(render);
    parser.addPositionalArgument(QStringLiteral("package"), QStringLiteral("Package folders."),
                                 QStringLiteral("package..."));
    parser.process(app);
    // showHelp prints the help and ends the process with status 2.
    if (parser.positionalArguments().isEmpty())
        parser.showHelp(kFailure);

    QStringList packages;
    Findings findings;
    for (const QString &path : parser.positionalArguments()) {
        const QStringList found = packageFoldersIn(path);
        if (found.isEmpty())
            findings.push_back({Severity::Error, path, 0, QString(),
                                QStringLiteral("no package here (no header.txt or data.txt)")});
        packages << found;
    }
    for (const QString &package : packages) {
        const Findings more = checkPackage(package);
        findings.insert(findings.end(), more.begin(), more.end());
    }
    if (parser.isSet(json)) {
        std::fputs(findingsJson(findings).constData(), stdout);
    } else {
        for (const Finding &finding : findings)
            std::printf("%s\n", findingText(finding).toUtf8().constData());
    }
    // Rendering runs even when the findings contain errors. A render failure returns 2 even when
    // the findings are clean.
    if (parser.isSet(render) && !renderScreens(packages, parser.value(render)))
        return kFailure;
    return exitStatusOf(findings);
}
