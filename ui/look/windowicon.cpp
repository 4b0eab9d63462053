#include "look/windowicon.h"

#include "look/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPixmap>

namespace {
// Every size goes to the window system with each window, so only those a
// title bar or task switcher uses; menus take the larger ones from the
// installed icon theme.
constexpr int LargestWindowIcon = 64;

// The icons built so far, by picture and prefix; emptied while the
// application ends, before Qt's pixmaps can no longer be freed.
QHash<QString, QIcon>& BuiltIcons()
{
    static QHash<QString, QIcon> built;
    return built;
}

void ForgetBuiltIcons() { BuiltIcons().clear(); }

QIcon BuildWindowIcon(const QString& picture, const QString& renderingPrefix)
{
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

} // namespace

// Qt keeps what it draws of an icon in its pixmap cache, under the key of
// the icon's own pixmaps, until the cache is full (10 MiB): an icon built
// anew for every window that opens (the help window, every time) would
// leave its pixmaps there each time. One icon per picture for the whole run.
QIcon WindowIcon(const QString& picture, const QString& renderingPrefix)
{
    QHash<QString, QIcon>& built = BuiltIcons();
    if (built.isEmpty())
        qAddPostRoutine(&ForgetBuiltIcons);
    const QString key = picture + QLatin1Char('\n') + renderingPrefix;
    auto found = built.constFind(key);
    if (found == built.constEnd()) {
        InitPictureResources();
        found = built.insert(key, BuildWindowIcon(picture, renderingPrefix));
    }
    return *found;
}
