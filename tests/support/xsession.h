#pragma once

#include "realprogram.h"

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A private X server (Xvfb) for tests that run the real program: start it,
// run programs on it, press at places, read its pixels back.
class TXSession {
public:
    // A screen of the test screen's size (RealProgram::ScreenSize), or of another.
    TXSession();
    TXSession(int width, int height);
    ~TXSession();
    TXSession(const TXSession&) = delete;
    TXSession& operator=(const TXSession&) = delete;

    bool IsRunning() const { return !display_.isEmpty(); }
    QString Display() const { return display_; }
    QString Error() const { return error_; }

    // The environment of a program that should show its windows here.
    QProcessEnvironment Environment() const;

    // Starts a program on this display; the caller owns the process.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments = {}) const;
    // The same, with some variables added to the program's environment.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments,
                                    const QProcessEnvironment& extra) const;

    // Starts a window manager (openbox, with its own defaults) on this
    // display and waits until it manages windows; the caller owns it.
    // Nothing if it did not come up.
    std::unique_ptr<QProcess> StartWindowManager() const;

    // Runs a helper tool (xdotool, xwininfo, ...) on this display and returns
    // its standard output, or nothing if it failed or timed out.
    std::optional<QString> Run(const QString& tool, const QStringList& arguments, int timeoutMs = 10000) const;

    // The first visible window whose name matches the regular expression,
    // waiting up to timeoutMs for it.
    std::optional<qulonglong> WaitForWindow(const QString& namePattern, int timeoutMs = 10000) const;
    // The windows whose name matches: only those shown now if onlyVisible,
    // else hidden ones too.
    QList<qulonglong> Windows(const QString& namePattern, bool onlyVisible) const;
    // A shown window whose name matches, other than `known`: the program's
    // win message, which carries the board's caption, for instance.
    std::optional<qulonglong> OtherWindow(const QString& namePattern, qulonglong known) const;
    // Where the window's client area lies on the screen.
    std::optional<QRect> Geometry(qulonglong window) const;

    // Presses and releases a mouse button at a screen position.
    bool Click(QPoint screenPosition, int button = 1) const;
    // Sends a key or chord ("alt+s", "Return") to the window that has the focus.
    bool Key(const QString& keys) const;
    // Gives the keyboard focus to a window and waits until it has it; there
    // is no window manager to do so on a click.
    bool Focus(qulonglong window) const;

    // Asks the window manager to close a window, as its close button does.
    bool RequestClose(qulonglong window) const;

    // The whole screen as it is shown now.
    QImage Screenshot() const;
    // The window's icon of this size as the window handed it to the window
    // system (_NET_WM_ICON), or a null image if it handed none of that size.
    QImage WindowIcon(qulonglong window, int size) const;

private:
    QProcess server_;
    // The programs' XDG_RUNTIME_DIR, private to the session, so that Qt does
    // not warn about a missing one.
    QTemporaryDir runtimeDir_;
    QString display_;
    QString error_;
};
