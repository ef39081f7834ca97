#pragma once

#include "core/screen/chartinput.h"

#include <QString>

#include <functional>
#include <vector>

namespace velmora {

struct ChartColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ChartColor &) const = default;
};

// A place in tenths of a millimetre, from the top left corner of the window's painted area.
struct ChartPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ChartPoint &) const = default;
};

struct ChartRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct ChartSize {
    int width = 0;
    int height = 0;
};

// What each piece of the chart is, so that a painter or a test can tell them apart.
enum class ChartPart {
    Frame,
    XTick,
    YTick,
    Grid,
    UpperLimit,
    LowerLimit,
    Standard,
    Data,
    Trend,
    Legend,
    Title,
    TitleX,
    TitleY,
    LabelX,
    LabelY,
    LegendText,
    OutOfLimits,
};

// A line through its points (one point: a dot), in a colour and a pen width.
struct ChartStroke {
    ChartPart part;
    ChartColor color;
    int width = 1;
    std::vector<ChartPoint> points;
};

// A white text whose top left corner lies at `at`; an upward text is turned by 90° about that
// corner, so it runs upward from there.
struct ChartText {
    ChartPart part;
    QString text;
    ChartPoint at;
    int fontHeight = 0; // character height in tenths of a millimetre
    bool upward = false;
};

// A filled round mark at a data point.
struct ChartMarker {
    ChartPart part;
    ChartPoint centre;
    int radius = 0;
    ChartColor color;
};

// Everything a chart window paints, computed from its texts and the size of its painted area.
struct ChartGeometry {
    int width = 0;  // W: the painted area's width in tenths of a millimetre
    int height = 0; // H
    ChartRect plot;
    ChartColor plotFill;
    std::vector<ChartStroke> strokes; // in painting order: the trend line comes last
    std::vector<ChartMarker> markers;
    std::vector<ChartText> texts;
    int outOfLimits = 0; // QC mode: data points above the upper or below the lower limit
};

// The size of a text in the chart's font at a character height, in tenths of a millimetre. The
// window measures with its real font; tests measure with a fixed rule.
using ChartTextMeasure = std::function<ChartSize(const QString &text, int fontHeight)>;

// Character height of a font size in points, in tenths of a millimetre (14 pt gives 49).
int chartFontHeight(int points);

// Lays the chart out on a painted area of `pixelWidth` × `pixelHeight` pixels of a screen with
// `dpiX` × `dpiY` physical pixels per inch.
ChartGeometry layoutChart(const ChartInput &input, int pixelWidth, int pixelHeight, double dpiX,
                          double dpiY, const ChartTextMeasure &measure);

} // namespace velmora
