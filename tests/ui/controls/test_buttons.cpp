// The coloured buttons: the speed button's face and the bitmap button's colour in every state.

#include "pixels.h"
#include "support/paintcounter.h"
#include "ui/controls/bitbtnex.h"
#include "ui/controls/colorspeedbutton.h"

#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QTest>
#include <QTimer>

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
    velmora::test::PaintCounter counter;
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

// A strip of three square pictures: red (up), green (disabled), blue (pressed). Its lower-left
// pixel is the bitmap's transparent colour (magenta), as in a bitmap made for the button.
QPixmap stateStrip(int pictures = 3)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    QPixmap strip(10 * pictures, 10);
    QPainter p(&strip);
    for (int i = 0; i < pictures; ++i)
        p.fillRect(i * 10, 0, 10, 10, colours[i]);
    p.fillRect(0, 9, 1, 1, Qt::magenta);
    return strip;
}

TEST(BitButton, TheStateChoosesItsPictureFromTheGlyphStrip)
{
    TBitBtnEx button;
    button.resize(100, 50);
    button.setGlyph(stateStrip());
    EXPECT_EQ(button.numGlyphs(), 3);
    struct State {
        const char *name;
        bool down, enabled;
        QColor shown;
    } states[] = {{"up", false, true, Qt::red},
                  {"disabled", false, false, Qt::green},
                  {"pressed", true, true, Qt::blue}};
    for (const State &s : states) {
        button.setEnabled(s.enabled);
        button.setDown(s.down);
        const QPoint middle = QPoint(50, 25) + (s.down ? QPoint(1, 1) : QPoint(0, 0));
        const QImage image = shot(button);
        EXPECT_EQ(image.pixelColor(middle), s.shown) << s.name;
        EXPECT_EQ(image.pixelColor(middle + QPoint(8, 0)), button.color())
            << s.name << ": one picture";
    }

    // Without a picture of its own, the pressed state shows the up picture.
    button.setEnabled(true);
    button.setNumGlyphs(2);
    button.setDown(true);
    EXPECT_EQ(shot(button).pixelColor(51, 26), QColor(Qt::red));

    // More than four pictures is no strip: the whole bitmap is one glyph.
    button.setDown(false);
    button.setGlyph(stateStrip(5));
    EXPECT_EQ(button.numGlyphs(), 1);
    const QImage whole = shot(button);
    EXPECT_EQ(whole.pixelColor(50, 25), QColor(Qt::blue));
    EXPECT_EQ(whole.pixelColor(30, 25), QColor(Qt::red));
}

TEST(BitButton, WordWrapBreaksTheCaptionIntoLines)
{
    TBitBtnEx button;
    QFont font = button.font();
    font.setPixelSize(16);
    button.setFont(font);
    button.setText(QStringLiteral("WWWW WWWW"));
    button.resize(70, 90);
    const auto textHeight = [&button] {
        // Inside the shaded frame and the focus rectangle.
        const QImage face = shot(button).copy(6, 6, 58, 78);
        const auto rows = velmora::test::inkRows(face, 0, face.width());
        return rows ? rows->last - rows->first + 1 : 0;
    };
    const int oneLine = textHeight();
    button.setWordWrap(true);
    const int wrapped = textHeight();
    EXPECT_GT(oneLine, 0);
    EXPECT_GT(wrapped, oneLine * 3 / 2);
}

