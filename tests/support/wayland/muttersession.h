#pragma once

#include "compositorsession.h"

#include <QProcess>
#include <QSize>
#include <QString>

// GNOME's compositor for tests that run the real program: mutter's headless
// back end with one virtual screen and its X server (XWayland), in a
// session bus of its own, run unprivileged (unprivileged.h). Mutter leaves
// title bars to its Wayland clients and draws those of X windows itself; it
// offers no screenshots without GNOME Shell, and no input devices headless.
//
// Its programs run with WAYLAND_DISPLAY, DISPLAY and XAUTHORITY set and no
// Qt platform chosen, as a desktop session starts them.
class TMutterSession : public TCompositorSession {
public:
    explicit TMutterSession(QSize screen = QSize(1024, 768));
    ~TMutterSession() override;

    // XWayland's display and the authority file that opens it, for DISPLAY
    // and XAUTHORITY.
    QString XDisplay() const { return xDisplay_; }
    QString XAuthority() const { return xAuthority_; }

private:
    // Adds XWayland's display and authority.
    QProcessEnvironment Environment() const override;

    QProcess mutter_;
    QString xDisplay_;
    QString xAuthority_;
};
