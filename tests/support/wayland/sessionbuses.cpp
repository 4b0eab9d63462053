/*
 * Starts a D-Bus daemon inside the compositor's session, reads the address it prints, and starts
 * the accessibility launcher with that address. It then asks the launcher for its bus until an
 * answer comes. address_ is set last, so IsRunning() is true only when both buses answered;
 * otherwise error_ holds the reason.
 */
#include "sessionbuses.h"

#include "compositorsession.h"
#include "endprocesses.h"

#include <QTest>

namespace {
constexpr int StartMs = 15000;
}

TSessionBuses::TSessionBuses(const TCompositorSession& session)
{
    // With --nofork the daemon stays the child that QProcess watches, and its address arrives on
    // standard output.
    sessionBus_
        = session.Start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    sessionBus_->waitForStarted(StartMs);
    // A daemon that exits ends the wait early, so the line is checked for once more to tell
    // success from exit.
    if (!QTest::qWaitFor([this] { return sessionBus_->canReadLine() || sessionBus_->state() == QProcess::NotRunning; },
                         StartMs)
        || !sessionBus_->canReadLine()) {
        error_ = QStringLiteral("the session bus did not start: ")
            + QString::fromLocal8Bit(sessionBus_->readAllStandardError());
        return;
    }
    const QString address = QString::fromLocal8Bit(sessionBus_->readLine()).trimmed();
    QProcessEnvironment onBus;
    onBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    accessibilityBus_ = session.Start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                                      {QStringLiteral("--launch-immediately")}, onBus);
    // The launcher takes its name on the session bus once the bus it
    // launches is up.
    const auto announced = [&] {
        // Run() takes no extra environment, so env puts the address in front of dbus-send. A
        // failed call counts as not yet up and is tried again.
        return session
            .Run(QStringLiteral("env"),
                 {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address, QStringLiteral("dbus-send"),
                  QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
                  QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress")},
                 2000)
            .value_or(QByteArray())
            .contains("unix:");
    };
    if (!QTest::qWaitFor(announced, StartMs)) {
        error_ = QStringLiteral("the accessibility bus did not come up: ")
            + QString::fromLocal8Bit(accessibilityBus_->readAllStandardError());
        return;
    }
    address_ = address;
}

// The launcher is listed before the bus it depends on; it is still null if the session bus failed.
TSessionBuses::~TSessionBuses() { EndProcesses({accessibilityBus_.get(), sessionBus_.get()}); }

QProcessEnvironment TSessionBuses::Environment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return environment;
}
