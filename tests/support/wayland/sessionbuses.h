#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

class TCompositorSession;

// A desktop session's D-Bus session bus and, on it, the accessibility bus
// (at-spi-bus-launcher, which starts the AT-SPI registry when the first
// program calls on it), run in a compositor's session as its user, as a
// Wayland desktop runs them: Qt's bridge finds the accessibility bus through
// the session bus. The compositor's session runs its programs cut off from
// the tests' own session bus.
class TSessionBuses {
public:
    explicit TSessionBuses(const TCompositorSession& session);
    ~TSessionBuses();
    TSessionBuses(const TSessionBuses&) = delete;
    TSessionBuses& operator=(const TSessionBuses&) = delete;

    bool IsRunning() const { return !address_.isEmpty(); }
    QString Error() const { return error_; }
    // What a program of the session adds to its environment to use them.
    QProcessEnvironment Environment() const;

private:
    std::unique_ptr<QProcess> sessionBus_;
    std::unique_ptr<QProcess> accessibilityBus_;
    QString address_;
    QString error_;
};
