/*
 * Picks the picture file by pixel ratio, falling back to the plain one when the larger cannot be
 * loaded.
 */
#include "pictures.h"

#include <QFileInfo>

QPixmap PictureForScale(const QString& plainPicture, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1.0) {
        const QFileInfo plain(plainPicture);
        QPixmap large(plain.path() + QLatin1Char('/') + plain.completeBaseName() + QStringLiteral("@2x.png"));
        if (!large.isNull()) {
            large.setDevicePixelRatio(2.0);
            return large;
        }
    }
    return QPixmap(plainPicture);
}
