#pragma once

#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace velmora {

// The picture control of a cell: "Temp" + the cell's address without its "@".
QString cellPictureName(const QString &address);

// Shows a picture file over a cell's control: in the cell's picture control beside the control
// (made on the first call at the control's place, reused later), stretched to `cellSize`; the
// cell's own control is hidden. Bitmap, JPEG, PNG and every other format Qt reads load. Throws
// velmora::Error naming the file when it cannot be read as a picture; the shown picture stays.
QLabel *showPictureOver(QWidget *control, const QString &address, QSize cellSize,
                        const QString &file);

// Removes a cell's picture control, if it has one, and shows the cell's own control again.
void removePictureOver(QWidget *control, const QString &address);

} // namespace velmora
