// The camera window fed from a video file, and the note window drawn on with mouse and touch
// events, checked on the pixels of the JPEG files they save.

#include "core/common/error.h"
#include "ui/media/cameraframe.h"
#include "ui/media/camerawindow.h"
#include "ui/media/notepage.h"
#include "ui/media/notewindow.h"
#include "ui/media/picturefile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTest>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// The thresholds are loose on purpose: saved files are JPEG, so colours come back slightly
// shifted.
bool isRed(QColor c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}
bool isBlue(QColor c)
{
    return c.blue() > 180 && c.red() < 90 && c.green() < 90;
}
bool isWhite(QColor c)
{
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

// Reads the file on disk, so the check covers what was saved and not what the widget shows.
QColor pixelOf(const QString &file, QPoint at)
{
    return loadPicture(file).pixelColor(at);
}

class PhotoWindows : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return dir.filePath(name); }

    // A small MJPG video of `frames` frames in one colour (blue, green, red), as a camera gives.
    QString video(const QString &name, cv::Scalar bgr, int frames = 5)
    {
        // Writes 64x48 frames at 10 frames per second; the writer is released when it leaves scope
        // at return, which closes the file before a window opens it.
        const QString path = file(name);
        cv::VideoWriter writer(path.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10,
                               cv::Size(64, 48), true);
        EXPECT_TRUE(writer.isOpened());
        // cv::Scalar is in blue-green-red order, so (255, 0, 0) fills the frame with blue.
        const cv::Mat frame(48, 64, CV_8UC3, bgr);
        for (int i = 0; i < frames; ++i)
            writer.write(frame);
        return path;
    }

    // A picture file of one colour.
    QString picture(const QString &name, QColor colour)
    {
        // Saved through saveJpeg, the project's own writer, so start pictures come back through
        // the same loadPicture path.
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(colour);
        saveJpeg(image, file(name));
        return file(name);
    }

    QTemporaryDir dir;
};

TEST_F(PhotoWindows, ATapSavesTheCameraFrameAndASecondPhotoReplacesTheFirstWhole)
{
    const QString photo = file(u"P001.jpg"_s);
    // Each take pairs a frame colour with its check: the first take is blue, the second red, and
    // both write to the same photo path.
    const struct {
        cv::Scalar bgr;
        bool (*colour)(QColor);
    } takes[] = {{cv::Scalar(255, 0, 0), isBlue}, {cv::Scalar(0, 0, 255), isRed}};
    int take = 0;
    for (const auto &t : takes) {
        SCOPED_TRACE(take);
        // take++ names the videos cam0.avi and cam1.avi, so each take has its own source.
        TCameraCaptureFrm window(video(u"cam%1.avi"_s.arg(take++), t.bgr), photo);
        EXPECT_EQ(window.size(), QSize(1264, 729));
        EXPECT_EQ(window.windowTitle(), u"CameraCaptureFrm"_s);
        window.show();
        // Waits up to 5 s for the first decoded frame; before that, a tap has nothing to save.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.frame().isNull(); }, 5000));
        EXPECT_TRUE(t.colour(window.grab().toImage().pixelColor(600, 300)));

        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(600, 300));
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_FALSE(window.isVisible());
        // Checked in the saved file: if the second take left anything of the first, a blue pixel
        // would fail the red check.
        EXPECT_TRUE(t.colour(pixelOf(photo, QPoint(32, 24))));
    }
    // Only the videos and the photo: no temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(PhotoWindows, ACameraThatCannotOpenLeavesTheWindowEmptyATapSavesNothing)
{
    const QString photo = file(u"P001.jpg"_s);
    TCameraCaptureFrm window(file(u"no-such-camera.avi"_s), photo);
    window.show();
    // Waits three preview periods, so a frame would have arrived by now if the camera had opened.
    QTest::qWait(3 * TCameraCaptureFrm::PreviewMilliseconds);
    EXPECT_TRUE(window.frame().isNull());
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(600, 300));
    EXPECT_TRUE(window.isVisible()); // nothing to save: the window waits to be closed
    EXPECT_FALSE(QFile::exists(photo));

    window.close(); // the close box
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(photo));
}

