#include "ui/media/cameraframe.h"

#include <opencv2/core.hpp>

namespace velmora {
namespace {

// Each pixel's bytes as the camera delivers them; the copy detaches from the frame's buffer,
// which the capture reuses for the next frame.
QImage wrap(const cv::Mat &frame, QImage::Format format)
{
    return QImage(frame.data, frame.cols, frame.rows, int(frame.step), format)
        .convertToFormat(QImage::Format_RGB888);
}

} // namespace

QImage imageFromFrame(const cv::Mat &frame)
{
    if (frame.empty())
        return QImage();
    cv::Mat bytes = frame;
    if (frame.depth() != CV_8U)
        frame.convertTo(bytes, CV_8U, frame.depth() == CV_16U ? 1.0 / 256.0 : 1.0);
    switch (bytes.channels()) {
    case 1:
        return wrap(bytes, QImage::Format_Grayscale8);
    case 3:
        return wrap(bytes, QImage::Format_BGR888);
    case 4:
        return wrap(bytes, QImage::Format_RGB32); // B, G, R, A bytes: the alpha is ignored
    default:
        return QImage();
    }
}

} // namespace velmora
