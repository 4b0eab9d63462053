#pragma once

#include <QPoint>

class QWidget;

// The child of `container` that holds the topmost widget the screen shows at
// a point, as the window paints overlapping widgets: a widget stands over its
// older siblings unless raised or lowered, and over all they hold. Null where
// the container itself shows.
QWidget* ChildShownAt(const QWidget& container, QPoint screenPoint);

// Whether widgets stacked above a shown widget hide its middle, the place
// that says what it is: a peg under the entry row is covered even where its
// rim peeks out below it.
bool IsCovered(const QWidget& widget);
