#pragma once

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A private Wayland compositor for tests that run the real program: sway's
// headless back end with one screen, run by an unprivileged user (sway
// refuses root; see unprivileged.h).
//
// Every program of the session (sway, the game, grim, wtype, swaymsg) runs
// as that user with the session's private XDG_RUNTIME_DIR and HOME. Programs
// from the build tree are copied into the session's folder first, under the
// name they are to show.
class TSwaySession {
public:
    // pointerClient: the program that presses the mouse button (wlclick).
    explicit TSwaySession(const QString& pointerClient, QSize screen = QSize(1024, 768));
    ~TSwaySession();
    TSwaySession(const TSwaySession&) = delete;
    TSwaySession& operator=(const TSwaySession&) = delete;

    bool IsRunning() const { return !socket_.isEmpty(); }
    // Why the session cannot run here at all (the test then skips), or why
    // it failed to start (the test fails).
    QString CannotRun() const { return cannotRun_; }
    QString Error() const { return error_; }
    QSize ScreenSize() const { return screen_; }

    // Copies a program into the session's folder, under the given file name,
    // and returns the copy's path, or nothing on failure.
    std::optional<QString> Install(const QString& program, const QString& name);

    // Starts a program as the session's user; the caller owns the process.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments,
                                    const QProcessEnvironment& extra = {}) const;
    // Runs a tool as the session's user and returns its standard output, or
    // nothing if it failed or timed out.
    std::optional<QByteArray> Run(const QString& tool, const QStringList& arguments, int timeoutMs = 10000) const;

    // The compositor's windows (sway's tree), and one of them by its title.
    struct TWindow {
        QString title;
        QRect content; // the window's own surface, on the screen
        QString appId;
        QString shell;
        bool focused = false;
    };
    std::optional<TWindow> Window(const QString& title) const;
    QList<TWindow> Windows() const;
    QStringList Titles() const;

    // The whole screen as the compositor shows it now.
    QImage Screenshot() const;
    // Presses and releases the left button at a screen position.
    bool Click(QPoint screenPosition) const;
    // Sends keys through the compositor's virtual keyboard: wtype's arguments.
    bool Keys(const QStringList& wtypeArguments) const;

    // Window events (new, close, focus, title) seen since the session started,
    // in order: {"change", "title"} for each.
    QList<QPair<QString, QString>> WindowEvents();

private:
    bool PrepareUser();
    bool PlugInDevices();
    QProcessEnvironment Environment() const;
    void Launch(QProcess& process, const QString& program, const QStringList& arguments) const;

    QSize screen_;
    QTemporaryDir folder_;
    QString runtimeDir_;
    QString homeDir_;
    QProcess sway_;
    QProcess events_;
    // A keyboard and a pointer that stay plugged in for the whole session.
    QProcess keyboard_;
    QProcess pointer_;
    QByteArray eventText_;
    QList<QPair<QString, QString>> eventList_;
    QString socket_;  // WAYLAND_DISPLAY
    QString ipc_;     // SWAYSOCK
    QString wlclick_; // the pointer client, copied into the session's folder
    QString cannotRun_;
    QString error_;
};