TEST(BitButton, KindsBringCaptionAnswerDefaultAndCancel)
{
    struct Case {
        TBitBtnEx::TBitBtnKind kind;
        const char16_t *caption;
        int modalResult;
        bool isDefault, cancel;
    } cases[] = {
        {TBitBtnEx::bkOK, u"OK", TBitBtnEx::mrOk, true, false},
        {TBitBtnEx::bkCancel, u"キャンセル", TBitBtnEx::mrCancel, false, true},
        {TBitBtnEx::bkYes, u"はい(&Y)", TBitBtnEx::mrYes, true, false},
        {TBitBtnEx::bkNo, u"いいえ(&N)", TBitBtnEx::mrNo, false, true},
        {TBitBtnEx::bkRetry, u"再試行(&R)", TBitBtnEx::mrRetry, false, false},
        {TBitBtnEx::bkClose, u"閉じる(&C)", TBitBtnEx::mrNone, false, false},
    };
    for (const Case &c : cases) {
        TBitBtnEx button;
        button.setKind(c.kind);
        EXPECT_EQ(button.kind(), c.kind);
        EXPECT_EQ(button.text(), QString::fromUtf16(c.caption));
        EXPECT_EQ(button.modalResult(), c.modalResult);
        EXPECT_EQ(button.isDefault(), c.isDefault);
        EXPECT_EQ(button.isCancel(), c.cancel);
    }
    // A button whose answer or picture was changed is no standard kind any more.
    TBitBtnEx answer;
    answer.setKind(TBitBtnEx::bkOK);
    answer.setModalResult(TBitBtnEx::mrRetry);
    EXPECT_EQ(answer.kind(), TBitBtnEx::bkCustom);
    TBitBtnEx picture;
    picture.setKind(TBitBtnEx::bkYes);
    picture.setGlyph(ringGlyph());
    EXPECT_EQ(picture.kind(), TBitBtnEx::bkCustom);
}

