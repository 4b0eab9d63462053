#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>

// The title bar the program draws on Wayland, as a screenshot shows it:
// where the bars are, whether the one above a window's client area holds a
// caption in its middle and one close box at its right end, where that box
// is; and whether the program has loaded a graphics driver.
namespace DrawnTitleBarView {

// The drawn title bars on the screen at least `width` wide: each found by
// its bottom line, a row of one of its colours (active or inactive) as wide
// as the window.
QList<QRect> DrawnTitleBars(const QImage& screen, int width);

// What is wrong with the drawn title bar right above `client`, the window's
// client area on the screen: the caption's ink in the middle, a close box
// at the right end, nothing else. Empty when it is right.
QStringList OwnTitleBarAbove(const QImage& screen, const QRect& client);

// The middle of the close box of a drawn bar.
QPoint CloseBoxOf(const QRect& bar);

// The graphics driver libraries mapped into a process
// (WaylandFacts::GraphicsDriverLibraries), or why its maps cannot be read.
QStringList GraphicsDriversMapped(qint64 pid);

} // namespace DrawnTitleBarView
