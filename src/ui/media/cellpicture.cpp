#include "ui/media/cellpicture.h"

#include "core/common/error.h"

#include <QImageReader>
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

QImage readPicture(const QString &file)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        throw Error(
            QStringLiteral("画像ファイル %1 を読み込めません: %2").arg(file, reader.errorString()));
    }
    return image;
}

} // namespace

QString cellPictureName(const QString &address)
{
    return QStringLiteral("Temp") + QString(address).remove(u'@');
}

QLabel *showPictureOver(QWidget *control, const QString &address, QSize cellSize,
                        const QString &file)
{
    const QImage image = readPicture(file);
    QLabel *picture = pictureOf(control, address);
    if (!picture) {
        picture = new QLabel(control->parentWidget());
        picture->setObjectName(cellPictureName(address));
        picture->setScaledContents(true);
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
