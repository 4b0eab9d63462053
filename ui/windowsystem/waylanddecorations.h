#pragma once

// Who draws the windows' title bars, as chosen before QApplication is made.
enum class TTitleBarDrawer {
    // X11, no Wayland compositor, or a platform the player chose: Qt and
    // the window manager, as they do.
    Undecided,
    // A Wayland compositor that may draw them: it is asked for each window,
    // and the program draws the title bar of every window it leaves to the
    // program (decorationfollower.h). Qt's own are off.
    AsAnswered,
    // A Wayland compositor that leaves them to the program, which draws
    // them itself (drawntitlebarwatch.h): Qt's own are off.
    Program,
};

// Picks how the windows get their title bars on a Wayland desktop, before
// QApplication is made: from what the compositor offers, and only when the
// player has not chosen Qt's platform (QT_QPA_PLATFORM) already. On X11, or
// without a Wayland compositor, it leaves everything to Qt.
TTitleBarDrawer ChooseWaylandDecorations();
