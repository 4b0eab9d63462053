/*
 * Runs an X server as a child process and drives the programs shown on it through xdotool,
 * xwininfo, wmctrl and direct xcb requests. The constructor fills display_ only once the server
 * has reported its number; otherwise error_ says why, so callers check IsRunning() first.
 * Environment() puts that display into whatever Start() and Run() launch, while the two xcb
 * readers connect to display_ themselves. Start() leaves the process in the caller's hands,
 * whereas Run() waits for the tool to end and turns a failure into an empty optional.
 */
#include "xsession.h"

#include "endprocesses.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>

TXSession::TXSession(int width, int height)
{
    // The project's X server script picks a free display itself and writes
    // its number once the server accepts clients; it then is the server.
    server_.setProgram(QStringLiteral(TROVANA_XSERVER_SCRIPT));
    server_.setArguments({QStringLiteral("%1x%2").arg(width).arg(height)});
    // Standard output must carry nothing but the display number; standard error is kept apart for
    // the message below.
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start();
    if (!server_.waitForStarted(5000)) {
        error_ = QStringLiteral("Xvfb did not start: ") + server_.errorString();
        return;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number may come in pieces, and only the newline shows that it is whole: "9" followed by
    // "9\n" must give 99, not 9. Waiting in slices of 200 ms lets the loop notice early that the
    // server has exited.
    while (!number.contains('\n') && clock.elapsed() < 15000 && server_.state() == QProcess::Running) {
        server_.waitForReadyRead(200);
        number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        error_ = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    // Set last, since IsRunning() looks at this string alone: "99\n" becomes ":99".
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

TXSession::TXSession()
    : TXSession(RealProgram::ScreenSize.width(), RealProgram::ScreenSize.height())
{
}

// The body runs before the members are destroyed, so server_ is handed over while the runtime
// folder still exists; the folder, declared later, would otherwise go first.
TXSession::~TXSession() { EndProcesses({&server_}); }

QProcessEnvironment TXSession::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (runtimeDir_.isValid())
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    // The real program sees a plain 96 dpi screen, whatever the test runner had.
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    env.remove(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"));
    // A program that prefers Wayland could otherwise open its windows on the desktop of whoever
    // runs the tests.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

std::unique_ptr<QProcess> TXSession::Start(const QString& program, const QStringList& arguments) const
{
    return Start(program, arguments, QProcessEnvironment());
}

std::unique_ptr<QProcess> TXSession::Start(const QString& program, const QStringList& arguments,
                                           const QProcessEnvironment& extra) const
{
    QProcessEnvironment env = Environment();
    // Inserted last, so a caller's value wins over the session's, even for DISPLAY.
    env.insert(extra);
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setProgram(program);
    process->setArguments(arguments);
    process->start();
    // The result is not passed on: the pointer is never null, and a program that failed to start
    // shows in the process's state() and error().
    process->waitForStarted(5000);
    return process;
}

std::unique_ptr<QProcess> TXSession::StartWindowManager() const
{
    // Openbox runs its start-up command once it has taken over the screen.
    // Its home is the session's private folder: its own defaults, not the
    // user's configuration.
    if (!runtimeDir_.isValid())
        return nullptr;
    const QString ready = runtimeDir_.filePath(QStringLiteral("window-manager-ready"));
    // A file left by an earlier window manager of this session would end the wait below at once.
    QFile::remove(ready);
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("HOME"), runtimeDir_.path());
    extra.insert(QStringLiteral("XDG_CONFIG_HOME"), runtimeDir_.path());
    auto manager = Start(
        QStringLiteral("openbox"),
        {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch '%1'").arg(ready)}, extra);
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(ready) && manager->state() == QProcess::Running && clock.elapsed() < 15000)
        QThread::msleep(20);
    // The file decides, not the reason the loop ended. Returning nothing destroys the QProcess,
    // which kills an openbox that is still running.
    if (!QFile::exists(ready))
        return nullptr;
    return manager;
}

std::optional<QString> TXSession::Run(const QString& tool, const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(tool, arguments);
    // This also fails when the tool could not be started at all; kill() then has nothing to do.
    // After a timeout the second wait collects the killed process.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<qulonglong> TXSession::Windows(const QString& namePattern, bool onlyVisible) const
{
    QStringList arguments{QStringLiteral("search")};
    if (onlyVisible)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--name") << namePattern;
    QList<qulonglong> windows;
    // An empty list can mean that nothing matched or that the search itself failed; the two are
    // not told apart.
    if (const auto out = Run(QStringLiteral("xdotool"), arguments)) {
        for (const QString& line : out->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            windows << line.trimmed().toULongLong();
    }
    return windows;
}

std::optional<qulonglong> TXSession::OtherWindow(const QString& namePattern, qulonglong known) const
{
    for (qulonglong window : Windows(namePattern, true)) {
        if (window != known)
            return window;
    }
    return std::nullopt;
}

std::optional<qulonglong> TXSession::WaitForWindow(const QString& namePattern, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    // Searches at least once, even with a timeout of 0. The clock is read only between searches,
    // so a slow xdotool can stretch the wait beyond timeoutMs.
    do {
        const QList<qulonglong> windows = Windows(namePattern, true);
        if (!windows.isEmpty())
            return windows.first();
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

std::optional<QRect> TXSession::Geometry(qulonglong window) const
{
    const auto out = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!out)
        return std::nullopt;
    // Picks the number after a label, so "Width: 640" gives 640. The minus sign is allowed because
    // a window may lie partly off the screen's left or top edge. A missing label gives -1, and the
    // rectangle is returned all the same.
    auto field = [&](const char* label) {
        const QRegularExpression pattern(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)"));
        const auto match = pattern.match(*out);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

bool TXSession::Click(QPoint screenPosition, int button) const
{
    // Both steps go in one xdotool run, in this order, because the click lands wherever the
    // pointer is.
    return Run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(screenPosition.x()), QString::number(screenPosition.y()),
                QStringLiteral("click"), QString::number(button)})
        .has_value();
}

bool TXSession::Key(const QString& keys) const
{
    return Run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}).has_value();
}

bool TXSession::Focus(qulonglong window) const
{
    return Run(QStringLiteral("xdotool"),
               {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)})
        .has_value();
}

QImage TXSession::Screenshot() const
{
    // Read straight from the server: much cheaper than xwd and an image
    // converter, which matters to tests that look after every few events.
    xcb_connection_t* connection = xcb_connect(display_.toLocal8Bit().constData(), nullptr);
    QImage image;
    // xcb_connect() returns a connection object even when it fails, so the error is asked for here
    // and the disconnect below runs either way. On failure the image stays null.
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_get_image_reply_t* reply
            = xcb_get_image_reply(connection,
                                  xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                                screen->width_in_pixels, screen->height_in_pixels, ~0u),
                                  nullptr);
        // The server's 24-bit screens hold a pixel in 32 bits, blue first.
        if (reply && reply->depth == 24
            && xcb_get_image_data_length(reply) == int(screen->width_in_pixels) * screen->height_in_pixels * 4) {
            // The length check ensures rows without padding: 800 by 600 must be 1,920,000 bytes.
            // This QImage only borrows the reply's memory, so copy() has to come before the free()
            // below.
            image = QImage(xcb_get_image_data(reply), screen->width_in_pixels, screen->height_in_pixels,
                           QImage::Format_RGB32)
                        .copy();
        }
        free(reply);
    }
    xcb_disconnect(connection);
    return image;
}

QImage TXSession::WindowIcon(qulonglong window, int size) const
{
    xcb_connection_t* connection = xcb_connect(display_.toLocal8Bit().constData(), nullptr);
    QImage icon;
    if (!xcb_connection_has_error(connection)) {
        const QByteArray name("_NET_WM_ICON");
        // The 1 asks for the atom only if it already exists; if no client has ever named it, there
        // can be no icon to read.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
        xcb_get_property_reply_t* reply = nullptr;
        if (atom && atom->atom != XCB_ATOM_NONE) {
            // The length limit counts 32-bit units, so up to 4 MiB are read; an icon cut off there
            // fails the bounds check below.
            const xcb_get_property_cookie_t question
                = xcb_get_property(connection, 0, xcb_window_t(window), atom->atom, XCB_ATOM_CARDINAL, 0, 1u << 20);
            reply = xcb_get_property_reply(connection, question, nullptr);
        }
        // One icon after the other, each its width, its height and its
        // pixels row by row, as 32-bit ARGB.
        if (reply && reply->format == 32) {
            const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply));
            const qsizetype count = xcb_get_property_value_length(reply) / 4;
            for (qsizetype at = 0; at + 2 <= count && icon.isNull();) {
                const qsizetype width = values[at], height = values[at + 1];
                // Stops at an empty size or at pixels that would run past the end. With a 16 by 16
                // icon first, the next header is at 2 + 256 = 258, and a 32 by 32 icon there needs
                // 1284 values in all.
                if (width <= 0 || height <= 0 || at + 2 + width * height > count)
                    break;
                if (width == size && height == size) {
                    icon = QImage(size, size, QImage::Format_ARGB32);
                    for (int y = 0; y < size; ++y)
                        for (int x = 0; x < size; ++x)
                            icon.setPixel(x, y, values[at + 2 + y * size + x]);
                }
                at += 2 + width * height;
            }
        }
        free(reply);
        free(atom);
    }
    xcb_disconnect(connection);
    return icon;
}

bool TXSession::RequestClose(qulonglong window) const
{
    // The -i makes wmctrl take the window as a number instead of a title. Success means the
    // request was sent, not that the window has closed.
    return Run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(window)})
        .has_value();
}
