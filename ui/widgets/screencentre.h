#pragma once

class QWidget;

// Places a top-level window in the middle of its screen: left and top are
// half the free space, in whole pixels, never below 0, measured with the
// window's frame when the window system has given it one.
void CentreOnScreen(QWidget* window);

