/*
 * Brings up mutter with a session bus and XWayland in its constructor and ends them in its
 * destructor. The constructor prepares the folders, starts the process chain, waits for the X
 * display, finds its authority file, and only then fills in the members that Environment() hands
 * to later programs. A step that fails returns early with socket_ still empty, so IsRunning()
 * stays false.
 */
#include "muttersession.h"

#include "unprivileged.h"

#include <QDir>
#include <QRegularExpression>

#include <signal.h>

namespace {

const QString Socket = QStringLiteral("wayland-1");

} // namespace

TMutterSession::TMutterSession(QSize screen)
{
    if (!Prepare({"mutter", "dbus-run-session", "Xwayland", "setsid"}, TXWayland::With))
        return;

    // The session bus and XWayland are mutter's helpers: all of them lead a
    // session of their own, ended together.
    const QString log = folder_.filePath(QStringLiteral("mutter.log"));
    // xDisplay_ and xAuthority_ are still empty here, so mutter itself gets no DISPLAY or
    // XAUTHORITY.
    mutter_.setProcessEnvironment(Environment());
    SetUnprivileged(mutter_, QStringLiteral("dbus-run-session"),
                    {QStringLiteral("--"), QStringLiteral("mutter"), QStringLiteral("--wayland"),
                     QStringLiteral("--headless"), QStringLiteral("--virtual-monitor"),
                     QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
                     QStringLiteral("--wayland-display=") + Socket});
    // setsid goes in front of the finished command line, so this must follow SetUnprivileged. The
    // process QProcess knows then leads the group that the destructor signals.
    mutter_.setArguments(QStringList{mutter_.program()} + mutter_.arguments());
    mutter_.setProgram(QStringLiteral("setsid"));
    if (!StartCompositor(mutter_, QStringLiteral("mutter"), log))
        return;

    const auto display
        = WaitForXWayland(mutter_, log, Socket, QRegularExpression(QStringLiteral("Using public X11 display (:\\d+)")));
    if (!display)
        return;
    const QDir runtime(runtimeDir_);
    // The file's name starts with a dot, so it is listed only with QDir::Hidden.
    const QStringList authorities
        = runtime.entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
    if (authorities.isEmpty()) {
        error_ = QStringLiteral("mutter's X server has no authority file");
        return;
    }
    xAuthority_ = runtime.filePath(authorities.first());
    xDisplay_ = *display;
    socket_ = Socket;
}

// Mutter, its session bus and XWayland lead one session: ended together.
TMutterSession::~TMutterSession()
{
    // An ended process has the id 0, and kill with 0 would signal the tests' own process group.
    if (mutter_.state() == QProcess::NotRunning)
        return;
    ::kill(-pid_t(mutter_.processId()), SIGTERM);
    if (!mutter_.waitForFinished(5000)) {
        ::kill(-pid_t(mutter_.processId()), SIGKILL);
        mutter_.waitForFinished(2000);
    }
}

QProcessEnvironment TMutterSession::Environment() const
{
    QProcessEnvironment env = TCompositorSession::Environment();
    if (!xDisplay_.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), xDisplay_);
    if (!xAuthority_.isEmpty())
        env.insert(QStringLiteral("XAUTHORITY"), xAuthority_);
    return env;
}
