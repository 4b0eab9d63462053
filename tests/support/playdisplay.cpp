/*
 * Brings up a private display in the constructor, by one of two paths, and puts the game object on
 * it. Each step needs the one before, so a path stops at its first failure, leaves the reason in
 * error_ and does not reach its last line, where game_ is made. A null game_ therefore stands for
 * a failed start, and whatever had come up by then stays owned by the members until the
 * destructor.
 */
#include "playdisplay.h"

#include "atspitree.h"
#include "endprocesses.h"
#include "realprogram.h"
#include "sessionbuses.h"
#include "swaygame.h"
#include "swaysession.h"
#include "testsettings.h"
#include "xgame.h"
#include "xsession.h"

TPlayDisplay::TPlayDisplay(TKind kind, bool bridge)
{
    if (bridge)
        environment_.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    if (kind == TKind::X11)
        StartX11(bridge);
    else
        StartSway(bridge);
}

TPlayDisplay::~TPlayDisplay()
{
    // The game first: the accessibility bus ends with the clients it has.
    if (game_)
        game_->Kill();
    game_.reset();
    swayBuses_.reset();
    // The X or sway session is left to the members' own destruction. It is declared first in the
    // class, so it goes last, after all that ran on it.
    EndProcesses({accessibilityBus_.get(), windowManager_.get()});
}

void TPlayDisplay::StartX11(bool bridge)
{
    xSession_ = std::make_unique<TXSession>();
    if (!xSession_->IsRunning()) {
        error_ = xSession_->Error();
        return;
    }
    windowManager_ = xSession_->StartWindowManager();
    if (!windowManager_) {
        error_ = QStringLiteral("openbox did not come up");
        return;
    }
    if (bridge) {
        if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
            error_ = QStringLiteral("no session bus: run inside dbus-run-session");
            return;
        }
        accessibilityBus_ = StartAccessibilityBus(*xSession_, RealProgram::ChangeWaitMs);
        if (!accessibilityBus_) {
            error_ = QStringLiteral("the accessibility bus did not come up");
            return;
        }
    }
    game_ = std::make_unique<TXGame>(*xSession_);
}

void TPlayDisplay::StartSway(bool bridge)
{
    const QString pointer = TestSettings::Text(TestSettings::WlClick);
    swaySession_ = std::make_unique<TSwaySession>(pointer);
    if (!swaySession_->IsRunning()) {
        // Kept apart from error_, which gets the same text, because a test skips on this one.
        cannotRun_ = swaySession_->CannotRun();
        error_ = QStringLiteral("no sway session: %1%2").arg(cannotRun_, swaySession_->Error());
        return;
    }
    if (bridge) {
        swayBuses_ = std::make_unique<TSessionBuses>(*swaySession_);
        if (!swayBuses_->IsRunning()) {
            error_ = swayBuses_->Error();
            return;
        }
        environment_.insert(swayBuses_->Environment());
    }
    game_ = std::make_unique<TSwayGame>(*swaySession_, pointer);
}
