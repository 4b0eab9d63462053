#include "westonsession.h"

#include "endprocesses.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString Socket = QStringLiteral("wayland-1");

} // namespace

TWestonSession::TWestonSession(QSize screen, int scale)
{
    if (!Prepare({"weston", "weston-screenshooter", "Xwayland"}, TXWayland::With))
        return;

    // --debug opens weston's screenshot interface to its clients.
    const QString log = folder_.filePath(QStringLiteral("weston.log"));
    weston_.setProcessEnvironment(Environment());
    SetUnprivileged(weston_, QStringLiteral("weston"),
                    {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                     QStringLiteral("--width=%1").arg(screen.width()),
                     QStringLiteral("--height=%1").arg(screen.height()), QStringLiteral("--scale=%1").arg(scale),
                     QStringLiteral("--socket=") + Socket, QStringLiteral("--xwayland"), QStringLiteral("--debug"),
                     QStringLiteral("--idle-time=0")});
    if (!StartCompositor(weston_, QStringLiteral("weston"), log))
        return;

    const auto display = WaitForXWayland(weston_, log, Socket,
                                         QRegularExpression(QStringLiteral("xserver listening on display (:\\d+)")));
    if (!display)
        return;
    xDisplay_ = *display;
    socket_ = Socket;
}

TWestonSession::TWestonSession(const QString& hostDisplay, QSize screen, int scale)
{
    if (!Prepare({"weston", "weston-screenshooter"}))
        return;
    const QString log = folder_.filePath(QStringLiteral("weston.log"));
    // No panel: nothing of weston's own to press by mistake.
    const QString config = folder_.filePath(QStringLiteral("weston.ini"));
    QFile ini(config);
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[shell]\npanel-position=none\n") < 0) {
        error_ = QStringLiteral("cannot write weston's configuration");
        return;
    }
    ini.close();
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("DISPLAY"), hostDisplay);
    weston_.setProcessEnvironment(env);
    SetUnprivileged(weston_, QStringLiteral("weston"),
                    {QStringLiteral("--config=") + config, QStringLiteral("--backend=x11-backend.so"),
                     QStringLiteral("--use-pixman"), QStringLiteral("--width=%1").arg(screen.width()),
                     QStringLiteral("--height=%1").arg(screen.height()), QStringLiteral("--scale=%1").arg(scale),
                     QStringLiteral("--socket=") + Socket, QStringLiteral("--debug"), QStringLiteral("--idle-time=0")});
    if (!StartCompositor(weston_, QStringLiteral("weston"), log))
        return;
    // It takes clients once its screen is up; there is no X display to wait for.
    if (!WaitForXWayland(weston_, log, Socket, QRegularExpression(QStringLiteral("Output '([^']+)' enabled"))))
        return;
    socket_ = Socket;
}

// Weston ends its helpers and XWayland with itself.
TWestonSession::~TWestonSession() { EndProcesses({&weston_}); }

QProcessEnvironment TWestonSession::Environment() const
{
    QProcessEnvironment env = TCompositorSession::Environment();
    if (!xDisplay_.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), xDisplay_);
    return env;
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