TEST_F(PhotoWindows, APhotoThatCannotBeWrittenEndsTheWindowWithItsError)
{
    const QString photo = file(u"missing-folder/P001.jpg"_s);
    TCameraCaptureFrm window(video(u"cam.avi"_s, cv::Scalar(0, 255, 0)), photo);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.frame().isNull(); }, 5000));
    // Calls tap() directly; the folder is missing, so the save fails and the dialog ends Rejected
    // with an error naming the path.
    window.tap();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(window.saveError().contains(photo)) << window.saveError().toStdString();
}

TEST(CameraFrame, EveryFrameBecomesAThreeChannelPicture)
{
    // Each case is 2 rows by 3 columns, so the image is 3 wide and 2 high and (2, 1) is its last
    // pixel; 16-bit 25600 becomes 100 because 25600 / 256 = 100.
    const struct {
        const char *name;
        cv::Mat frame;
        QColor expected;
    } cases[] = {
        {"grey spread to three channels", cv::Mat(2, 3, CV_8UC1, cv::Scalar(100)),
         QColor(100, 100, 100)},
        {"blue-green-red order", cv::Mat(2, 3, CV_8UC3, cv::Scalar(10, 20, 250)),
         QColor(250, 20, 10)},
        {"alpha left out", cv::Mat(2, 3, CV_8UC4, cv::Scalar(10, 20, 250, 0)), QColor(250, 20, 10)},
        {"16-bit grey scaled to 8 bits", cv::Mat(2, 3, CV_16UC1, cv::Scalar(25600)),
         QColor(100, 100, 100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = imageFromFrame(c.frame);
        EXPECT_EQ(image.format(), QImage::Format_RGB888);
        EXPECT_EQ(image.size(), QSize(3, 2));
        EXPECT_EQ(image.pixelColor(2, 1), c.expected);
    }
    // An empty Mat gives a null image rather than an error.
    EXPECT_TRUE(imageFromFrame(cv::Mat()).isNull());
}

// move() sends a mouse move with no button pressed, which draws nothing.
class NoteWindow : public PhotoWindows
{
protected:
    static void move(QWidget *page, QPoint to) { QTest::mouseMove(page, to); }
};

TEST_F(NoteWindow, MouseStrokesStartFromTheLastPositionSeenAndAreSavedAsJpeg)
{
    const QString note = file(u"N001.jpg"_s);
    TDrawNoteKFrm window(QString(), u"memo"_s, note);
    EXPECT_EQ(window.windowTitle(), u"DrawNoteKFrm"_s);
    EXPECT_EQ(window.width(), 644);
    window.show();
    NotePage *page = window.page();
    EXPECT_EQ(page->previous(), QPoint(-1, -1));

    // No pointer seen yet: the first stroke comes from (-1, -1).
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(200, 100));
    // Pixel (100, 50) is checked later because it lies on the line from (-1, -1) to (200, 100).
    move(page, QPoint(300, 100));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(300, 100));
    // A move without the button draws nothing but is where the next stroke begins.
    move(page, QPoint(100, 400));
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(100, 400));
    move(page, QPoint(100, 300));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_EQ(page->previous(), QPoint(100, 300));

    // Triggering the save action both writes the note and accepts the dialog.
    window.saveAction()->trigger();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const QImage saved = loadPicture(note);
    EXPECT_EQ(saved.size(), QSize(640, 480));
    // 640x480 is the page size, while the window itself is 644 px wide.
    EXPECT_TRUE(isRed(saved.pixelColor(100, 50)));    // from (-1, -1) to the first press
    EXPECT_TRUE(isRed(saved.pixelColor(250, 100)));   // the first stroke
    EXPECT_TRUE(isRed(saved.pixelColor(100, 350)));   // the second stroke
    // (200, 250) is the midpoint of the buttonless move from (300, 100) to (100, 400), so it must
    // stay white.
    EXPECT_TRUE(isWhite(saved.pixelColor(200, 250))); // the move between the strokes
    EXPECT_TRUE(isWhite(saved.pixelColor(500, 400)));
}

