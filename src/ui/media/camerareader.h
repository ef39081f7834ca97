#pragma once

#include <QImage>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmora {

// Reads a camera on a thread of its own and keeps its newest frame for the window that shows it,
// so a slow or stalled camera never holds the screen. The camera is opened on that thread at
// once and released when the reader is destroyed.
//
// `camera` is the terminal's CAMERA setting: a whole number is a camera index ("0" the first
// camera), anything else a device path or a video file.
class CameraReader
{
public:
    explicit CameraReader(const QString &camera);
    ~CameraReader();
    CameraReader(const CameraReader &) = delete;
    CameraReader &operator=(const CameraReader &) = delete;

    // The newest frame not taken before, or a null picture when none has come since.
    QImage takeFrame();

private:
    void run(const QString &camera);
    // Waits up to `ms` milliseconds; false when the reader is stopping.
    bool pause(int ms);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    QImage m_newest;
    std::thread m_thread;
};

} // namespace velmora
