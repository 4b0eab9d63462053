#include "look/windowicon.h"

#include "look/pictures.h"

#include <QDir>
#include <QPixmap>

namespace {
// Every size goes to the window system with each window, so only those a
// title bar or task switcher uses; menus take the larger ones from the
// installed icon theme.
constexpr int LargestWindowIcon = 64;
} // namespace

QIcon WindowIcon(const QString& picture, const QString& renderingPrefix)
{
    InitPictureResources();
    const QPixmap base = WithKeyColourTransparent(LoadPicture(picture));
    QIcon icon(base);
    const QDir renderings(QStringLiteral(":/pictures/icons"));
    // Names are matched by hand: a wildcard filter would load Qt's regular
    // expression engine, half a megabyte, for this alone.
    const QString suffix = QStringLiteral(".png");
    for (const QString& file : renderings.entryList(QDir::Files)) {
        if (!file.startsWith(renderingPrefix) || !file.endsWith(suffix))
            continue;
        bool isSize = false;
        const int size
            = file.mid(renderingPrefix.size(), file.size() - renderingPrefix.size() - suffix.size()).toInt(&isSize);
        if (isSize && size != base.width() && size <= LargestWindowIcon)
            icon.addPixmap(LoadPicture(renderings.filePath(file)));
    }
    return icon;
}
