// velmora-report: a record as the sheet the worker filled.
//
//   velmora-report --packages DIR (--values FILE | --db VM.DB --doc ID --ver VER --key KEY)
//                  [--png FOLDER] [--pdf FILE] [--xlsx FILE]
//   velmora-report --packages DIR --cells --doc ID --ver VER
//
// Reads one record (from a JSON file of record-table rows, "-" for standard input, or from a
// terminal's vm.db), draws each of its screens with the terminal's own screen builder and writes
// a PNG per screen and one PDF. Prints one line per page: PNG file, TAB, screen ID, TAB, screen
// name. With --xlsx it writes the record into a copy of the workbook the package was imported
// from (velmora-import), so the plant files it in the form it knows. With --cells it prints the
// document's cells and their limits as JSON instead. Exit status 0 done, 1 failed (the reason on
// standard error), 2 wrong arguments. Runs without a display (QT_QPA_PLATFORM=offscreen is set
// unless a platform is chosen).

#include "core/common/error.h"
#include "report/documentpackage.h"
#include "report/recordvalues.h"
#include "report/recordworkbook.h"
#include "report/sheetreport.h"
#include "ui/controls/fontfaces.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <optional>

using namespace velmora;

namespace {

struct ReportArguments {
    QString packages;
    QString values; // JSON file, "-" for standard input
    QString database;
    QString docId;
    QString docVer;
    QString key;
    QString pngFolder;
    QString pdfFile;
    QString xlsxFile;
    bool cells = false;
};

std::optional<ReportArguments> parseArguments(QCoreApplication &app, QString *problem)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws a record as the sheet the worker filled."));
    parser.addHelpOption();
    const auto option = [&](const char *name, const char *help, const char *value) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help),
                             QString::fromLatin1(value));
        parser.addOption(o);
        return o;
    };
    const QCommandLineOption packages =
        option("packages", "folder holding one folder per document group", "DIR");
    const QCommandLineOption values =
        option("values", "the record as JSON rows of the record table (- reads stdin)", "FILE");
    const QCommandLineOption database =
        option("db", "read the record from a terminal's vm.db", "FILE");
    const QCommandLineOption doc = option("doc", "document ID (with --db)", "ID");
    const QCommandLineOption ver = option("ver", "document version (with --db)", "VERSION");
    const QCommandLineOption key = option("key", "record key (with --db)", "KEY");
    const QCommandLineOption png = option("png", "write page-N.png for each screen here", "FOLDER");
    const QCommandLineOption pdf = option("pdf", "write every screen into one PDF", "FILE");
    const QCommandLineOption xlsx =
        option("xlsx", "write the record into a copy of its imported workbook", "FILE");
    const QCommandLineOption cells(QStringLiteral("cells"),
                                   QStringLiteral("print the document's cells and limits as JSON"));
    parser.addOption(cells);
    parser.process(app);

    ReportArguments args{parser.value(packages), parser.value(values), parser.value(database),
                         parser.value(doc),      parser.value(ver),    parser.value(key),
                         parser.value(png),      parser.value(pdf),    parser.value(xlsx),
                         parser.isSet(cells)};
    if (args.packages.isEmpty())
        *problem = QStringLiteral("--packages is missing");
    else if (args.cells && (args.docId.isEmpty() || !parser.isSet(ver)))
        *problem = QStringLiteral("--cells needs --doc and --ver");
    else if (args.cells)
        return args;
    else if (args.values.isEmpty() == args.database.isEmpty())
        *problem = QStringLiteral("give either --values or --db");
    else if (!args.database.isEmpty() &&
             (args.docId.isEmpty() || !parser.isSet(ver) || !parser.isSet(key)))
        *problem = QStringLiteral("--db needs --doc, --ver and --key");
    else if (args.pngFolder.isEmpty() && args.pdfFile.isEmpty() && args.xlsxFile.isEmpty())
        *problem = QStringLiteral("nothing to write: give --png, --pdf or --xlsx");
    if (!problem->isEmpty())
        return std::nullopt;
    return args;
}

RecordValues readRecord(const ReportArguments &args)
{
    if (!args.database.isEmpty())
        return readRecordDatabase(args.database, args.docId, args.docVer, args.key);
    QFile file;
    const bool opened = args.values == u"-"
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(args.values), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw Error(QStringLiteral("%1: cannot read it").arg(args.values));
    return readRecordJson(file.readAll(),
                          args.values == u"-" ? QStringLiteral("stdin") : args.values);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    QString problem;
    const std::optional<ReportArguments> args = parseArguments(app, &problem);
    if (!args) {
        std::fprintf(stderr, "velmora-report: %s (see --help)\n", qPrintable(problem));
        return 2;
    }
    try {
        if (args->cells) {
            const DocumentPackage package =
                findDocumentPackage(args->packages, args->docId, args->docVer);
            QFile out;
            if (!out.open(stdout, QIODevice::WriteOnly))
                return 1;
            out.write(documentCellsJson(args->packages, package) + '\n');
            return 0;
        }
        const RecordValues record = readRecord(*args);
        if (!args->xlsxFile.isEmpty()) {
            const int written = writeRecordWorkbook(record, args->packages, args->xlsxFile);
            QTextStream(stdout) << args->xlsxFile << '\t' << written << " cells\n";
            if (args->pngFolder.isEmpty() && args->pdfFile.isEmpty())
                return 0;
        }
        if (!args->pngFolder.isEmpty() && !QDir().mkpath(args->pngFolder))
            throw Error(QStringLiteral("%1: cannot make the folder").arg(args->pngFolder));
        const std::vector<SheetPage> pages =
            renderRecordSheets(record, {args->packages, args->pngFolder, args->pdfFile});
        QTextStream out(stdout);
        for (const SheetPage &page : pages)
            out << page.pngFile << '\t' << page.screenId << '\t' << page.screenName << '\n';
        if (pages.empty())
            throw Error(QStringLiteral("record %1 has no screen of its package").arg(record.docId));
    } catch (const Error &e) {
        std::fprintf(stderr, "velmora-report: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
