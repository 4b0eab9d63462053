/*
 * Loads the program's pictures, picks a double-size rendering for dense screens and masks out a
 * background colour. The resources must be registered before a load.
 */
#include "look/pictures.h"

#include <QBitmap>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

// Outside any namespace, where the macro declares the registration function.
static void RegisterPictures() { Q_INIT_RESOURCE(trovana); }

void InitPictureResources() { RegisterPictures(); }

QPixmap LoadPicture(const QString& path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QPixmap PictureForScale(const QString& plainPicture, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1.0) {
        const QFileInfo plain(plainPicture);
        QPixmap large
            = LoadPicture(plain.path() + QLatin1Char('/') + plain.completeBaseName() + QStringLiteral("@2x.png"));
        if (!large.isNull()) {
            // The ratio is 2 even on a 1.5 screen: 64 pixels across take 32 logical ones.
            large.setDevicePixelRatio(2.0);
            return large;
        }
    }
    return LoadPicture(plainPicture);
}

QPixmap WithKeyColourTransparent(const QPixmap& picture)
{
    QPixmap keyed = picture;
    const QImage image = picture.toImage();
    // In a picture 32 pixels high the key is pixel (0, 31).
    const QRgb key = image.pixel(0, image.height() - 1);
    keyed.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    return keyed;
}
