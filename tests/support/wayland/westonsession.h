#pragma once

#include "compositorsession.h"

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>

// A private weston for tests that run the real program: its headless back
// end with one screen, its software renderer, and its X server (XWayland)
// as a desktop session offers one, run unprivileged (unprivileged.h).
// Weston leaves title bars to its Wayland clients and draws those of X
// windows itself. It offers no virtual keyboard or pointer to Wayland
// clients; X clients can be driven through XWayland's XTEST.
//
// Its programs run with WAYLAND_DISPLAY and DISPLAY set and no Qt platform
// chosen, as a desktop session starts them.
class TWestonSession : public TCompositorSession {
public:
    // scale: the screen's scale, 2 for a dense screen.
    explicit TWestonSession(QSize screen = QSize(1024, 768), int scale = 1);
    // Weston's X11 back end instead, on the X server `hostDisplay` (a
    // TXSession): its screen is a window there, at the top left corner,
    // and the X server's pointer and keyboard are its own, so that presses
    // sent to that server (TXSession::Click) reach weston's clients. Its
    // pointer follows the X pointer's steps and takes the X pointer's place
    // only when that pointer enters the window: a press first moves the
    // pointer out of the window and in again. No XWayland: its programs
    // run without an X server.
    TWestonSession(const QString& hostDisplay, QSize screen, int scale);
    ~TWestonSession() override;

    // XWayland's display, for DISPLAY.
    QString XDisplay() const { return xDisplay_; }

    // The whole screen as weston shows it now (weston-screenshooter).
    QImage Screenshot() const;

private:
    // Adds XWayland's display.
    QProcessEnvironment Environment() const override;

    QProcess weston_;
    QString xDisplay_; // DISPLAY
};
