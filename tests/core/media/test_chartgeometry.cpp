// The chart's geometry in tenths of a millimetre, checked without a screen: a text is 10 units
// wide per character and as high as its font.

#include "core/media/chartgeometry.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

ChartSize fixedMeasure(const QString &text, int fontHeight)
{
    return {int(text.size()) * 10, fontHeight};
}

// 1274 × 739 pixels at 96 dpi: W = 3370, H = 1955; the plot runs from (250, 100) to (3330, 1705).
ChartGeometry layout(const ChartInput &input)
{
    return layoutChart(input, 1274, 739, 96, 96, fixedMeasure);
}

std::vector<const ChartStroke *> strokesOf(const ChartGeometry &g, ChartPart part)
{
    std::vector<const ChartStroke *> found;
    for (const ChartStroke &s : g.strokes) {
        if (s.part == part)
            found.push_back(&s);
    }
    return found;
}

QStringList textsOf(const ChartGeometry &g, ChartPart part)
{
    QStringList found;
    for (const ChartText &t : g.texts) {
        if (t.part == part)
            found << t.text;
    }
    return found;
}

std::vector<int> dataYs(const ChartGeometry &g)
{
    std::vector<int> ys;
    for (const ChartPoint &p : strokesOf(g, ChartPart::Data).at(0)->points)
        ys.push_back(p.y);
    return ys;
}

TEST(ChartGeometry, PhysicalSizePlotAndScale)
{
    const ChartGeometry g =
        layout({u"QC"_s, u"寸法"_s, u"測定順"_s, u"mm"_s, u"10,20,40"_s, u"a,b,c"_s});
    EXPECT_EQ(g.width, 3370);
    EXPECT_EQ(g.height, 1955);
    EXPECT_EQ(g.plot.left, 250);
    EXPECT_EQ(g.plot.bottom, 1705);
    // Title centred at 14 pt; the vertical title upward at 10 pt.
    EXPECT_EQ(g.texts.front().at, (ChartPoint{(3370 - 20) / 2, 20}));
    EXPECT_EQ(g.texts.front().fontHeight, 49);
    const auto titleY = std::find_if(g.texts.begin(), g.texts.end(), [](const ChartText &t) {
        return t.part == ChartPart::TitleY;
    });
    EXPECT_TRUE(titleY->upward);
    EXPECT_EQ(titleY->at, (ChartPoint{20, 100 + 70 + (1605 - 35) / 2}));
    // Max empty: the top is the largest value 40, steps of 4, S = 1605 div 40 = 40 units.
    EXPECT_EQ(textsOf(g, ChartPart::LabelY).first(), u"0"_s);
    EXPECT_EQ(textsOf(g, ChartPart::LabelY).last(), u"40"_s);
    EXPECT_EQ(dataYs(g), (std::vector<int>{1705 - 400, 1705 - 800, 1705 - 1600}));
    const auto &points = strokesOf(g, ChartPart::Data).at(0)->points;
    EXPECT_EQ(points[1].x, 250 + 1540); // XStep = 3080 div 2
}

