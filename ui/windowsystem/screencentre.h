#pragma once

class QWidget;

// Places a top-level window in the middle of its screen by its outer size,
// the window manager's frame included: left and top are half the free space,
// in whole pixels, never below 0. Called before the window is first mapped,
// it asks the window system for the frame to come, so that the window lands
// in its place at once instead of moving once framed.
//
// Called before the window is even made (before its first show), it leaves
// it to be made in its place wherever the frame can be told without the
// window (no window manager, or one that does not tell a window's frame in
// advance): moving a window that is made already costs round trips to the X
// server, as Qt reads the new place back. `hints`, if given, are set on the
// window once: before the manager is asked for the frame, which may depend
// on them, or else once the window has its place. A window manager that
// tells the frame only once it has framed the window, while no other
// window of ours is framed, has the window centred by the frame it last
// told (none at first), and moved to its place as soon as its own frame is
// known, if that differs.
void CentreOnScreen(QWidget* window, void (*hints)(QWidget*) = nullptr);
