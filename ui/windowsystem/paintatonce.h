#pragma once

class QWidget;

// Paints a window that has just been shown, completely, and hands the pixels
// to the window system before returning. No message loop runs yet, so the
// window gets no other painting. Waits for the window system to put the
// window on the screen first, and for a window manager that tells the frame
// only then to tell it (a moment at most), taking no input meanwhile.
void PaintAtOnce(QWidget* window);
