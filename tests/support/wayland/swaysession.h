#pragma once

#include "compositorsession.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// A private Wayland compositor for tests that run the real program: sway's
// headless back end with one screen, run by an unprivileged user (sway
// refuses root; see unprivileged.h).
//
// Every program of the session (sway, the game, grim, wtype, swaymsg) runs
// as that user with the session's private XDG_RUNTIME_DIR and HOME. Programs
// from the build tree are copied into the session's folder first, under the
// name they are to show.
class TSwaySession : public TCompositorSession {
public:
    // pointerClient: the program that presses the mouse button (wlclick);
    // extraConfig: lines added to the session's sway configuration (a
    // user's rules, for instance).
    explicit TSwaySession(const QString& pointerClient, QSize screen = QSize(1024, 768),
                          const QString& extraConfig = {});
    ~TSwaySession() override;

    QSize ScreenSize() const { return screen_; }

    // Copies a program into the session's folder, under the given file name,
    // and returns the copy's path, or nothing on failure.
    std::optional<QString> Install(const QString& program, const QString& name);

    // The compositor's windows (sway's tree), and one of them by its title.
    struct TWindow {
        QString title;
        QRect content; // the window's own surface, on the screen
        QString appId;
        QString shell;
        bool focused = false;
        // The height of the title bar sway draws for it; 0 for none.
        int swayTitleBar = 0;
    };
    std::optional<TWindow> Window(const QString& title) const;
    QList<TWindow> Windows() const;
    QStringList Titles() const;

    // The whole screen as the compositor shows it now.
    QImage Screenshot() const;
    // Whether the session's own keyboard and pointer are still plugged in;
    // says which has left when not.
    bool DevicesPluggedIn() const;
    // Presses and releases the left button at a screen position.
    bool Click(QPoint screenPosition) const;
    // Sends keys through the compositor's virtual keyboard: wtype's arguments.
    bool Keys(const QStringList& wtypeArguments) const;

    // Window events (new, close, focus, title) seen since the session started,
    // in order: {"change", "title"} for each.
    QList<QPair<QString, QString>> WindowEvents();

private:
    bool PlugInDevices();
    // Adds sway's command socket.
    QProcessEnvironment Environment() const override;
    void Launch(QProcess& process, const QString& program, const QStringList& arguments) const;

    QSize screen_;
    QProcess sway_;
    QProcess events_;
    // A keyboard and a pointer that stay plugged in for the whole session.
    QProcess keyboard_;
    QProcess pointer_;
    QByteArray eventText_;
    QList<QPair<QString, QString>> eventList_;
    QString ipc_;     // SWAYSOCK
    QString wlclick_; // the pointer client, copied into the session's folder
};
