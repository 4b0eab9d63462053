#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

// The frame that the window manager puts around a top-level window, known
// before the window is first mapped: the manager's own answer to a request
// for the window's frame extents, else the frame of a window of ours already
// on the screen. No frame without a window manager, and none on window
// systems other than X11, where the compositor places the windows. Nothing
// when a manager frames the window but tells the frame only once the window
// is mapped (it lists the request but does not answer it), and no window of
// ours is framed yet: WhenFramed() tells it then. A manager that has left a
// request unanswered once is not asked again.
//
// The native window is made only when the manager is asked, as the question
// names it; `hints`, if given, are set on it first, as the frame may depend
// on them. Otherwise the window may still be unmade, and then is made later
// in the place the frame gives it.
std::optional<QMargins> ExpectedFrame(QWidget* window, const std::function<void()>& hints = {});

// Calls `framed` once with the window's frame as soon as the window manager
// sets it on the window, after mapping it; never if the manager never does,
// nor once the window is gone.
void WhenFramed(QWidget* window, const std::function<void(QMargins)>& framed);

// The frame that the manager last set on a window of ours once it had mapped
// it, as WhenFramed() saw it: the best guess at the next window's frame
// while no window of ours is framed; none before.
QMargins LastFrameTold();

// Whether WhenFramed() still waits for the window's frame.
bool AwaitingFrame(const QWidget* window);
