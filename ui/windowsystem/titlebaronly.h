#pragma once

class QWidget;

// Asks the window manager for a title bar that shows the caption and carries
// no buttons, with the window neither closed, moved nor resized by the
// player. Qt has no flags for this: a caption without buttons leaves it to
// the manager's defaults, which draw every button. Call it while the window
// is not yet mapped; it does nothing off X11.
void AskForTitleBarWithoutButtons(QWidget* window);
