#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class CellGrid;
struct CommandContext;

// "drawimage": shows a picture over the control of the cell at `address`, or opens it in the
// desktop's viewer when the address is "full" or names no cell. The file comes from the document
// package (source empty or "sd" in any case), the server ("url", downloaded into the picture
// folder) or the picture folder ("c"). Throws velmora::Error for a missing, unreadable or
// refused file and a failed download.
void drawImage(CommandContext &context, const QString &address, const QString &source,
               const QString &filePath);

// "showpdf": opens a PDF from the package (empty or "sd") or the server ("url", downloaded into
// the PDF folder) in the desktop's viewer.
void showPDF(CommandContext &context, const QString &source, const QString &filePath);

// The values of the cells whose CheckBoxGroupID contains `group`, left out when empty, ordered by
// TagID and then by value (letter case ignored), joined by commas. An empty group collects
// nothing: it would match every cell.
QString getChartElemets(const CellGrid &grid, const QString &group);

// "showchart" with its eleven texts (missing ones empty): mode, title, titleX, titleY, data
// group, label group, UCL, LCL, CL, MAX, MIN. An empty data group gives a message and no chart.
void showChart(CommandContext &context, const QStringList &arguments);

} // namespace velmora
