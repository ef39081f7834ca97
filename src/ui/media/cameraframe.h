#pragma once

#include <QImage>

namespace cv {
class Mat;
}

namespace velmora {

// A camera frame as a 24-bit picture: colour frames in the camera's blue-green-red order, grey
// frames spread to three channels, four-channel frames without their alpha. Frames of deeper
// pixels are scaled to 8 bits first. An empty frame gives a null picture.
QImage imageFromFrame(const cv::Mat &frame);

} // namespace velmora
