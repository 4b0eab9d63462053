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
