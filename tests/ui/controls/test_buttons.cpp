// The coloured buttons: the speed button's face and the bitmap button's colour in every state.

#include "pixels.h"
#include "ui/controls/bitbtnex.h"
#include "ui/controls/colorspeedbutton.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::shot;

namespace {

TEST(SpeedButton, EmptyBitmapGivesAFlatFaceInsideAOnePixelFrame)
{
    TColorSpeedButton button;
    const QColor face(34, 34, 34);
    button.setColor(face);
    button.resize(60, 40);
    for (const bool down : {false, true}) {
        button.setDown(down);
        const QImage image = shot(button);
        for (const QPoint p : {QPoint(1, 1), QPoint(58, 38), QPoint(30, 2), QPoint(5, 20)})
            EXPECT_EQ(image.pixelColor(p), face) << p.x() << "," << p.y() << " down " << down;
        for (const QPoint p : {QPoint(0, 0), QPoint(59, 39), QPoint(30, 0), QPoint(0, 20)})
            EXPECT_NE(image.pixelColor(p), face) << "frame at " << p.x() << "," << p.y();
    }
}

TEST(SpeedButton, BitmapIsStretchedAndAndedWithTheColour)
{
    TColorSpeedButton button;
    button.resize(42, 42);
    button.setColor(QColor(0xF0, 0x3C, 0xFF));
    QPixmap bitmap(2, 1); // left half one colour, right half another, stretched over the face
    QPainter p(&bitmap);
    p.fillRect(0, 0, 1, 1, QColor(0x0F, 0xFF, 0x55));
    p.fillRect(1, 0, 1, 1, QColor(0xFF, 0xFF, 0xFF));
    p.end();
    button.setBitmap(bitmap);
    const QImage image = shot(button);
    EXPECT_EQ(image.pixelColor(8, 20), QColor(0x00, 0x3C, 0x55));
    EXPECT_EQ(image.pixelColor(33, 20), QColor(0xF0, 0x3C, 0xFF));
    EXPECT_NE(image.pixelColor(0, 0), QColor(0x00, 0x3C, 0x55));
}

TEST(SpeedButton, CaptionIsCentredOnOneLine)
{
    TColorSpeedButton button;
    button.setColor(Qt::white);
    button.setFontColor(Qt::black);
    button.setText(QStringLiteral("88"));
    button.resize(100, 60);
    const QImage image = shot(button);
    const auto rows = velmora::test::inkRows(image, 2, 98);
    const auto cols = velmora::test::inkColumns(image, 2, 58);
    ASSERT_TRUE(rows && cols);
    EXPECT_NEAR((rows->first + rows->last) / 2.0, 30, 3);
    EXPECT_NEAR((cols->first + cols->last) / 2.0, 50, 3);
}

// A glyph whose middle is transparent: the face colour must show through it.
QPixmap ringGlyph()
{
    QPixmap glyph(20, 20);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setPen(QPen(Qt::yellow, 2));
    p.drawRect(1, 1, 17, 17);
    return glyph;
}

TEST(BitButton, FaceAndGlyphBackgroundFollowColourInEveryState)
{
    const QColor grey(102, 102, 102);
    struct State {
        const char *name;
        bool down, focused, isDefault, enabled;
    };
    const State states[] = {{"normal", false, false, false, true},
                            {"pressed", true, false, false, true},
                            {"focused", false, true, false, true},
                            {"default", false, false, true, true},
                            {"disabled", false, false, false, false}};
    for (const State &s : states) {
        QWidget window;
        auto *button = new TBitBtnEx(&window);
        button->setColor(grey);
        button->setGlyph(ringGlyph());
        button->setGeometry(0, 0, 100, 50);
        button->setDefault(s.isDefault);
        button->setEnabled(s.enabled);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (s.focused)
            button->setFocus();
        else
            button->clearFocus();
        button->setDown(s.down); // after the focus moves: losing the focus releases a button
        QApplication::processEvents();
        EXPECT_EQ(button->hasFocus(), s.focused);
        const QImage image = button->grab().toImage();
        const QPoint shift = s.down ? QPoint(1, 1) : QPoint(0, 0);
        const QPoint glyphMiddle = QPoint(50, 25) + shift;
        for (const QPoint p : {QPoint(8, 8), QPoint(90, 40), QPoint(20, 25), glyphMiddle})
            EXPECT_EQ(image.pixelColor(p), grey) << s.name << " at " << p.x() << "," << p.y();
        EXPECT_NE(image.pixelColor(QPoint(41, 25) + shift), grey) << s.name << ": glyph drawn";
    }
}

TEST(BitButton, DefaultColourIsThePlainButtonFace)
{
    TBitBtnEx button;
    button.resize(80, 30);
    EXPECT_EQ(button.color(), button.palette().color(QPalette::Button));
    EXPECT_EQ(shot(button).pixelColor(40, 15), button.palette().color(QPalette::Button));
}

TEST(BitButton, ChangingColourRepaintsAtOnce)
{
    TBitBtnEx button;
    button.resize(80, 30);
    button.show();
    QApplication::processEvents();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    button.installEventFilter(&counter);
    button.setColor(QColor(10, 120, 200));
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(button.grab().toImage().pixelColor(40, 15), QColor(10, 120, 200));
}

TEST(BitButton, ClickAndEnterPressTheButton)
{
    TBitBtnEx button;
    button.resize(80, 30);
    button.show();
    button.setFocus();
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
}

} // namespace
