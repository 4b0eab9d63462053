#pragma once

#include <QImage>
#include <QString>

// The window icons as the program's pictures give them: a 32 x 32 picture
// whose background colour, its bottom-left pixel, shows transparent.

// The pictures as they come with the program's sources.
inline const QString ProgramIconPicture = QStringLiteral(TROVANA_PICTURES "/mainicon.bmp");
inline const QString HelpIconPicture = QStringLiteral(TROVANA_PICTURES "/helpicon.bmp");

// Where a window's icon, as shown at 32 x 32, differs from the icon of this
// picture, or nothing if it is that icon: every pixel the picture's, the
// background's transparent.
inline QString IconDifference(const QImage& shownIcon, const QString& pictureFile)
{
    const QImage picture = QImage(pictureFile).convertToFormat(QImage::Format_RGB32);
    if (picture.size() != QSize(32, 32))
        return QStringLiteral("%1 is no 32 x 32 picture").arg(pictureFile);
    if (shownIcon.size() != picture.size())
        return QStringLiteral("the icon is %1 x %2, not 32 x 32").arg(shownIcon.width()).arg(shownIcon.height());
    const QImage shown = shownIcon.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = picture.pixel(0, 31);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb want = picture.pixel(x, y) == background ? 0u : picture.pixel(x, y);
            const QRgb got = shown.pixel(x, y);
            if (want == 0 ? qAlpha(got) != 0 : got != want)
                return QStringLiteral("at (%1, %2) the icon shows #%3 where %4 has #%5")
                    .arg(x)
                    .arg(y)
                    .arg(got, 8, 16, QLatin1Char('0'))
                    .arg(pictureFile)
                    .arg(want, 8, 16, QLatin1Char('0'));
        }
    return {};
}