TEST(ChartGeometry, LimitLinesByModeAndValue)
{
    struct Case {
        QString mode;
        QString ucl, lcl, cl;
        size_t upper, lower, standard, trend;
    };
    const Case cases[] = {
        {u"qc"_s, u"30"_s, u"5"_s, u"20"_s, 1, 1, 1, 0},
        {u"QC"_s, u"0"_s, u""_s, u"x"_s, 0, 0, 0, 0},
        {u"QC"_s, u"3.5"_s, u"-2"_s, u"0"_s, 0, 1, 0, 0},
        {u""_s, u"30"_s, u"5"_s, u"20"_s, 0, 0, 1, 1},
        {u"trend"_s, u"30"_s, u"5"_s, u""_s, 0, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.mode + u' ' + c.ucl + u' ' + c.lcl + u' ' + c.cl).toStdString());
        const ChartGeometry g =
            layout({c.mode, u"t"_s, u""_s, u""_s, u"10,20,40"_s, u""_s, c.ucl, c.lcl, c.cl});
        EXPECT_EQ(strokesOf(g, ChartPart::UpperLimit).size(), c.upper);
        EXPECT_EQ(strokesOf(g, ChartPart::LowerLimit).size(), c.lower);
        EXPECT_EQ(strokesOf(g, ChartPart::Standard).size(), c.standard);
        EXPECT_EQ(strokesOf(g, ChartPart::Trend).size(), c.trend);
    }
    const ChartGeometry qc = layout({u"QC"_s, u""_s, u""_s, u""_s, u"10,20,40"_s, u""_s, u"30"_s});
    const ChartStroke &ucl = *strokesOf(qc, ChartPart::UpperLimit).at(0);
    EXPECT_EQ(ucl.color, (ChartColor{255, 0, 0}));
    EXPECT_EQ(ucl.points.front(), (ChartPoint{250, 1705 - 1200}));
    EXPECT_EQ(ucl.points.back(), (ChartPoint{3330, 1705 - 1200}));
}

TEST(ChartGeometry, OutOfLimitPointsAreMarkedAndCounted)
{
    const ChartGeometry g =
        layout({u"QC"_s, u""_s, u""_s, u""_s, u"10,31,20,4,30"_s, u""_s, u"30"_s, u"5"_s, u"20"_s});
    EXPECT_EQ(g.outOfLimits, 2);
    std::vector<ChartPoint> marked;
    for (const ChartMarker &m : g.markers) {
        if (m.part == ChartPart::OutOfLimits)
            marked.push_back(m.centre);
    }
    const auto &data = strokesOf(g, ChartPart::Data).at(0)->points;
    EXPECT_EQ(marked, (std::vector<ChartPoint>{data[1], data[3]}));
    EXPECT_TRUE(textsOf(g, ChartPart::LegendText).contains(u"管理限界外 2 点"_s));
    // The legend the trend chart shows has no count.
    const ChartGeometry trend = layout({u""_s, u""_s, u""_s, u""_s, u"10,31"_s, u""_s, u"30"_s});
    EXPECT_EQ(textsOf(trend, ChartPart::LegendText),
              (QStringList{u"傾向"_s, u"標準値"_s, u"データ"_s}));
    EXPECT_TRUE(trend.markers.empty());
}

TEST(ChartGeometry, MaxGivenBelowTheDataDrawsAboveThePlot)
{
    const ChartGeometry g =
        layout({u"QC"_s, u""_s, u""_s, u""_s, u"10,50"_s, u""_s, u""_s, u""_s, u""_s, u"20"_s});
    EXPECT_EQ(textsOf(g, ChartPart::LabelY).last(), u"20"_s);
    EXPECT_LT(dataYs(g)[1], g.plot.top);
}

TEST(ChartGeometry, RangeAboveThePlotHeightPutsEveryPointOnTheBottom)
{
    const ChartGeometry g = layout(
        {u"QC"_s, u""_s, u""_s, u""_s, u"100,5000"_s, u""_s, u""_s, u""_s, u""_s, u"5000"_s});
    EXPECT_EQ(dataYs(g), (std::vector<int>{1705, 1705}));
    EXPECT_EQ(strokesOf(g, ChartPart::Grid).size(), 1u); // the lines would all coincide
}

