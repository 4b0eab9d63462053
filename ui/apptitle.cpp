#include "apptitle.h"

#include "pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>



QString TitleFromExecutableName(const QString& executablePath)
{
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    const qsizetype point = name.indexOf(u'.');
    if (point >= 0)
        name.truncate(point);
    if (name.isEmpty())
        return name;
    // The first character may take two UTF-16 units.
    const qsizetype firstLength = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}

QString ApplicationTitle()
{
    return QCoreApplication::applicationName();
}

QIcon ApplicationIcon()
{
    return IconWithLargerRenderings(QStringLiteral(":/pictures/mainicon.bmp"), QStringLiteral("trovana-*.png"));
}

namespace {
constexpr int LargestWindowIcon = 64;
}

QIcon IconWithLargerRenderings(const QString& picture, const QString& renderingPattern)
{
    InitPictureResources();
    // The picture's background, the colour of its bottom-left pixel, is
    // transparent, as it is on the help glyph.
    const QPixmap base = WithKeyColourTransparent(LoadPicture(picture));
    QIcon icon(base);
    // Window systems that show icons of other sizes get a sharp one, as far
    // as the program has them. Every size goes to the window system with
    // each window, so only those a title bar or task switcher uses; menus
    // take the larger ones from the installed icon theme.
    const QDir renderings(QStringLiteral(":/pictures/icons"));
    // The renderings are named after their size: "trovana-48.png".
    for (const QString& file : renderings.entryList({renderingPattern}, QDir::Files)) {
        const int size = QFileInfo(file).completeBaseName().section(u'-', -1).toInt();
        if (size != base.width() && size <= LargestWindowIcon)
            icon.addPixmap(LoadPicture(renderings.filePath(file)));
    }
    return icon;
}
