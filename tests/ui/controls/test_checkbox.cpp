// TxCheckBox: its size rule, its pictures and the three ways its state changes.

#include "ui/controls/controlpictures.h"
#include "ui/controls/xcheckbox.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Each case resizes a fresh box and expects each side below 28 raised to 28 and each other side
// kept. For example, 27x40 becomes 28x40 and 40x12 becomes 40x28. A box that is never resized is
// expected at exactly 28x28.
TEST(CheckBoxSize, NeverBelow28AndOtherwiseAsSet)
{
    struct Case {
        QSize asked;
        QSize got;
    };
    const Case cases[] = {{{10, 10}, {28, 28}},
                          {{27, 40}, {28, 40}},
                          {{28, 28}, {28, 28}},
                          {{40, 12}, {40, 28}},
                          {{64, 48}, {64, 48}}};
    for (const Case &c : cases) {
        // A new box for every case, so the size from one case never carries into the next.
        TxCheckBox box;
        box.resize(c.asked);
        EXPECT_EQ(box.size(), c.got) << c.asked.width() << "x" << c.asked.height();
    }
    TxCheckBox fresh;
    EXPECT_EQ(fresh.size(), QSize(28, 28));
}

TEST(CheckBoxSize, ResizeIsReportedAndThePictureStaysCentred)
{
    TxCheckBox box;
    box.setColor(Qt::white);
    int resizes = 0;
    QObject::connect(&box, &TxCheckBox::resized, [&resizes] { ++resizes; });
    // The box is shown before the resize, and processEvents runs the queued events so the resized
    // count and the grab see the new size.
    box.show();
    box.resize(60, 60);
    QApplication::processEvents();
    // At least one signal rather than exactly one, so extra resize signals do not fail the test.
    EXPECT_GE(resizes, 1);
    const QImage image = box.grab().toImage();
    // A 28-pixel picture centred in 60 starts at (60-28)/2 = 16, so (2,2) lies outside it and
    // shows the white set by setColor.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)) << "the picture does not reach the edge";
    // 30-14+4 = 20 and 30 map to (4,14) of a picture centred at offset 16, the point where the
    // picture test expects the left side of the outline.
    EXPECT_NE(image.pixelColor(30 - 14 + 4, 30), QColor(Qt::white)) << "the outline is centred";
}

// Counts clicked signals from one box, only from the moment it is constructed.
struct Counter {
    int clicks = 0;
    explicit Counter(TxCheckBox &box)
    {
        QObject::connect(&box, &TxCheckBox::clicked, [this] { ++clicks; });
    }
};

TEST(CheckBoxState, TapTogglesAndClicks)
{
    TxCheckBox box;
    box.show();
    Counter counter(box);
    std::vector<bool> statesSeenByClick;
    // The state is read inside the clicked handler, so {true, false} shows the toggle has already
    // happened when clicked arrives.
    QObject::connect(&box, &TxCheckBox::clicked,
                     [&] { statesSeenByClick.push_back(box.isChecked()); });
    // (14,14) is the centre of the default 28x28 box.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_TRUE(box.isChecked());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(counter.clicks, 2);
    EXPECT_EQ(statesSeenByClick, (std::vector<bool>{true, false}))
        << "click comes after the toggle";
}

TEST(CheckBoxState, SpaceTogglesWithoutClick)
{
    TxCheckBox box;
    box.show();
    // Focus is given first, as a keyboard user would have it before pressing Space.
    box.setFocus();
    Counter counter(box);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.isChecked());
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.isChecked());
    // Space toggles the state both times, yet no clicked signal is expected.
    EXPECT_EQ(counter.clicks, 0);
}

TEST(CheckBoxState, WritingCheckedChangesThePictureAndSendsNothing)
{
    TxCheckBox box;
    box.show();
    Counter counter(box);
    // The unchecked picture is captured before any change, so the box must return to exactly this
    // image later.
    const QImage off = box.picture().toImage();
    box.setChecked(true);
    EXPECT_TRUE(box.isChecked());
    // A box with no colour set is expected to draw the blue checked picture.
    EXPECT_EQ(box.picture().toImage(), checkBoxPicture(true, cxbcBlue).toImage());
    EXPECT_NE(box.picture().toImage(), off);
    box.setChecked(false);
    EXPECT_EQ(box.picture().toImage(), off);
    EXPECT_EQ(counter.clicks, 0);
}

TEST(CheckBoxState, DisabledBoxIgnoresTaps)
{
    TxCheckBox box;
    box.show();
    // Disabled before the counter connects, so the tap below must neither toggle nor signal.
    box.setEnabled(false);
    Counter counter(box);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(14, 14));
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(counter.clicks, 0);
}

// The eight pictures: each colour draws in its own ink, "on" adds a mark, and the upper right
// corner of the outline stays open.
TEST(CheckBoxPictures, EightDistinctPicturesInTheirColours)
{
    // Four colours in two states make eight pictures; seen collects each one, so any duplicate
    // fails.
    const TxCheckBoxColor colours[] = {cxbcBlue, cxbcGreen, cxbcRed, cxbcBlack};
    QList<QImage> seen;
    for (const TxCheckBoxColor colour : colours) {
        for (const bool on : {false, true}) {
            const QImage picture = checkBoxPicture(on, colour).toImage();
            EXPECT_EQ(picture.size(), QSize(28, 28));
            EXPECT_FALSE(seen.contains(picture));
            seen << picture;
            const QColor ink = checkBoxInk(colour);
            // Only rgb is compared, so the alpha of the ink colour does not matter.
            EXPECT_EQ(picture.pixelColor(4, 14).rgb(), ink.rgb()) << "left side in the colour";
            if (!on) {
                // Checked only in the off pictures, where no mark is drawn near these two points.
                EXPECT_EQ(picture.pixelColor(20, 4).alpha(), 0) << "the top stops short";
                EXPECT_EQ(picture.pixelColor(24, 8).alpha(), 0) << "the upper right is open";
            }
            // (13,18) has ink exactly when the picture is on.
            EXPECT_EQ(picture.pixelColor(13, 18).alpha() > 0, on) << "the mark only when on";
        }
    }
    TxCheckBox box;
    // The colour is set before checking, so the checked picture must be the red one.
    box.setCheckColor(cxbcRed);
    box.setChecked(true);
    EXPECT_EQ(box.picture().toImage(), checkBoxPicture(true, cxbcRed).toImage());
}

} // namespace
