/*
 * Lays a picture label over a cell's control and takes it away again. The label is a direct child
 * of the control's parent and is found by the name cellPictureName builds, so later calls reuse it
 * and removePictureOver can find it.
 */
#include "ui/media/cellpicture.h"

#include "ui/media/picturefile.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace velmora {
namespace {

QLabel *pictureOf(QWidget *control, const QString &address)
{
    QWidget *area = control->parentWidget();
    return area ? area->findChild<QLabel *>(cellPictureName(address), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace

QString cellPictureName(const QString &address)
{
    // Every "@" is removed: "@A1" gives "TempA1".
    return QStringLiteral("Temp") + QString(address).remove(u'@');
}

QLabel *showPictureOver(QWidget *control, const QString &address, QSize cellSize,
                        const QString &file)
{
    // The picture is loaded first, so a throw leaves any existing label as it was.
    const QImage image = loadPicture(file);
    QLabel *picture = pictureOf(control, address);
    if (!picture) {
        picture = new QLabel(control->parentWidget());
        picture->setObjectName(cellPictureName(address));
        picture->setScaledContents(true);
        // Only a new label is placed; a reused one keeps its first place and size.
        picture->setGeometry(QRect(control->pos(), cellSize));
    }
    picture->setPixmap(QPixmap::fromImage(image));
    picture->show();
    picture->raise();
    control->hide();
    return picture;
}

void removePictureOver(QWidget *control, const QString &address)
{
    QWidget *area = control->parentWidget();
    if (QWidget *picture =
            area ? area->findChild<QWidget *>(cellPictureName(address), Qt::FindDirectChildrenOnly)
                 : nullptr) {
        delete picture;
        control->show();
    }
}

} // namespace velmora
