#pragma once

class QString;

// Gives every top-level window of the application (a window or a dialog
// that has a frame) a drawn title bar (drawntitlebar.h) as it is first
// shown, so that no window needs to ask for one. Call it once, after the
// QApplication is made; closeName is what screen readers call each close
// box.
void GiveEveryWindowADrawnTitleBar(const QString& closeName);

// As above, where the compositor is asked who draws each window's title bar
// (decorationfollower.h): every such window follows the answer, at every
// showing.
void FollowEveryWindowsDecorationAnswer(const QString& closeName);
