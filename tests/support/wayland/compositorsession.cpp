#include "compositorsession.h"

#include "unprivileged.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder that every user may write in and remove only their own files
// from, as /tmp is.
bool MakeSharedSticky(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return (mkdir(name.constData(), 01777) == 0 || errno == EEXIST) && chmod(name.constData(), 01777) == 0;
}

} // namespace

bool TCompositorSession::Prepare(std::initializer_list<const char*> tools, TXWayland xwayland)
{
    for (const char* tool : tools) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            error_ = QStringLiteral("%1 is missing (scripts/setup.sh installs it)").arg(QLatin1String(tool));
            return false;
        }
    }
    if (!folder_.isValid()) {
        error_ = QStringLiteral("no temporary folder: ") + folder_.errorString();
        return false;
    }
    const TUnprivilegedCheck unprivileged = CheckUnprivileged();
    cannotRun_ = unprivileged.CannotRun;
    error_ = unprivileged.Error;
    if (!cannotRun_.isEmpty() || !error_.isEmpty())
        return false;
    // XWayland makes its socket there, as every X server does; a user cannot
    // make the folder, root makes it as an X server run by root would (a
    // chroot's fresh /tmp has none).
    const QString xSockets = QStringLiteral("/tmp/.X11-unix");
    if (xwayland == TXWayland::With && !QDir(xSockets).exists()) {
        if (geteuid() != 0) {
            cannotRun_ = xSockets + QStringLiteral(", XWayland's folder, is missing");
            return false;
        }
        if (!MakeSharedSticky(xSockets)) {
            error_ = QStringLiteral("cannot make ") + xSockets;
            return false;
        }
    }

    // The session's folder is open to its user, the runtime folder and the
    // home are the user's own, as a login would make them; all three belong
    // to that user where it is an account of its own (its tools write in the
    // session's folder).
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    const auto own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    runtimeDir_ = folder_.filePath(QStringLiteral("runtime"));
    homeDir_ = folder_.filePath(QStringLiteral("home"));
    const bool made = QDir().mkpath(runtimeDir_) && QDir().mkpath(homeDir_);
    const bool opened = QFile::setPermissions(folder_.path(), open);
    const bool owned = QFile::setPermissions(runtimeDir_, own) && QFile::setPermissions(homeDir_, own);
    const bool given = GiveToUnprivilegedUser(folder_.path()) && GiveToUnprivilegedUser(runtimeDir_)
        && GiveToUnprivilegedUser(homeDir_);
    if (!made || !opened || !owned || !given) {
        error_ = QStringLiteral("cannot make the session's folders for its user");
        return false;
    }
    return true;
}

QProcessEnvironment TCompositorSession::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QTESTLIB_RUNNING is Qt Test's mark for the test itself: a program
    // started with it on Qt 6.11's Wayland platform commits a blank buffer
    // at each expose of a window, and a dialog then shows black where it
    // was not painted again.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SWAYSOCK", "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS",
          "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_QTESTLIB_RUNNING"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
    env.insert(QStringLiteral("HOME"), homeDir_);
    if (!socket_.isEmpty())
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
    return env;
}

std::unique_ptr<QProcess> TCompositorSession::Start(const QString& program, const QStringList& arguments,
                                                    const QProcessEnvironment& extra) const
{
    QProcessEnvironment env = Environment();
    env.insert(extra);
    return StartUnprivileged(program, arguments, env);
}

std::optional<QByteArray> TCompositorSession::Run(const QString& tool, const QStringList& arguments,
                                                  int timeoutMs) const
{
    return RunUnprivileged(tool, arguments, Environment(), timeoutMs, folder_.path());
}

bool TCompositorSession::StartCompositor(QProcess& compositor, const QString& name, const QString& log)
{
    compositor.setStandardOutputFile(QProcess::nullDevice());
    compositor.setStandardErrorFile(log);
    compositor.start();
    if (!compositor.waitForStarted(5000)) {
        error_ = QStringLiteral("%1 did not start: %2").arg(name, compositor.errorString());
        return false;
    }
    return true;
}

std::optional<QString> TCompositorSession::WaitForXWayland(const QProcess& compositor, const QString& log,
                                                           const QString& socket, const QRegularExpression& announced)
{
    const QString socketPath = QDir(runtimeDir_).filePath(socket);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < StartMs && compositor.state() == QProcess::Running) {
        QFile text(log);
        if (text.open(QIODevice::ReadOnly)) {
            const auto match = announced.match(QString::fromLocal8Bit(text.readAll()));
            if (match.hasMatch() && QFileInfo::exists(socketPath))
                return match.captured(1);
        }
        QThread::msleep(50);
    }
    QFile text(log);
    text.open(QIODevice::ReadOnly);
    error_ = QStringLiteral("the compositor did not come up; the end of %1: %2")
                 .arg(QFileInfo(log).fileName(), QString::fromLocal8Bit(text.readAll().right(2000)));
    return std::nullopt;
}
