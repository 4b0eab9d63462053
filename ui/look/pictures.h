#pragma once

#include <QPixmap>
#include <QString>

// Registers the program's pictures, which a static library cannot do by
// itself; every window that shows one calls it first. Calling it again does
// nothing more.
void InitPictureResources();

// One of the program's pictures, read by the decoder its file name names.
// Qt would otherwise load every image plugin to ask whether it knows the file.
QPixmap LoadPicture(const QString& path);

// A picture for a screen of the given device pixel ratio: the plain picture
// at ratio 1, the rendering twice as large (same name with "@2x.png") on
// denser screens, marked so that it takes the plain picture's logical size.
QPixmap PictureForScale(const QString& plainPicture, qreal devicePixelRatio);

// A picture of a palette without transparency, with every pixel of the colour
// of its bottom-left pixel made transparent.
QPixmap WithKeyColourTransparent(const QPixmap& picture);