TEST_F(NoteWindow, AFingerDrawsFromWhereItTouchesDown)
{
    TDrawNoteKFrm window(QString(), u"memo"_s, file(u"N001.jpg"_s));
    window.show();
    NotePage *page = window.page();
    move(page, QPoint(600, 50));
    // The test owns the device it makes; it unregisters itself when deleted.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    // The unique_ptr owns the device; only the raw pointer is handed to QTest.
    QPointingDevice *finger = device.get();
    QTest::touchEvent(page, finger).press(0, QPoint(50, 400));
    QTest::touchEvent(page, finger).move(0, QPoint(150, 400));
    QTest::touchEvent(page, finger).move(0, QPoint(150, 300));
    QTest::touchEvent(page, finger).release(0, QPoint(150, 300));

    const QImage drawn = page->page();
    EXPECT_TRUE(isRed(drawn.pixelColor(100, 400)));
    EXPECT_TRUE(isRed(drawn.pixelColor(150, 350)));
    // (325, 225) is the midpoint between the mouse's last place (600, 50) and the touch-down (50,
    // 400), so it stays white only if the stroke began at the touch-down.
    EXPECT_TRUE(isWhite(drawn.pixelColor(325, 225))); // nothing from the pointer's last place
}

TEST_F(NoteWindow, ANoteStartsFromTheCellsPictureAndClearFollowsTheMode)
{
    const QString start = picture(u"before.jpg"_s, Qt::blue);
    // Clear restores the start picture in photo mode, while memo mode and an empty mode clear to
    // white; (100, 100) is checked too, so the whole page follows the mode.
    const struct {
        QString mode;
        bool (*afterClear)(QColor);
    } cases[] = {{u"photo"_s, isBlue}, {u"memo"_s, isWhite}, {QString(), isWhite}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        TDrawNoteKFrm window(start, c.mode, file(u"N001.jpg"_s));
        window.show();
        NotePage *page = window.page();
        EXPECT_TRUE(isBlue(page->page().pixelColor(320, 240)));
        QTest::mousePress(page, Qt::LeftButton, {}, QPoint(320, 240));
        QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(320, 240));
        // A press and release at one point, with no move between them, still paints a red mark
        // there.
        EXPECT_TRUE(isRed(page->page().pixelColor(320, 240)));

        window.clearAction()->trigger();
        EXPECT_TRUE(c.afterClear(page->page().pixelColor(320, 240)));
        EXPECT_TRUE(c.afterClear(page->page().pixelColor(100, 100)));
    }
}

TEST_F(NoteWindow, CtrlSSavesAndTheCloseBoxSavesNothing)
{
    const QString note = file(u"N001.jpg"_s);
    {
        // The first window lives in its own scope, so it is destroyed before the second opens with
        // the same note path.
        TDrawNoteKFrm window(QString(), QString(), note);
        window.show();
        window.close();
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_FALSE(QFile::exists(note));
    }
    TDrawNoteKFrm window(QString(), QString(), note);
    window.show();
    // Ctrl+S only reaches the window's shortcut once the window is active, hence the wait that
    // follows.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Nothing was drawn, so the saved note is the blank white page.
    EXPECT_TRUE(isWhite(pixelOf(note, QPoint(320, 240))));
}

TEST_F(NoteWindow, AnUnreadableStartPictureIsAnErrorNamingIt)
{
    QFile broken(file(u"broken.jpg"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    try {
        // The constructor itself must throw; ADD_FAILURE runs only if no Error comes out.
        TDrawNoteKFrm window(broken.fileName(), u"photo"_s, file(u"N001.jpg"_s));
        ADD_FAILURE() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(broken.fileName()));
    }
}

} // namespace

namespace {

TEST_F(PhotoWindows, APictureIsNeverSavedThroughALink)
{
    const QString outside = file(u"outside.jpg"_s);
    // P009.jpg becomes a link to a file that does not exist yet; the test checks the save neither
    // writes through the link nor creates that file.
    ASSERT_TRUE(QFile::link(outside, file(u"P009.jpg"_s))); // leads nowhere
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_THROW(saveJpeg(image, file(u"P009.jpg"_s)), Error);
    EXPECT_FALSE(QFile::exists(outside));
}

} // namespace
