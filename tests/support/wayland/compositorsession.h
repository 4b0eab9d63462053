#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <optional>

// What every private compositor of the tests shares: the tools it needs,
// a folder of its own that holds the runtime folder and the home of its
// unprivileged user (unprivileged.h), and the environment that its programs
// run in, cut off from whatever display the tests themselves run in.
class TCompositorSession {
public:
    virtual ~TCompositorSession() = default;
    TCompositorSession(const TCompositorSession&) = delete;
    TCompositorSession& operator=(const TCompositorSession&) = delete;

    bool IsRunning() const { return !socket_.isEmpty(); }
    // Why the session cannot run here at all (the test then skips), or why
    // it failed to start (the test fails).
    QString CannotRun() const { return cannotRun_; }
    QString Error() const { return error_; }

    // Starts a program in the session; the caller owns the process.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments,
                                    const QProcessEnvironment& extra = {}) const;
    // Runs a tool in the session's folder and returns its standard output,
    // or nothing if it failed or timed out.
    std::optional<QByteArray> Run(const QString& tool, const QStringList& arguments, int timeoutMs = 10000) const;

protected:
    // How long a compositor and its helpers may take to come up.
    static constexpr int StartMs = 15000;

    TCompositorSession() = default;

    // Checks that the tools are installed and that the session can run
    // unprivileged (and start an X server, for a compositor with XWayland),
    // and makes its folders; false with CannotRun() or Error() set
    // otherwise.
    enum class TXWayland { Without, With };
    bool Prepare(std::initializer_list<const char*> tools, TXWayland xwayland = TXWayland::Without);
    // Starts the compositor, set up to run as the session's user, with its
    // messages in the log file `log`; false with Error() set if it did not.
    bool StartCompositor(QProcess& compositor, const QString& name, const QString& log);
    // Waits until the compositor takes clients on the socket `socket` of the
    // runtime folder and its log names XWayland's display (the first capture
    // of `announced`); the display, or nothing with Error() set to the log's
    // last lines.
    std::optional<QString> WaitForXWayland(const QProcess& compositor, const QString& log, const QString& socket,
                                           const QRegularExpression& announced);
    // The system's environment less its display, its session bus and Qt's
    // platform and scaling choices, with the session's runtime folder, home
    // and Wayland socket; a compositor adds its own.
    virtual QProcessEnvironment Environment() const;

    QTemporaryDir folder_;
    QString runtimeDir_;
    QString homeDir_;
    QString socket_; // WAYLAND_DISPLAY, once the compositor takes clients
    QString cannotRun_;
    QString error_;
};

// Skips the test function where this machine cannot run the compositor at
// all, and fails it where the compositor did not come up.
#define QVERIFY_SESSION_RUNNING(session)                                                                               \
    do {                                                                                                               \
        if (!(session).CannotRun().isEmpty())                                                                          \
            QSKIP(qPrintable(QStringLiteral("no Wayland session here: ") + (session).CannotRun()));                    \
        QVERIFY2((session).IsRunning(), qPrintable((session).Error()));                                                \
    } while (false)
