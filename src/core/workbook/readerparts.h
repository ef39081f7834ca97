#pragma once

// Pieces of the workbook reader, one part kind each; shared by workbookreader.cpp,
// stylesreader.cpp and sheetreader.cpp.

#include "core/workbook/workbook.h"
#include "core/workbook/workbookreader.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace velmora {

class XlsxArchive;

struct Relationship {
    QString type;   // the last segment of the relationship type, e.g. "worksheet"
    QString target; // the part it names, resolved inside the archive; empty for external ones
};

// The relationships of a part (from its _rels/NAME.rels), by id; none when there is no such file.
QHash<QString, Relationship> readRelationships(XlsxArchive &archive, const QString &part);
// The part a relationship target names, relative to the folder of `fromPart`. Throws when it
// leaves the archive.
QString resolveTarget(const QString &fromPart, const QString &target);

QStringList readThemeColors(const QByteArray &bytes, const QString &part);
WorkbookStyles readStyles(const QByteArray &bytes, const QString &part,
                          const QStringList &themeColors, const WorkbookLimits &limits);
QStringList readSharedStrings(const QByteArray &bytes, const QString &part,
                              const WorkbookLimits &limits);
class XmlPart;
// The text of an inline string (<is>), the reader standing on its start.
QString readInlineString(XmlPart &xml);

// Counts the cells of all sheets against the bound.
struct CellBudget {
    qint64 left = 0;
};
void readSheetPart(Sheet &sheet, const QByteArray &bytes, const QStringList &strings,
                   const WorkbookLimits &limits, CellBudget &budget, QString *drawingId);
void readDrawingPart(Sheet &sheet, XlsxArchive &archive, const QString &drawingPart);

// "#RRGGBB" from a colour element's attributes (rgb, theme with tint, indexed); empty for
// automatic or unknown colours.
QString colorFromAttributes(const QString &rgb, const QString &theme, const QString &tint,
                            const QString &indexed, const QStringList &themeColors);

} // namespace velmora
