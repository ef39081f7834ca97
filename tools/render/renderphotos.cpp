/*
 * Drives the camera and note windows of a shown entry form with made-up input and grabs each one.
 * A frame of the part picture is painted and written as a short video to the file the camera
 * setting names, so the camera window has something to show. Hooks set on the form show, wait on,
 * grab and close each window, and then the same command lines the buttons run are executed. The
 * camera line runs before the note line, so the note is drawn over the photo just taken. Both
 * hooks write into one result flag held by reference.
 */
#include "render/renderphotos.h"

#include "core/commands/commandrunner.h"
#include "core/model/entrymodel.h"
#include "ui/media/camerawindow.h"
#include "ui/media/notepage.h"
#include "ui/media/notewindow.h"
#include "ui/screens/entryscreen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>
#include <cstdio>
#include <vector>

namespace velmora {
namespace {

// The part on a grey bench, as a camera over the inspection table would see it.
QImage testFrame(const QString &pictureFile)
{
    // BGR888 keeps the byte order OpenCV expects for `CV_8UC3`, so the buffer can be handed over
    // unchanged.
    QImage frame(640, 480, QImage::Format_BGR888);
    frame.fill(QColor(96, 104, 112));
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRect(40, 60, 560, 360), QColor(200, 200, 196));
    // Moves the origin to the frame centre and tilts the part 6 degrees, then draws the picture
    // scaled to 500×320 around that centre.
    painter.translate(320, 240);
    painter.rotate(-6);
    painter.drawImage(QRect(-250, -160, 500, 320), QImage(pictureFile));
    return frame;
}

bool writeTestVideo(const QString &file, const QImage &frame)
{
    // An MJPG video at 10 frames per second with the test frame's size; the writer closes the file
    // when it goes out of scope.
    cv::VideoWriter writer(file.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10,
                           cv::Size(frame.width(), frame.height()), true);
    if (!writer.isOpened())
        return false;
    // The Mat wraps the image's bytes without copying them. `bytesPerLine` serves as its row step
    // because image rows may be padded.
    const cv::Mat mat(frame.height(), frame.width(), CV_8UC3, const_cast<uchar *>(frame.bits()),
                      size_t(frame.bytesPerLine()));
    // Five frames, half a second at 10 fps.
    for (int i = 0; i < 5; ++i)
        writer.write(mat);
    return true;
}

// Unlike the grab helper of the document renderer, this one does not show the window; each hook
// shows its window first.
bool grab(QWidget &window, const QString &folder, const QString &name)
{
    QApplication::processEvents();
    const bool ok = window.grab().save(QDir(folder).filePath(name));
    if (!ok)
        std::fprintf(stderr, "could not write %s\n", qPrintable(name));
    return ok;
}

void mouse(QWidget *page, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    // Moves carry no button of their own, while presses and releases carry the left button; `held`
    // gives the buttons down after the event.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The event is sent straight to the page, so it is handled before this call returns.
    QMouseEvent event(type, at, page->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(page, &event);
}

// A finger writes a circle and an arrow on the page.
void writeNote(NotePage *page)
{
    // The circle is an ellipse around (470, 150) with radii 70 and 50, made of 37 points from 0 to
    // 360 degrees, so its first and last points meet; at 90 degrees the point is (470, 200).
    std::vector<std::vector<QPoint>> strokes(2);
    for (int degrees = 0; degrees <= 360; degrees += 10) {
        const double r = qDegreesToRadians(double(degrees));
        strokes[0].emplace_back(470 + int(70 * std::cos(r)), 150 + int(50 * std::sin(r)));
    }
    // A shaft from (300, 330) to the tip at (405, 195), then one barb and back to the tip, then
    // the other barb.
    strokes[1] = {{300, 330}, {405, 195}, {370, 205}, {405, 195}, {400, 232}};
    for (const auto &stroke : strokes) {
        // A hover move, then a press, then moves with the left button held, then a release with no
        // button held, the way a finger stroke arrives.
        mouse(page, QEvent::MouseMove, stroke.front(), Qt::NoButton);
        mouse(page, QEvent::MouseButtonPress, stroke.front(), Qt::LeftButton);
        for (const QPoint &p : stroke)
            mouse(page, QEvent::MouseMove, p, Qt::LeftButton);
        mouse(page, QEvent::MouseButtonRelease, stroke.back(), Qt::NoButton);
    }
}

void runLine(Tvelmora02Frm &form, const QString &line)
{
    form.runner().ExecCommand(line);
}

} // namespace

// Fails before any window opens if the video cannot be written.
bool renderPhotoWindows(Tvelmora02Frm &form, const QString &cameraFile, const QString &pictureFile,
                        const QString &folder)
{
    if (!writeTestVideo(cameraFile, testFrame(pictureFile))) {
        std::fprintf(stderr, "could not write the test video %s\n", qPrintable(cameraFile));
        return false;
    }
    // The terminal makes its data folders at start-up; the renderer starts no terminal.
    bool ok = QDir().mkpath(form.model().state().imageFolder);
    // The hook waits up to 5 seconds, handling events in 50 ms slices, for the window's first
    // frame. Without a frame the result is false and no grab is made, because `&&` stops early.
    // The window is then tapped and its result returned to the hook's caller.
    form.runCameraWindow = [&](TCameraCaptureFrm &window) {
        window.show();
        QElapsedTimer waited;
        waited.start();
        while (window.frame().isNull() && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ok = !window.frame().isNull() && grab(window, folder, QStringLiteral("camera.png")) && ok;
        window.tap();
        return window.result();
    };
    runLine(form, QStringLiteral("camerapreview(\"@PHOTO\",\"KS1021_PHOTO\")"));
    // The note is drawn, grabbed, and its page saved before the window's result is returned.
    form.runNoteWindow = [&](TDrawNoteKFrm &window) {
        window.show();
        writeNote(window.page());
        ok = grab(window, folder, QStringLiteral("note.png")) && ok;
        window.savePage();
        return window.result();
    };
    // The note is written over the photo just taken.
    runLine(form, QStringLiteral("drawnote(\"@PHOTO\",\"photo\",\"KS1021_NOTE\")"));
    return ok;
}

} // namespace velmora
