#include "muttersession.h"

#include "unprivileged.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <signal.h>

namespace {

constexpr int StartMs = 15000;
const QString Socket = QStringLiteral("wayland-1");

} // namespace

TMutterSession::TMutterSession(QSize screen)
{
    if (!Prepare({"mutter", "dbus-run-session", "Xwayland", "setsid"}))
        return;
    // XWayland makes its socket there, as every X server does; only a server
    // run as root can make the folder.
    if (!QDir(QStringLiteral("/tmp/.X11-unix")).exists()) {
        cannotRun_ = QStringLiteral("/tmp/.X11-unix, XWayland's folder, is missing");
        return;
    }

    // The session bus and XWayland are mutter's helpers: all of them lead a
    // session of their own, ended together.
    const QString log = folder_.filePath(QStringLiteral("mutter.log"));
    mutter_.setProcessEnvironment(Environment());
    SetUnprivileged(mutter_, QStringLiteral("dbus-run-session"),
                    {QStringLiteral("--"), QStringLiteral("mutter"), QStringLiteral("--wayland"),
                     QStringLiteral("--headless"), QStringLiteral("--virtual-monitor"),
                     QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
                     QStringLiteral("--wayland-display=") + Socket});
    mutter_.setArguments(QStringList{mutter_.program()} + mutter_.arguments());
    mutter_.setProgram(QStringLiteral("setsid"));
    mutter_.setStandardOutputFile(QProcess::nullDevice());
    mutter_.setStandardErrorFile(log);
    mutter_.start();
    if (!mutter_.waitForStarted(5000)) {
        error_ = QStringLiteral("mutter did not start: ") + mutter_.errorString();
        return;
    }

    // Mutter takes clients once its socket is there, and names XWayland's
    // display in its log.
    const QRegularExpression announced(QStringLiteral("Using public X11 display (:\\d+)"));
    const QDir runtime(runtimeDir_);
    QElapsedTimer clock;
    clock.start();
    QString display;
    while (display.isEmpty() && clock.elapsed() < StartMs && mutter_.state() == QProcess::Running) {
        QFile text(log);
        if (text.open(QIODevice::ReadOnly)) {
            const auto match = announced.match(QString::fromLocal8Bit(text.readAll()));
            if (match.hasMatch() && QFileInfo::exists(runtime.filePath(Socket)))
                display = match.captured(1);
        }
        QThread::msleep(50);
    }
    if (display.isEmpty()) {
        QFile text(log);
        text.open(QIODevice::ReadOnly);
        error_ = QStringLiteral("mutter did not come up: ") + QString::fromLocal8Bit(text.readAll().right(2000));
        return;
    }
    const QStringList authorities
        = runtime.entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
    if (authorities.isEmpty()) {
        error_ = QStringLiteral("mutter's X server has no authority file");
        return;
    }
    xAuthority_ = runtime.filePath(authorities.first());
    xDisplay_ = display;
    socket_ = Socket;
}

// Mutter, its session bus and XWayland lead one session: ended together.
TMutterSession::~TMutterSession()
{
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
