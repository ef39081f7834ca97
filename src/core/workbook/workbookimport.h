#pragma once

#include "core/workbook/workbook.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace velmora {

struct ImportOptions {
    QString groupId;             // the package's group folder name, for picture paths
    QSize display = {1280, 800}; // the terminal's display, landscape
};

// A workbook cell that did not become what it is on the sheet, and why.
struct ImportFinding {
    QString sheet;
    QString cell; // "B3"; empty for the sheet or the workbook as a whole
    QString message;
    QString text() const;
};

// An input cell of the package and the sheet cell its value goes back to.
struct WorkbookCellLink {
    QString screenId;
    QString address;  // "@B3"
    QString sheet;    // the sheet's name
    QString cell;     // "B3"
    QString kind;     // number, date, time, list or text: how the value is written back
    int keyPart = -1; // the cell's place in the record key, -1 for other cells
};

struct ImportedPicture {
    QString path; // relative to the package folder, "/"-separated
    QByteArray bytes;
};

struct ImportedPackage {
    QString documentId;
    QString documentVersion;
    QString documentName;
    QStringList headerLines;
    QStringList dataLines;
    QList<ImportedPicture> pictures;
    QList<WorkbookCellLink> links;
    QList<ImportFinding> findings;
    int screens = 0;
    int inputCells = 0;
    int calculatedCells = 0;
};

// Turns each worksheet into a screen: locked cells with content into labels and panels with
// their look, unlocked cells into input cells of the kind their data validation gives,
// supported formulas into calculated cells, and the rest into findings.
ImportedPackage importWorkbook(const Workbook &book, const ImportOptions &options);

// The name of the file that maps input cells back to sheet cells, beside the copy of the
// workbook ("workbook.xlsx") in the package.
inline constexpr char kWorkbookCopyName[] = "workbook.xlsx";
inline constexpr char kWorkbookMapName[] = "workbook-map.txt";

// The map as text: one tab-separated line per link, after a line naming the columns.
QString workbookMapText(const QList<WorkbookCellLink> &links);
// Reads the map; throws velmora::Error naming the file and line of a broken one.
QList<WorkbookCellLink> readWorkbookMap(const QByteArray &bytes, const QString &path);

// Writes header.txt, data.txt (cp932), the pictures, the workbook copy and the map into
// `folder`, each file whole or not at all. Throws velmora::Error naming the file.
void writeImportedPackage(const ImportedPackage &package, const QByteArray &workbookBytes,
                          const QString &folder);

} // namespace velmora
