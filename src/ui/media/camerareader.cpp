#include "ui/media/camerareader.h"

#include "ui/media/cameraframe.h"

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <chrono>
#include <utility>

namespace velmora {
namespace {

// A file or a fast camera is read no faster than this, so a video plays like a live picture.
constexpr int kFrameMilliseconds = 33;
// After a failed read (a camera that stalls, the end of a video) the next try waits this long.
constexpr int kRetryMilliseconds = 100;

// A camera index or a device path opens through Video4Linux, anything else as a video file.
// Naming the backend keeps OpenCV from trying every one it knows, some of which scan the USB bus
// for still cameras, which is slow and never releases what it found.
bool openCamera(cv::VideoCapture &capture, const QString &camera)
{
    bool isIndex = false;
    const QString name = camera.trimmed();
    const int index = name.toInt(&isIndex);
    if (isIndex)
        return capture.open(index, cv::CAP_V4L2);
    const int backend = name.startsWith(QStringLiteral("/dev/")) ? cv::CAP_V4L2 : cv::CAP_FFMPEG;
    return capture.open(name.toStdString(), backend);
}

} // namespace

CameraReader::CameraReader(const QString &camera) : m_thread([this, camera] { run(camera); }) {}

CameraReader::~CameraReader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

QImage CameraReader::takeFrame()
{
    const std::lock_guard lock(m_mutex);
    QImage frame;
    std::swap(frame, m_newest);
    return frame;
}

bool CameraReader::pause(int ms)
{
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void CameraReader::run(const QString &camera)
{
    cv::VideoCapture capture; // released when this thread ends, that is with the reader
    if (!openCamera(capture, camera))
        return; // no frame will come: the window stays empty and closable
    cv::Mat frame;
    for (;;) {
        const auto started = std::chrono::steady_clock::now();
        const bool read = capture.read(frame);
        if (read) {
            QImage image = imageFromFrame(frame);
            const std::lock_guard lock(m_mutex);
            m_newest = std::move(image);
        }
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        const int wait = read ? kFrameMilliseconds - int(spent.count()) : kRetryMilliseconds;
        if (!pause(std::max(wait, 1)))
            return;
    }
}

} // namespace velmora
