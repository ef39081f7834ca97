// The picture control over a cell and the chart window, on real widgets offscreen.

#include "core/common/error.h"
#include "ui/controls/xpanel.h"
#include "ui/media/cellpicture.h"
#include "ui/media/chartwindow.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Converting to RGB32 gives every grabbed image the same pixel format, so pixel colours compare
// alike whatever format grab() returns.
QImage shot(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Each test gets a 300x200 parent area holding one TxPanel at (10, 20), sized 120x60; picture
// files go into a temporary directory.
class CellPicture : public ::testing::Test
{
protected:
    CellPicture()
    {
        area.resize(300, 200);
        control->setGeometry(10, 20, 120, 60);
    }
    // Writes a 16x8 image of one colour as p.<format> and returns its path; a second call with the
    // same format overwrites the earlier file.
    QString picture(const char *format, QColor color)
    {
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(color);
        const QString file = dir.filePath(u"p."_s + QString::fromLatin1(format));
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
    // Only labels named TempPIC are counted, so the tests can check that repeated calls keep a
    // single picture label over the cell.
    QList<QLabel *> pictures() { return area.findChildren<QLabel *>(u"TempPIC"_s); }

    // Declared first, so it is destroyed last, after the area and the labels inside it.
    QTemporaryDir dir;
    QWidget area;
    // The area is the parent and deletes the panel; the fixture never deletes it itself.
    TxPanel *control = new TxPanel(&area);
};

// Three formats are shown in turn over the same control and name, so each call must reuse the one
// label instead of adding another.
TEST_F(CellPicture, OneControlOverTheCellTakesEachNewPictureStretched)
{
    struct Case {
        const char *format;
        QColor color;
    };
    const Case cases[] = {{"png", Qt::red}, {"bmp", Qt::blue}, {"jpg", Qt::green}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // The requested 100x40 size is used, not the panel's 120x60, and the label takes the
        // panel's top-left corner, as the geometry check shows.
        QLabel *shown =
            showPictureOver(control, u"@PIC"_s, QSize(100, 40), picture(c.format, c.color));
        ASSERT_EQ(pictures().size(), 1);
        EXPECT_EQ(shown, pictures().front());
        EXPECT_EQ(shown->geometry(), QRect(10, 20, 100, 40));
        EXPECT_TRUE(control->isHidden());
        const QImage image = shot(*shown);
        // Both corners lie far outside the 16x8 source, so they only show its colour if the
        // picture is stretched over the whole label.
        for (const QPoint corner : {QPoint(1, 1), QPoint(98, 38)}) {
            const QColor seen = image.pixelColor(corner);
            // A summed channel difference below 40 allows for JPEG artefacts, which would make an
            // exact comparison fail for the jpg case.
            EXPECT_LT(std::abs(seen.red() - c.color.red()) +
                          std::abs(seen.green() - c.color.green()) +
                          std::abs(seen.blue() - c.color.blue()),
                      40)
                << seen.name().toStdString();
        }
    }
}

TEST_F(CellPicture, UnreadableFileIsAnErrorAndTheShownPictureStays)
{
    showPictureOver(control, u"@PIC"_s, QSize(100, 40), picture("png", Qt::red));
    // The file has a .png name but holds text, so the extension alone does not make it loadable.
    QFile text(dir.filePath(u"notes.png"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    try {
        showPictureOver(control, u"@PIC"_s, QSize(100, 40), text.fileName());
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(text.fileName())) << e.message().toStdString();
    }
    // The PNG is lossless, so after the failed call the old picture still reads exactly red.
    EXPECT_EQ(shot(*pictures().front()).pixelColor(5, 5), QColor(Qt::red));

    // Removing the picture deletes the label and shows the panel again.
    removePictureOver(control, u"@PIC"_s);
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_FALSE(control->isHidden());
}

// Pixel of a place given in tenths of a millimetre.
QPoint pixelAt(const ChartGeometry &g, const QWidget &window, ChartPoint p)
{
    // Multiplies before dividing so the integer result is not cut to zero early; if g.width were
    // 2000 and the window 1000 px wide, x = 500 would map to pixel 250.
    return {p.x * window.width() / g.width, p.y * window.height() / g.height};
}

// Returns the first stroke with that part; a missing part throws Error, so the test fails with a
// message instead of reading past the list.
const ChartStroke &strokeOf(const ChartGeometry &g, ChartPart part)
{
    for (const ChartStroke &s : g.strokes) {
        if (s.part == part)
            return s;
    }
    throw Error(u"no such stroke"_s);
}

// Each channel may differ by up to 59, which leaves room for antialiased line edges.
bool near(QColor seen, QColor wanted)
{
    return std::abs(seen.red() - wanted.red()) < 60 &&
           std::abs(seen.green() - wanted.green()) < 60 &&
           std::abs(seen.blue() - wanted.blue()) < 60;
}

TEST(ChartWindow, PaintsItsGeometry)
{
    TDrawChart01Frm window({u"QC"_s, u"外径"_s, u"測定順"_s, u"mm"_s, u"40,80,60,95,20"_s,
                            u"1,2,3,4,5"_s, u"90"_s, u"30"_s, u"50"_s, u"100"_s});
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.windowTitle(), u"外径"_s);
    // The size is set before geometryNow() and the grab, so the geometry and the image describe
    // the same 1000x600 window.
    window.setGeometry(0, 0, 1000, 600);
    const ChartGeometry g = window.geometryNow();
    const QImage image = shot(window);

    // A point 5 px in from the left edge lies outside the plot and shows the frame colour.
    EXPECT_EQ(image.pixelColor(5, image.height() / 2), QColor(80, 80, 80));
    // 58.5 lies between the grid lines of 54 and 63 and far from the limit lines; near the left
    // edge the data line is still at about 40: the plot's own grey.
    const int y50 = strokeOf(g, ChartPart::Standard).points[0].y;
    const int y90 = strokeOf(g, ChartPart::UpperLimit).points[0].y;
    // 85/400 of the way from the standard (50) to the upper limit (90) gives 50 + 40 * 0.2125 =
    // 58.5.
    const ChartPoint between{g.plot.left + 20, y50 + (y90 - y50) * 85 / 400};
    EXPECT_EQ(image.pixelColor(pixelAt(g, window, between)), QColor(96, 96, 96));

    const auto onLine = [&](ChartPart part) {
        const ChartStroke &s = strokeOf(g, part);
        // Takes the midpoint of the stroke's first segment, moved 7 units right, on the stroke's
        // own y.
        const ChartPoint mid{(s.points[0].x + s.points[1].x) / 2 + 7, s.points[0].y};
        return image.pixelColor(pixelAt(g, window, mid));
    };
    EXPECT_TRUE(near(onLine(ChartPart::UpperLimit), Qt::red))
        << onLine(ChartPart::UpperLimit).name().toStdString();
    EXPECT_TRUE(near(onLine(ChartPart::Standard), Qt::blue))
        << onLine(ChartPart::Standard).name().toStdString();
    const ChartPoint first = strokeOf(g, ChartPart::Data).points[0];
    EXPECT_TRUE(near(image.pixelColor(pixelAt(g, window, first)), Qt::yellow));
    // 95 lies above the upper limit and 20 below the lower: red marks over the yellow line.
    ASSERT_EQ(g.outOfLimits, 2);
    // The fourth value, 95, is the one above the upper limit of 90.
    const ChartPoint high = strokeOf(g, ChartPart::Data).points[3];
    EXPECT_TRUE(near(image.pixelColor(pixelAt(g, window, high)), Qt::red));
}

} // namespace
