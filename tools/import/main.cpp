// velmora-import WORKBOOK.xlsx PACKAGE_DIR [--group G] [--display 1280x800]: turns an Excel
// inspection sheet into a document package. Prints every cell it could not map as
// "sheet!cell: reason". Exit status: 0 written, 1 nothing usable in the workbook, 2 refused
// (not a workbook, a hostile one, a usage error, a file that cannot be written).

#include "core/common/error.h"
#include "core/workbook/workbookimport.h"
#include "core/workbook/workbookreader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

using namespace velmora;

namespace {

// Returned only when the workbook reads and imports without error but no sheet becomes a screen;
// by then the findings are printed and the package is not yet written.
constexpr int kNothingUsable = 1;
// Returned for a wrong argument count, a bad --display, an unusable group name, and any Error
// thrown while reading, importing, reopening or writing.
constexpr int kRefused = 2;

// Writes UTF-8 bytes and a newline whatever the locale, so the Japanese messages and findings
// reach both streams in the same encoding.
void print(FILE *stream, const QString &text)
{
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
}

// Accepts only WxH with three or four digits on each side. The larger number becomes the width, so
// "800x1280" gives 1280x800. "64x64" and "1280x800px" return false and leave size unchanged.
bool parseDisplay(const QString &text, QSize &size)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{3,4})x(\\d{3,4})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const int a = match.captured(1).toInt();
    const int b = match.captured(2).toInt();
    size = QSize(std::max(a, b), std::min(a, b)); // the display's landscape size
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Turns an Excel workbook into a document package: each sheet a screen, locked cells "
        "labels, unlocked cells input cells, formulas calculated cells."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("workbook"), QStringLiteral("the .xlsx file"));
    parser.addPositionalArgument(QStringLiteral("package"),
                                 QStringLiteral("the package (group) folder to write"));
    const QCommandLineOption groupOption(QStringLiteral("group"),
                                         QStringLiteral("write into PACKAGE/G, the group folder G"),
                                         QStringLiteral("G"));
    const QCommandLineOption displayOption(QStringLiteral("display"),
                                           QStringLiteral("the terminal's display (1280x800)"),
                                           QStringLiteral("WxH"), QStringLiteral("1280x800"));
    parser.addOption(groupOption);
    parser.addOption(displayOption);
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    ImportOptions options;
    // A --display that does not parse is treated as a usage error, like a wrong number of
    // positional arguments.
    if (arguments.size() != 2 || !parseDisplay(parser.value(displayOption), options.display)) {
        print(stderr, QStringLiteral("usage: velmora-import WORKBOOK.xlsx PACKAGE_DIR [--group G] "
                                     "[--display 1280x800]"));
        return kRefused;
    }
    const QString workbookPath = arguments[0];
    QString folder = arguments[1];
    if (parser.isSet(groupOption)) {
        options.groupId = parser.value(groupOption);
        // Refusing empty, dot and separator-bearing names keeps PACKAGE/G a single folder directly
        // under the package folder.
        if (options.groupId.isEmpty() || options.groupId.contains(u'/') ||
            options.groupId.contains(u'\\') || options.groupId == u"." ||
            options.groupId == u"..") {
            print(stderr, QStringLiteral("velmora-import: グループ名 \"%1\" は使えません")
                              .arg(options.groupId));
            return kRefused;
        }
        folder = QDir(folder).filePath(options.groupId);
    } else {
        // Without --group, the group ID is the last name in the package path. cleanPath drops a
        // trailing separator, so "pkgs/G001/" gives "G001" rather than an empty name.
        options.groupId = QFileInfo(QDir::cleanPath(QDir(folder).absolutePath())).fileName();
    }

    try {
        // Reading and importing both finish before anything is written. The findings go to stdout
        // even when the workbook turns out to have no usable sheet.
        const Workbook book = readWorkbookFile(workbookPath);
        const ImportedPackage package = importWorkbook(book, options);
        for (const ImportFinding &finding : package.findings)
            print(stdout, finding.text());
        if (package.screens == 0) {
            print(stderr,
                  QStringLiteral(
                      "velmora-import: %1: 画面にできるシートがありません。何も書きませんでした")
                      .arg(workbookPath));
            return kNothingUsable;
        }
        // The workbook is opened a second time and passed on as raw bytes. A failure here becomes
        // an Error and therefore exit status 2.
        QFile source(workbookPath);
        if (!source.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("%1: %2").arg(workbookPath, source.errorString()));
        writeImportedPackage(package, source.readAll(), folder);
        print(stdout,
              QStringLiteral("%1: %2 画面, 入力セル %3, 計算セル %4, 変換できなかったもの %5")
                  .arg(QDir::toNativeSeparators(folder))
                  .arg(package.screens)
                  .arg(package.inputCells)
                  .arg(package.calculatedCells)
                  .arg(package.findings.size()));
        return 0;
    } catch (const Error &error) {
        print(stderr, QStringLiteral("velmora-import: ") + error.message() +
                          QStringLiteral("。何も書きませんでした"));
        return kRefused;
    }
}
