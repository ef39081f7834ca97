/*
 * Computes every line, text and mark of a trend or control chart in tenths of a millimetre,
 * without painting. layoutChart converts the pixel size to that unit and hands the input to a
 * ChartBuilder, whose build runs in a fixed order. The scale comes before the limit and data lines
 * that map values to heights. The limits come before the data line that counts points outside
 * them, and that count comes before the legend that prints it. Values that are not numbers keep
 * their place on the horizontal axis, and QC mode drops the trend line.
 */
#include "core/media/chartgeometry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora {
namespace {

constexpr ChartColor kWhite{255, 255, 255};
constexpr ChartColor kRed{255, 0, 0};
constexpr ChartColor kBlue{0, 0, 255};
constexpr ChartColor kYellow{255, 255, 0};
constexpr ChartColor kGridColor{238, 238, 238};
constexpr ChartColor kPlotFill{96, 96, 96};
// A point far outside any screen still has to fit the painter's integer coordinates.
constexpr qint64 kFarAway = 1000000;

// A whole number of the 32-bit range, or `fallback` for an empty text or any other text (one
// beyond that range too): differences and steps of such numbers stay far inside 64 bits.
qint64 wholeOr(const QString &text, qint64 fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Unreadable texts, infinities and NaN are all left out, so every number that is kept can be
// scaled.
std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int clamped(qint64 v)
{
    return int(std::clamp(v, -kFarAway, kFarAway));
}

// The vertical scale: whole value steps, a whole number of units per value.
struct Scale {
    qint64 yMin = 0;
    qint64 yMax = 0;
    qint64 yStep = 1;
    qint64 yCount = 0;
    qint64 unitsPerValue = 0; // S
    int bottom = 0;

    // Maps a value to a height, S units per value above yMin, measured up from bottom. With bottom
    // 1000, S 5 and yMin 0, the value 20 lands at 900.
    int y(double value) const
    {
        const double units = double(unitsPerValue) * (value - double(yMin));
        return clamped(qint64(bottom) - std::llround(std::clamp(units, -1e12, 1e12)));
    }
};

class ChartBuilder
{
public:
    ChartBuilder(const ChartInput &input, const ChartTextMeasure &measure)
        : m_in(input), m_measure(measure), m_qc(input.mode.compare(u"QC", Qt::CaseInsensitive) == 0)
    {
        // Splitting an empty data text still gives one empty item, so there is always at least one
        // entry, possibly not a number.
        for (const QString &item : input.data.split(u','))
            m_values.push_back(numberOf(item));
    }

    ChartGeometry build(int width, int height)
    {
        m_g.width = width;
        m_g.height = height;
        // The plot leaves 250 units on the left for the vertical labels and title, 100 above, 40
        // on the right, and 250 below for the axis labels, horizontal title and legend.
        m_g.plot = {250, 100, width - 40, height - 250};
        m_g.plotFill = kPlotFill;
        frameAndTitles();
        horizontalAxis();
        verticalScale();
        limitLines();
        dataLine();
        legend();
        if (!m_qc)
            trendLine();
        return m_g;
    }

private:
    const ChartRect &plot() const { return m_g.plot; }
    int lastIndex() const { return int(m_values.size()) - 1; }

    void text(ChartPart part, const QString &text, ChartPoint at, int fontHeight,
              bool upward = false)
    {
        m_g.texts.push_back({part, text, at, fontHeight, upward});
    }

    void stroke(ChartPart part, ChartColor color, int width, std::vector<ChartPoint> points)
    {
        m_g.strokes.push_back({part, color, width, std::move(points)});
    }

    void frameAndTitles()
    {
        const int big = chartFontHeight(14);
        const int normal = chartFontHeight(10);
        const ChartRect &r = plot();
        text(ChartPart::Title, m_in.title, {(m_g.width - m_measure(m_in.title, big).width) / 2, 20},
             big);
        stroke(ChartPart::Frame, kWhite, 3,
               {{r.left, r.top},
                {r.right, r.top},
                {r.right, r.bottom},
                {r.left, r.bottom},
                {r.left, r.top}});
        const ChartSize x = m_measure(m_in.titleX, normal);
        text(ChartPart::TitleX, m_in.titleX, {r.left + (r.width() - x.width) / 2, m_g.height - 170},
             normal);
        const ChartSize y = m_measure(m_in.titleY, normal);
        text(ChartPart::TitleY, m_in.titleY,
             {20, r.top + 2 * y.height + (r.height() - y.height) / 2}, normal, true);
    }

    // A single value has no spacing to divide: it stands in the middle of the plot.
    int xOf(int i) const
    {
        const ChartRect &r = plot();
        if (lastIndex() <= 0)
            return r.left + r.width() / 2;
        // The spacing is a whole number of units, so the last point can fall short of the right
        // edge: a width of 1000 over four values gives 333, and the last x is left + 999.
        return r.left + i * (r.width() / lastIndex());
    }

    void horizontalAxis()
    {
        const int normal = chartFontHeight(10);
        const QStringList labels = m_in.labelX.split(u',');
        // Splitting an empty text gives one empty label, and this flag keeps it from being drawn.
        // Indexes past the last label get a tick only.
        const bool noLabels = m_in.labelX.isEmpty();
        for (int i = 0; i <= lastIndex(); ++i) {
            const int x = xOf(i);
            stroke(ChartPart::XTick, kWhite, 3, {{x, plot().bottom}, {x, plot().bottom + 15}});
            if (noLabels || i >= labels.size())
                continue;
            const ChartSize size = m_measure(labels[i], normal);
            text(ChartPart::LabelX, labels[i], {x - size.width / 2, plot().bottom + 17}, normal);
        }
    }

    // The largest value as a whole number (rounded up), 0 when no value is a number.
    qint64 largestValue() const
    {
        std::optional<double> largest;
        for (const auto &v : m_values) {
            if (v && (!largest || *v > *largest))
                largest = v;
        }
        // Rounds up, so 12.3 gives 13; the clamp keeps the conversion to a whole number in range.
        return largest ? qint64(std::ceil(std::clamp(*largest, -1e15, 1e15))) : 0;
    }

    void verticalScale()
    {
        const qint64 vMax = largestValue();
        Scale &s = m_scale;
        s.bottom = plot().bottom;
        // An unset or unreadable Min gives 0, and Max falls back to the largest value.
        s.yMin = wholeOr(m_in.min, 0);
        s.yMax = wholeOr(m_in.max, vMax);
        // Values below 10 still get steps of one; an empty range gets ten steps above YMin.
        s.yStep = std::max<qint64>(1, vMax / 10);
        if (s.yMax <= s.yMin)
            s.yMax = s.yMin + 10 * s.yStep;
        const qint64 range = s.yMax - s.yMin;
        // Both divisions are whole. A plot 600 high over 0..57 in steps of 5 gives 11 steps and S
        // = 600 / 57 = 10, so each step is 50 units and the top of the range stays below the
        // plot's top.
        s.yCount = range / s.yStep;
        s.unitsPerValue = std::max(0, plot().height()) / range;
        gridLines();
    }

    void gridLines()
    {
        const int normal = chartFontHeight(10);
        const ChartRect &r = plot();
        for (qint64 k = 0; k <= m_scale.yCount; ++k) {
            // Line k lies S × yStep × k units above the plot's bottom, and its label reads yMin +
            // k × yStep, right-aligned 20 units left of the plot.
            const int y = clamped(r.bottom - m_scale.unitsPerValue * m_scale.yStep * k);
            // Lines that fall on the one below (no units per step) would only repeat it.
            if (k > 0 && m_scale.unitsPerValue * m_scale.yStep == 0)
                break;
            stroke(ChartPart::YTick, kGridColor, 3, {{r.left - 15, y}, {r.left, y}});
            stroke(ChartPart::Grid, kGridColor, 1, {{r.left, y}, {r.right, y}});
            const QString label = QString::number(m_scale.yMin + k * m_scale.yStep);
            const ChartSize size = m_measure(label, normal);
            text(ChartPart::LabelY, label, {r.left - 20 - size.width, y - size.height / 2}, normal);
        }
    }

    void limitLine(ChartPart part, ChartColor color, qint64 value)
    {
        const int y = m_scale.y(double(value));
        stroke(part, color, 4, {{plot().left, y}, {plot().right, y}});
    }

    void limitLines()
    {
        // A limit of 0 counts as unset: it draws no line and tests no point. The upper and lower
        // limits appear only in QC mode, and the standard line appears in both modes.
        m_ucl = wholeOr(m_in.ucl, 0);
        m_lcl = wholeOr(m_in.lcl, 0);
        if (m_qc && m_ucl != 0)
            limitLine(ChartPart::UpperLimit, kRed, m_ucl);
        if (m_qc && m_lcl != 0)
            limitLine(ChartPart::LowerLimit, kRed, m_lcl);
        if (const qint64 cl = wholeOr(m_in.cl, 0); cl != 0)
            limitLine(ChartPart::Standard, kBlue, cl);
    }

    bool outsideLimits(double v) const
    {
        // The test is strict, so a point lying exactly on a limit counts as inside.
        return (m_ucl != 0 && v > double(m_ucl)) || (m_lcl != 0 && v < double(m_lcl));
    }

    // Values that are not numbers are left out; the line joins their neighbours.
    void dataLine()
    {
        std::vector<ChartPoint> points;
        for (int i = 0; i <= lastIndex(); ++i) {
            if (!m_values[size_t(i)])
                continue;
            const double v = *m_values[size_t(i)];
            const ChartPoint p{xOf(i), m_scale.y(v)};
            points.push_back(p);
            // Each marked point raises outOfLimits, which the legend later reports.
            if (m_qc && outsideLimits(v)) {
                m_g.markers.push_back({ChartPart::OutOfLimits, p, 14, kRed});
                ++m_g.outOfLimits;
            }
        }
        if (!points.empty())
            stroke(ChartPart::Data, kYellow, 5, std::move(points));
    }

    void legendEntry(int a, ChartColor color, const QString &caption, int line, int textHeight)
    {
        // Entries are placed at offset a from the plot's left: a 40-unit swatch on the legend
        // line, with its caption starting 50 units from the swatch and centred on the line.
        const int x = plot().left + a;
        stroke(ChartPart::Legend, color, 6, {{x, line}, {x + 40, line}});
        text(ChartPart::LegendText, caption, {x + 50, line - textHeight / 2}, chartFontHeight(9));
    }

    void legend()
    {
        const int line = m_g.height - 90;
        const QString first = m_qc ? QStringLiteral("上方管理限界線") : QStringLiteral("傾向");
        const int t = m_measure(first, chartFontHeight(9)).height;
        if (!m_qc) {
            legendEntry(0, kWhite, first, line, t);
            legendEntry(300, kBlue, QStringLiteral("標準値"), line, t);
            legendEntry(600, kYellow, QStringLiteral("データ"), line, t);
            return;
        }
        legendEntry(0, kRed, first, line, t);
        legendEntry(400, kBlue, QStringLiteral("標準値"), line, t);
        legendEntry(700, kRed, QStringLiteral("下方管理限界線"), line, t);
        legendEntry(1100, kYellow, QStringLiteral("データ"), line, t);
        // Quality staff read at a glance how many points lie outside the limits.
        const int x = plot().left + 1400;
        m_g.markers.push_back({ChartPart::Legend, {x + 20, line}, 14, kRed});
        text(ChartPart::LegendText, QStringLiteral("管理限界外 %1 点").arg(m_g.outOfLimits),
             {x + 50, line - t / 2}, chartFontHeight(9));
    }

    // The least-squares line through the values that are numbers; a single value gives a flat
    // line through it.
    void trendLine()
    {
        // Fits value = a + b × index by least squares over the indexes that hold numbers. For the
        // values 1, 3, 5 at indexes 0, 1, 2, the sums give divisor 6, a = 1 and b = 2.
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int j = 0; j <= lastIndex(); ++j) {
            if (const auto &v = m_values[size_t(j)]) {
                n += 1;
                sx += j;
                sy += *v;
                sxx += double(j) * j;
                sxy += j * *v;
            }
        }
        if (n == 0)
            return;
        // The divisor is zero only when all counted indexes are equal, which means one value. In
        // that case a is that value and the slope is 0.
        const double divisor = n * sxx - sx * sx;
        const double a = divisor == 0 ? sy / n : (sy * sxx - sx * sxy) / divisor;
        const double b = divisor == 0 ? 0 : (n * sxy - sx * sy) / divisor;
        std::vector<ChartPoint> points;
        for (int j = 0; j <= lastIndex(); ++j)
            points.push_back({xOf(j), m_scale.y(std::trunc(a + b * j))});
        stroke(ChartPart::Trend, kWhite, 5, std::move(points));
    }

    // The builder keeps references to the input and the measure, so both must outlive it;
    // layoutChart uses it only within one call.
    const ChartInput &m_in;
    const ChartTextMeasure &m_measure;
    const bool m_qc;
    std::vector<std::optional<double>> m_values;
    Scale m_scale;
    qint64 m_ucl = 0;
    qint64 m_lcl = 0;
    ChartGeometry m_g;
};

} // namespace

int chartFontHeight(int points)
{
    // A point is 1/72 inch and a unit is 1/254 inch, with integer division: 14 pt gives 3556 / 72
    // = 49.
    return points * 254 / 72;
}

ChartGeometry layoutChart(const ChartInput &input, int pixelWidth, int pixelHeight, double dpiX,
                          double dpiY, const ChartTextMeasure &measure)
{
    // Pixels divided by dots per inch give inches, and times 254 give tenths of a millimetre: 960
    // pixels at 96 dpi give 2540. A dpi of zero or less gives a size of 0.
    const int width = dpiX > 0 ? int(pixelWidth * 254 / dpiX) : 0;
    const int height = dpiY > 0 ? int(pixelHeight * 254 / dpiY) : 0;
    return ChartBuilder(input, measure).build(width, height);
}

} // namespace velmora
