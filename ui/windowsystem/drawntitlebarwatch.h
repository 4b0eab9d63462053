#pragma once

class QString;

// Gives every top-level window of the application (a window or a dialog
// that has a frame) a drawn title bar (drawntitlebar.h) as it is first
// shown, so that no window needs to ask for one. Call it once, after the
// QApplication is made; closeName is what screen readers call each close
// box.
void GiveEveryWindowADrawnTitleBar(const QString& closeName);