TEST(BitButton, ModalResultEndsItsDialogWithThatAnswer)
{
    QDialog dialog;
    auto *retry = new TBitBtnEx(&dialog);
    retry->setModalResult(TBitBtnEx::mrRetry);
    auto *plain = new TBitBtnEx(&dialog);
    int plainClicks = 0;
    QObject::connect(plain, &QAbstractButton::clicked, [&plainClicks] { ++plainClicks; });
    QTimer::singleShot(0, [&] {
        plain->click(); // no answer: the dialog stays
        EXPECT_TRUE(dialog.isVisible());
        retry->click();
        if (dialog.isVisible())
            dialog.done(-1); // the button did not answer
    });
    EXPECT_EQ(dialog.exec(), TBitBtnEx::mrRetry);
    EXPECT_EQ(plainClicks, 1);

    auto *close = new TBitBtnEx(&dialog);
    close->setKind(TBitBtnEx::bkClose);
    QTimer::singleShot(0, [&] {
        close->click();
        if (dialog.isVisible())
            dialog.done(-1);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected); // closing the window is its answer
}

TEST(BitButton, CancelButtonAnswersEscapeAnywhereInItsWindow)
{
    for (const bool cancel : {true, false}) {
        QDialog dialog;
        auto *edit = new QLineEdit(&dialog);
        auto *button = new TBitBtnEx(&dialog);
        button->move(0, 40);
        button->setModalResult(TBitBtnEx::mrCancel);
        button->setCancel(cancel);
        int clicks = 0;
        QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << "cancel " << cancel;
        EXPECT_EQ(clicks, cancel ? 1 : 0);
        // Without Cancel, Escape is the dialog's own rejection.
        EXPECT_EQ(dialog.result(), cancel ? int(TBitBtnEx::mrCancel) : int(QDialog::Rejected));
    }
}

// The frame is the system's push-button frame whatever the face colour (the old style draws
// its outline with cut corners), and the pressed face is outlined in the button shadow colour.
TEST(BitButton, FrameAndPressedOutlineComeFromTheSystemColours)
{
    TBitBtnEx button;
    button.setFocusPolicy(Qt::NoFocus); // no focus frame around it
    button.resize(80, 40);
    button.setColor(QColor(30, 140, 60));
    const QPalette &p = button.palette();
    const QImage up = shot(button);
    EXPECT_EQ(up.pixel(0, 0), p.color(QPalette::Light).rgb());
    EXPECT_EQ(up.pixel(79, 39), p.color(QPalette::Shadow).rgb());
    EXPECT_EQ(up.pixel(1, 1), p.color(QPalette::Midlight).rgb());
    EXPECT_EQ(up.pixel(78, 38), p.color(QPalette::Dark).rgb());
    EXPECT_EQ(up.pixelColor(40, 20), QColor(30, 140, 60));

    button.setDown(true);
    const QImage down = shot(button);
    for (const QPoint at : {QPoint(0, 0), QPoint(79, 39), QPoint(40, 0), QPoint(0, 20)})
        EXPECT_EQ(down.pixel(at), p.color(QPalette::Dark).rgb()) << at.x() << "," << at.y();
    EXPECT_EQ(down.pixelColor(40, 20), QColor(30, 140, 60));

    button.setDown(false);
    button.setButtonStyle(TBitBtnEx::bsWin31);
    const QImage old = shot(button);
    EXPECT_EQ(old.pixel(1, 0), p.color(QPalette::Shadow).rgb());
    EXPECT_EQ(old.pixel(0, 1), p.color(QPalette::Shadow).rgb());
    EXPECT_NE(old.pixel(0, 0), p.color(QPalette::Shadow).rgb()) << "corner not cut";
    EXPECT_EQ(old.pixel(2, 2), p.color(QPalette::Light).rgb());
    EXPECT_EQ(old.pixel(77, 37), p.color(QPalette::Dark).rgb());
}

// The focus rectangle, four pixels inside, is dotted in the inverse of the face colour, so it
// shows on any face (the dark grey of the title screen included).
TEST(BitButton, TheFocusRectangleInvertsTheFace)
{
    QWidget window;
    auto *button = new TBitBtnEx(&window);
    button->setGeometry(0, 0, 100, 50);
    button->setColor(QColor(102, 102, 102));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    const QImage image = button->grab().toImage();
    int dots = 0;
    for (int x = 4; x <= 94; ++x) {
        const QColor pixel = image.pixelColor(x, 4);
        EXPECT_TRUE(pixel == QColor(153, 153, 153) || pixel == QColor(102, 102, 102)) << x;
        dots += pixel == QColor(153, 153, 153) ? 1 : 0;
    }
    EXPECT_NEAR(dots, 46, 2); // every other pixel
}

// A bitmap without alpha is transparent in the colour of its lower-left pixel; without a
// disabled picture of its own a disabled button shows the glyph embossed in the system's
// highlight and shadow colours, not a faded copy.
TEST(BitButton, BitmapTransparencyAndTheEmbossedDisabledGlyph)
{
    QPixmap glyph(20, 20);
    glyph.fill(Qt::magenta);
    QPainter(&glyph).fillRect(5, 5, 10, 10, QColor(0, 0, 160));
    TBitBtnEx button;
    button.setFocusPolicy(Qt::NoFocus);
    button.resize(100, 50);
    button.setColor(QColor(200, 180, 40));
    button.setGlyph(glyph);
    const QImage up = shot(button);
    EXPECT_EQ(up.pixelColor(50, 25), QColor(0, 0, 160));
    EXPECT_EQ(up.pixelColor(42, 17), QColor(200, 180, 40)) << "magenta is not transparent";

    button.setEnabled(false);
    const QPalette &p = button.palette();
    const QImage disabled = shot(button);
    EXPECT_EQ(disabled.pixel(50, 25), p.color(QPalette::Dark).rgb());
    EXPECT_EQ(disabled.pixelColor(42, 17), QColor(200, 180, 40));
    // The 10 x 10 square in the shadow colour, and the highlight showing along its lower and
    // right edges; nothing of the glyph's own colours.
    QMap<QRgb, int> counts;
    for (int y = 10; y < 40; ++y) {
        for (int x = 35; x < 65; ++x)
            ++counts[disabled.pixel(x, y)];
    }
    EXPECT_EQ(counts.value(p.color(QPalette::Dark).rgb()), 100);
    EXPECT_EQ(counts.value(p.color(QPalette::Light).rgb()), 19);
    EXPECT_EQ(counts.size(), 3) << "other colours than face, shadow and highlight";
}

// Enter anywhere in the window presses the Default button; a focused button takes Enter itself.
TEST(BitButton, EnterPressesTheDefaultButtonUnlessAButtonHasTheFocus)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *chosen = new TBitBtnEx(&window);
    chosen->setGeometry(0, 40, 80, 30);
    chosen->setDefault(true);
    auto *other = new TBitBtnEx(&window);
    other->setGeometry(0, 80, 80, 30);
    int chosenClicks = 0, otherClicks = 0;
    QObject::connect(chosen, &QAbstractButton::clicked, [&] { ++chosenClicks; });
    QObject::connect(other, &QAbstractButton::clicked, [&] { ++otherClicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(chosenClicks, 2);

    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(chosenClicks, 2);

    chosen->setDefault(false);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(chosenClicks, 2);
}

} // namespace
