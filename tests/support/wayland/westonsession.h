#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A private weston for tests that run the real program: its headless back
// end with one screen, its software renderer, and its X server (XWayland)
// as a desktop session offers one, run unprivileged (unprivileged.h).
// Weston leaves title bars to its Wayland clients and draws those of X
// windows itself. It offers no virtual keyboard or pointer to Wayland
// clients; X clients can be driven through XWayland's XTEST.
class TWestonSession {
public:
    // scale: the screen's scale, 2 for a dense screen.
    explicit TWestonSession(QSize screen = QSize(1024, 768), int scale = 1);
    ~TWestonSession();
    TWestonSession(const TWestonSession&) = delete;
    TWestonSession& operator=(const TWestonSession&) = delete;

    bool IsRunning() const { return !socket_.isEmpty(); }
    // Why the session cannot run here at all (the test then skips), or why
    // it failed to start (the test fails).
    QString CannotRun() const { return cannotRun_; }
    QString Error() const { return error_; }
    // XWayland's display, for DISPLAY.
    QString XDisplay() const { return xDisplay_; }

    // Starts a program in the session (WAYLAND_DISPLAY and DISPLAY set, no
    // Qt platform chosen); the caller owns the process.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments,
                                    const QProcessEnvironment& extra = {}) const;
    // Runs a tool in the session and returns its standard output, or nothing
    // if it failed or timed out.
    std::optional<QByteArray> Run(const QString& tool, const QStringList& arguments, int timeoutMs = 10000) const;

    // The whole screen as weston shows it now (weston-screenshooter).
    QImage Screenshot() const;

private:
    QProcessEnvironment Environment() const;

    QTemporaryDir folder_;
    QString runtimeDir_;
    QString homeDir_;
    QProcess weston_;
    QString socket_;   // WAYLAND_DISPLAY
    QString xDisplay_; // DISPLAY
    QString cannotRun_;
    QString error_;
};
