/*
 * Supplies the program's title and icon; the title's text is worked out from a path alone, without
 * touching the file.
 */
#include "windows/apptitle.h"

#include "look/windowicon.h"

#include <QCoreApplication>

QString TitleFromExecutableName(const QString& executablePath)
{
    // Without a slash lastIndexOf gives -1, so the whole string is kept.
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    // "Jogo.v2.exe" gives "Jogo"; a name that starts with a point gives an empty title.
    const qsizetype point = name.indexOf(u'.');
    if (point >= 0)
        name.truncate(point);
    if (name.isEmpty())
        return name;
    // The first character may take two UTF-16 units.
    const qsizetype firstLength = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

QIcon ApplicationIcon() { return WindowIcon(QStringLiteral(":/pictures/mainicon.bmp"), QStringLiteral("trovana-")); }
