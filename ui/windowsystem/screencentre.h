#pragma once

class QWidget;

// Places a top-level window in the middle of its screen by its outer size,
// the window manager's frame included: left and top are half the free space,
// in whole pixels, never below 0. Called before the window is first mapped,
// it asks the window system for the frame to come, so that the window lands
// in its place at once instead of moving once framed.
void CentreOnScreen(QWidget* window);
