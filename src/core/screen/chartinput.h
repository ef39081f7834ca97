#pragma once

#include <QString>

namespace velmora {

// The eleven texts of a chart as "showchart" receives them (values and labels already joined
// from their cell groups).
struct ChartInput {
    QString mode; // "QC" in any letter case: quality-control chart; anything else: trend chart
    QString title;
    QString titleX;
    QString titleY;
    QString data;   // values, comma-separated
    QString labelX; // labels of the horizontal axis, comma-separated
    QString ucl;
    QString lcl;
    QString cl;
    QString max;
    QString min;
};

} // namespace velmora
