#pragma once

// Picks how the windows get their title bars on a Wayland desktop, before
// QApplication is made: from what the compositor offers, and only when the
// player has not chosen Qt's platform (QT_QPA_PLATFORM) already. On X11, or
// without a Wayland compositor, it leaves everything to Qt.
void ChooseWaylandDecorations();
