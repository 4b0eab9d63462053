#pragma once

class QApplication;

// For the tests that play the built program from outside: writes every mouse
// press and release a widget gets, every key the focused widget gets, with
// the window system's time of each, and every window shown or hidden, to
// standard error, so that a test can tell a press that never came from one
// the program did not act on, and in which order input was made. Built into
// the sanitized test program only.
void InstallPressLog(QApplication& application);