// Limits are 32-bit whole numbers: beyond that range they fall back as a text that is no number.
TEST(ChartGeometry, LimitsBeyondThirtyTwoBitsFallBack)
{
    const auto chart = [](const QString &limit, const QString &max, const QString &min) {
        return layout(
            {u"QC"_s, u""_s, u""_s, u""_s, u"10,20"_s, u""_s, limit, limit, limit, max, min});
    };
    const auto drawn = [](const ChartGeometry &g) {
        return std::tuple(dataYs(g), textsOf(g, ChartPart::LabelY),
                          strokesOf(g, ChartPart::UpperLimit).size());
    };
    const ChartGeometry fallback = chart(u"x"_s, u"x"_s, u"x"_s);
    for (const QString &huge :
         {u"9223372036854775807"_s, u"-9223372036854775808"_s, u"2147483648"_s, u"-2147483649"_s}) {
        SCOPED_TRACE(huge.toStdString());
        EXPECT_EQ(drawn(chart(huge, huge, huge)), drawn(fallback));
    }
    EXPECT_EQ(drawn(chart(u""_s, u"9223372036854775807"_s, u"-9223372036854775808"_s)),
              drawn(fallback));
    // The ends of the range still count: the whole range is far above the plot height.
    const ChartGeometry widest = chart(u""_s, u"2147483647"_s, u"-2147483648"_s);
    EXPECT_EQ(textsOf(widest, ChartPart::LabelY).first(), u"-2147483648"_s);
    EXPECT_EQ(dataYs(widest), (std::vector<int>{1705, 1705}));
}

TEST(ChartGeometry, FewerLabelsThanValuesLeaveTheLastUnlabelled)
{
    const ChartGeometry g = layout({u"QC"_s, u""_s, u""_s, u""_s, u"1,2,3"_s, u"a"_s});
    EXPECT_EQ(textsOf(g, ChartPart::LabelX), QStringList{u"a"_s});
    EXPECT_EQ(strokesOf(g, ChartPart::XTick).size(), 3u);
    const ChartGeometry extra = layout({u"QC"_s, u""_s, u""_s, u""_s, u"1,2"_s, u"a,b,c,d"_s});
    EXPECT_EQ(textsOf(extra, ChartPart::LabelX), (QStringList{u"a"_s, u"b"_s}));
}

TEST(ChartGeometry, TrendIsTheLeastSquaresLine)
{
    // 10, 30, 20: slope 5, intercept 15; trend points 15, 20, 25 on S = 1605 div 30 = 53.
    const ChartGeometry g = layout({u""_s, u""_s, u""_s, u""_s, u"10,30,20"_s, u""_s});
    const ChartStroke &trend = *strokesOf(g, ChartPart::Trend).at(0);
    EXPECT_EQ(&trend, &g.strokes.back());
    std::vector<int> ys;
    for (const ChartPoint &p : trend.points)
        ys.push_back(p.y);
    EXPECT_EQ(ys, (std::vector<int>{1705 - 53 * 15, 1705 - 53 * 20, 1705 - 53 * 25}));
}

// Cases the integer arithmetic has no answer for still give a sensible chart.
TEST(ChartGeometry, OpenCasesDrawSensibly)
{
    // A single value stands in the middle; its trend is flat through it.
    const ChartGeometry single = layout({u""_s, u""_s, u""_s, u""_s, u"7"_s, u"x"_s});
    const ChartPoint only = strokesOf(single, ChartPart::Data).at(0)->points.at(0);
    EXPECT_EQ(only.x, 250 + 3080 / 2);
    for (const ChartPoint &p : strokesOf(single, ChartPart::Trend).at(0)->points)
        EXPECT_EQ(p.y, only.y);
    // Largest value below 10: steps of one; 1605 div 7 = 229 units per value.
    EXPECT_EQ(textsOf(single, ChartPart::LabelY).size(), 8u);
    EXPECT_EQ(only.y, 1705 - 229 * 7);
    // All values equal to the bottom: ten steps above it, the values on the bottom.
    const ChartGeometry flat = layout({u"QC"_s, u""_s, u""_s, u""_s, u"0,0"_s, u""_s});
    EXPECT_EQ(textsOf(flat, ChartPart::LabelY).last(), u"10"_s);
    EXPECT_EQ(dataYs(flat), (std::vector<int>{1705, 1705}));
    // Values that are not whole lie between the steps; text that is no number is left out.
    const ChartGeometry mixed = layout({u"QC"_s, u""_s, u""_s, u""_s, u"2.5,abc,10"_s, u""_s});
    EXPECT_EQ(dataYs(mixed), (std::vector<int>{1705 - 400, 1705 - 1600})); // S = 160
}

} // namespace
