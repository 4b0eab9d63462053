#pragma once

#include <QMargins>

#include <functional>

class QWidget;

// The frame that the window manager puts around a top-level window, known
// before the window is first mapped: the manager's own answer to a request
// for the window's frame extents, else the frame of a window of ours already
// on the screen. No frame without a window manager, and none on window
// systems other than X11, where the compositor places the windows.
//
// The native window is made only when the manager is asked, as the question
// names it; `hints`, if given, are set on it first, as the frame may depend
// on them. Otherwise the window may still be unmade, and then is made later
// in the place the frame gives it.
QMargins ExpectedFrame(QWidget* window, const std::function<void()>& hints = {});
