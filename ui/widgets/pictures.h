#pragma once

#include <QPixmap>
#include <QString>

// A picture for a screen of the given device pixel ratio: the plain picture
// at ratio 1, the rendering twice as large (same name with "@2x.png") on
// denser screens, marked so that it takes the plain picture's logical size.
QPixmap PictureForScale(const QString& plainPicture, qreal devicePixelRatio);

// A picture of a palette without transparency, with every pixel of the colour
// of its bottom-left pixel made transparent.
QPixmap WithKeyColourTransparent(const QPixmap& picture);
