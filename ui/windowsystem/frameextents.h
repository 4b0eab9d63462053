#pragma once

#include <QMargins>

class QWidget;

// The frame that the window manager puts around a top-level window, known
// before the window is first mapped: the manager's own answer to a request
// for the window's frame extents, else the frame of a window of ours already
// on the screen. No frame without a window manager, and none on window
// systems other than X11, where the compositor places the windows.
QMargins ExpectedFrame(QWidget* window);
