#pragma once

#include "realgame.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

class TSessionBuses;
class TSwaySession;
class TXSession;

// A display of its own for a long session of play at the real program, as a
// player's desktop gives it: a private X server under openbox, or headless
// sway with the program on Qt's Wayland platform. With Qt's accessibility
// bridge on, the accessibility bus runs as that desktop runs it, no screen
// reader attached; on X11 that takes the D-Bus session the caller runs in
// (dbus-run-session). On sway, TROVANA_TEST_WLCLICK names the virtual
// pointer client.
class TPlayDisplay {
public:
    enum class TKind { X11, Sway };
    TPlayDisplay(TKind kind, bool bridge);
    ~TPlayDisplay();
    TPlayDisplay(const TPlayDisplay&) = delete;
    TPlayDisplay& operator=(const TPlayDisplay&) = delete;

    // The game on this display, to start with Environment(); null with
    // Error() set if the display or its buses did not come up.
    TRealGame* Game() { return game_.get(); }
    QString Error() const { return error_; }
    // Set, with the reason, where this machine cannot run the compositor at
    // all (no user namespace, no account to run it as): a test skips.
    QString CannotRun() const { return cannotRun_; }
    // What the program's environment adds: the bridge turned on, and where
    // to find the buses.
    QProcessEnvironment Environment() const { return environment_; }

private:
    void StartX11(bool bridge);
    void StartSway(bool bridge);

    std::unique_ptr<TXSession> xSession_;
    std::unique_ptr<TSwaySession> swaySession_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<QProcess> accessibilityBus_;
    std::unique_ptr<TSessionBuses> swayBuses_;
    std::unique_ptr<TRealGame> game_;
    QProcessEnvironment environment_;
    QString error_;
    QString cannotRun_;
};
