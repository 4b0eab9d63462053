#include "westonsession.h"
#include "unprivileged.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtDebug>

namespace {

constexpr int StartMs = 15000;
const QString Socket = QStringLiteral("wayland-1");

} // namespace

TWestonSession::TWestonSession(QSize screen, int scale)
{
    for (const char* tool : {"weston", "weston-screenshooter", "Xwayland"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            error_ = QStringLiteral("%1 is missing (scripts/setup.sh installs it)").arg(QLatin1String(tool));
            return;
        }
    }
    if (!folder_.isValid()) {
        error_ = QStringLiteral("no temporary folder: ") + folder_.errorString();
        return;
    }
    cannotRun_ = CannotRunUnprivileged();
    if (!cannotRun_.isEmpty())
        return;
    // XWayland makes its socket there, as every X server does; only a server
    // run as root can make the folder.
    if (!QDir(QStringLiteral("/tmp/.X11-unix")).exists()) {
        cannotRun_ = QStringLiteral("/tmp/.X11-unix, XWayland's folder, is missing");
        return;
    }
    runtimeDir_ = folder_.filePath(QStringLiteral("runtime"));
    homeDir_ = folder_.filePath(QStringLiteral("home"));
    const auto own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QDir().mkpath(runtimeDir_) || !QDir().mkpath(homeDir_) || !QFile::setPermissions(runtimeDir_, own)) {
        error_ = QStringLiteral("cannot make the session's folders");
        return;
    }

    // --debug opens weston's screenshot interface to its clients.
    const QString log = folder_.filePath(QStringLiteral("weston.log"));
    weston_.setProcessEnvironment(Environment());
    SetUnprivileged(weston_, QStringLiteral("weston"),
                    {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                     QStringLiteral("--width=%1").arg(screen.width()),
                     QStringLiteral("--height=%1").arg(screen.height()), QStringLiteral("--scale=%1").arg(scale),
                     QStringLiteral("--socket=") + Socket, QStringLiteral("--xwayland"), QStringLiteral("--debug"),
                     QStringLiteral("--idle-time=0")});
    weston_.setStandardOutputFile(QProcess::nullDevice());
    weston_.setStandardErrorFile(log);
    weston_.start();
    if (!weston_.waitForStarted(5000)) {
        error_ = QStringLiteral("weston did not start: ") + weston_.errorString();
        return;
    }

    // Weston takes clients once its socket is there, and names XWayland's
    // display in its log.
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    QElapsedTimer clock;
    clock.start();
    QString display;
    bool socket = false;
    while (clock.elapsed() < StartMs && weston_.state() == QProcess::Running && (!socket || display.isEmpty())) {
        socket = QFileInfo::exists(QDir(runtimeDir_).filePath(Socket));
        QFile text(log);
        if (text.open(QIODevice::ReadOnly)) {
            const auto match = listening.match(QString::fromLocal8Bit(text.readAll()));
            if (match.hasMatch())
                display = match.captured(1);
        }
        QThread::msleep(50);
    }
    if (!socket || display.isEmpty()) {
        QFile text(log);
        text.open(QIODevice::ReadOnly);
        error_ = QStringLiteral("weston did not come up: ") + QString::fromLocal8Bit(text.readAll().right(2000));
        return;
    }
    xDisplay_ = display;
    socket_ = Socket;
}

TWestonSession::~TWestonSession()
{
    if (weston_.state() == QProcess::NotRunning)
        return;
    // Weston ends its helpers and XWayland with itself.
    weston_.terminate();
    if (!weston_.waitForFinished(5000)) {
        weston_.kill();
        weston_.waitForFinished(2000);
    }
}

QProcessEnvironment TWestonSession::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "QT_AUTO_SCREEN_SCALE_FACTOR", "XDG_SESSION_TYPE", "QT_WAYLAND_DISABLE_WINDOWDECORATION"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
    env.insert(QStringLiteral("HOME"), homeDir_);
    if (!socket_.isEmpty())
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
    if (!xDisplay_.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), xDisplay_);
    return env;
}

std::unique_ptr<QProcess> TWestonSession::Start(const QString& program, const QStringList& arguments,
                                                const QProcessEnvironment& extra) const
{
    QProcessEnvironment env = Environment();
    env.insert(extra);
    return StartUnprivileged(program, arguments, env);
}

std::optional<QByteArray> TWestonSession::Run(const QString& tool, const QStringList& arguments, int timeoutMs) const
{
    return RunUnprivileged(tool, arguments, Environment(), timeoutMs, folder_.path());
}

// weston-screenshooter writes a picture into its working folder, named by
// the time; the session's folder holds no other.
QImage TWestonSession::Screenshot() const
{
    const QDir folder(folder_.path());
    for (const QString& old : folder.entryList({QStringLiteral("wayland-screenshot-*.png")}, QDir::Files))
        QFile::remove(folder.filePath(old));
    if (!Run(QStringLiteral("weston-screenshooter"), {}))
        return {};
    const QStringList pictures = folder.entryList({QStringLiteral("wayland-screenshot-*.png")}, QDir::Files);
    return pictures.isEmpty() ? QImage() : QImage(folder.filePath(pictures.first()));
}
