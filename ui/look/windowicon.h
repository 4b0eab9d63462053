#pragma once

#include <QIcon>
#include <QString>

// A window's icon: the picture, with the colour of its bottom-left pixel
// transparent, and the renderings of it in the program's icon folder named
// by the prefix and their size ("trovana-48.png"), of the sizes a title bar
// or task switcher uses, smaller ones included. Built once for the run, the
// same icon for every window that asks for it.
QIcon WindowIcon(const QString& picture, const QString& renderingPrefix);
