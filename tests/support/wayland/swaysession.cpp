#include "swaysession.h"

#include "endprocesses.h"
#include "unprivileged.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

namespace {

// No bar, no borders, no background program: the screen shows the windows
// alone, each where sway puts it. Fixed-size windows, like the game's, float
// in the middle of the screen.
// The longest sleep wtype takes without wrapping (its microseconds are 32
// bits wide), rounded down: 4000 s.
constexpr int KeyboardSleepMs = 4000000;

constexpr char SwayConfig[] = R"(xwayland disable
output HEADLESS-1 resolution %1x%2 position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
)";

} // namespace

TSwaySession::TSwaySession(const QString& pointerClient, QSize screen, const QString& extraConfig)
    : screen_(screen)
{
    if (!Prepare({"sway", "swaymsg", "grim", "wtype"}))
        return;
    const QString config = folder_.filePath(QStringLiteral("sway.conf"));
    QFile configFile(config);
    if (!configFile.open(QIODevice::WriteOnly)
        || configFile.write(
               (QString::fromLatin1(SwayConfig).arg(screen.width()).arg(screen.height()) + extraConfig).toUtf8())
            < 0) {
        error_ = QStringLiteral("cannot write ") + config;
        return;
    }
    configFile.close();
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    if (const auto copy = Install(pointerClient, QStringLiteral("wlclick")))
        wlclick_ = *copy;
    else
        return;

    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    sway_.setProcessEnvironment(env);
    Launch(sway_, QStringLiteral("sway"), {QStringLiteral("--config"), config});
    const QString log = folder_.filePath(QStringLiteral("sway.log"));
    if (!StartCompositor(sway_, QStringLiteral("sway"), log))
        return;

    // sway makes its sockets in the runtime folder once it takes clients.
    QElapsedTimer clock;
    clock.start();
    const QDir runtime(runtimeDir_);
    QString socket, ipc;
    while (clock.elapsed() < StartMs && sway_.state() == QProcess::Running) {
        const QStringList displays = runtime.entryList({QStringLiteral("wayland-*")}, QDir::System);
        for (const QString& name : displays) {
            if (!name.endsWith(QLatin1String(".lock")))
                socket = name;
        }
        const QStringList ipcs = runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
        if (!ipcs.isEmpty())
            ipc = runtime.filePath(ipcs.first());
        if (!socket.isEmpty() && !ipc.isEmpty())
            break;
        QThread::msleep(50);
    }
    if (socket.isEmpty() || ipc.isEmpty()) {
        QFile text(log);
        text.open(QIODevice::ReadOnly);
        error_ = QStringLiteral("sway did not come up: ") + QString::fromLocal8Bit(text.readAll().right(2000));
        return;
    }
    ipc_ = ipc;
    socket_ = socket;
    if (!PlugInDevices()) {
        socket_.clear();
        return;
    }

    // Window events from now on. sway answers a subscription to tick events
    // with a first tick at once: the subscription then stands.
    events_.setProcessEnvironment(Environment());
    Launch(events_, QStringLiteral("swaymsg"),
           {QStringLiteral("-r"), QStringLiteral("-m"), QStringLiteral("-t"), QStringLiteral("subscribe"),
            QStringLiteral("[\"window\", \"tick\"]")});
    events_.start();
    clock.restart();
    while (!eventText_.contains('\n') && clock.elapsed() < StartMs && events_.state() != QProcess::NotRunning) {
        events_.waitForReadyRead(100);
        eventText_ += events_.readAllStandardOutput();
    }
    if (!eventText_.contains('\n')) {
        error_ = QStringLiteral("swaymsg did not subscribe to window events");
        socket_.clear();
        return;
    }
    eventText_ = eventText_.mid(eventText_.indexOf('\n') + 1);
}

TSwaySession::~TSwaySession() { EndProcesses({&events_, &keyboard_, &pointer_, &sway_}); }

// Headless sway has no input devices of its own. A program binds its keyboard
// and pointer only while the seat has them, and learns which of its windows
// has the focus when it binds them; a device that only lives for one key or
// click, as wtype's does, would often reach a program that has not bound it
// yet and whose keys go nowhere. So one keyboard and one pointer are plugged
// in before any program starts and kept for the whole session.
bool TSwaySession::PlugInDevices()
{
    for (QProcess* device : {&keyboard_, &pointer_})
        device->setProcessEnvironment(Environment());
    // wtype sleeps for its -s milliseconds times 1000 in 32 bits: 86400000
    // would wrap to 8 minutes 20 seconds, after which the keyboard left the
    // seat and every key after it came to the program already pressed.
    // Sleeps of about an hour each, more than a day in all.
    QStringList day;
    for (int hour = 0; hour < 24; ++hour)
        day << QStringLiteral("-s") << QString::number(KeyboardSleepMs);
    Launch(keyboard_, QStringLiteral("wtype"), day);
    Launch(pointer_, wlclick_, {QStringLiteral("--hold")});
    keyboard_.start();
    pointer_.start();

    // The seat's capabilities: 1 pointer, 2 keyboard.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < StartMs) {
        const auto seats
            = Run(QStringLiteral("swaymsg"), {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_seats")});
        const QJsonArray list = seats ? QJsonDocument::fromJson(*seats).array() : QJsonArray();
        if (!list.isEmpty() && list.first().toObject().value(QLatin1String("capabilities")).toInt() == 3)
            return true;
        QThread::msleep(50);
    }
    error_ = QStringLiteral("the session's keyboard and pointer did not come up");
    return false;
}

QProcessEnvironment TSwaySession::Environment() const
{
    QProcessEnvironment env = TCompositorSession::Environment();
    if (!ipc_.isEmpty())
        env.insert(QStringLiteral("SWAYSOCK"), ipc_);
    return env;
}

void TSwaySession::Launch(QProcess& process, const QString& program, const QStringList& arguments) const
{
    SetUnprivileged(process, program, arguments);
}

std::optional<QString> TSwaySession::Install(const QString& program, const QString& name)
{
    const QString copy = folder_.filePath(name);
    QFile::remove(copy);
    const auto runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    if (!QFile::copy(program, copy) || !QFile::setPermissions(copy, runnable)) {
        error_ = QStringLiteral("cannot copy %1 to %2").arg(program, copy);
        return std::nullopt;
    }
    return copy;
}

namespace {

void CollectWindows(const QJsonObject& node, QList<TSwaySession::TWindow>& windows)
{
    // Windows are the nodes that show a program's surface.
    if (node.contains(QLatin1String("pid"))) {
        const QJsonObject rect = node.value(QLatin1String("rect")).toObject();
        const QJsonObject inner = node.value(QLatin1String("window_rect")).toObject();
        TSwaySession::TWindow window;
        window.title = node.value(QLatin1String("name")).toString();
        window.content
            = QRect(rect.value(QLatin1String("x")).toInt() + inner.value(QLatin1String("x")).toInt(),
                    rect.value(QLatin1String("y")).toInt() + inner.value(QLatin1String("y")).toInt(),
                    inner.value(QLatin1String("width")).toInt(), inner.value(QLatin1String("height")).toInt());
        window.appId = node.value(QLatin1String("app_id")).toString();
        window.shell = node.value(QLatin1String("shell")).toString();
        window.focused = node.value(QLatin1String("focused")).toBool();
        window.swayTitleBar = node.value(QLatin1String("deco_rect")).toObject().value(QLatin1String("height")).toInt();
        windows << window;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
            CollectWindows(child.toObject(), windows);
    }
}

} // namespace

QList<TSwaySession::TWindow> TSwaySession::Windows() const
{
    QList<TWindow> windows;
    if (const auto tree
        = Run(QStringLiteral("swaymsg"), {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")}))
        CollectWindows(QJsonDocument::fromJson(*tree).object(), windows);
    return windows;
}

std::optional<TSwaySession::TWindow> TSwaySession::Window(const QString& title) const
{
    for (const TWindow& window : Windows()) {
        if (window.title == title)
            return window;
    }
    return std::nullopt;
}

QStringList TSwaySession::Titles() const
{
    QStringList titles;
    for (const TWindow& window : Windows())
        titles << window.title;
    return titles;
}

QImage TSwaySession::Screenshot() const
{
    // PPM: no compression to undo, and Qt reads it without a plugin.
    const auto picture
        = Run(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")});
    return picture ? QImage::fromData(*picture, "PPM") : QImage();
}

bool TSwaySession::DevicesPluggedIn() const
{
    // Without them, a key or click reaches a program that has no keyboard
    // or pointer bound: it arrives already pressed, or not at all.
    const bool plugged = keyboard_.state() == QProcess::Running && pointer_.state() == QProcess::Running;
    if (!plugged)
        qWarning("the session's %s has left the seat", keyboard_.state() == QProcess::Running ? "pointer" : "keyboard");
    return plugged;
}

bool TSwaySession::Click(QPoint screenPosition) const
{
    return DevicesPluggedIn()
        && Run(wlclick_,
               {QString::number(screenPosition.x()), QString::number(screenPosition.y()),
                QString::number(screen_.width()), QString::number(screen_.height())})
               .has_value();
}

bool TSwaySession::Keys(const QStringList& wtypeArguments) const
{
    return DevicesPluggedIn() && Run(QStringLiteral("wtype"), wtypeArguments).has_value();
}

QList<QPair<QString, QString>> TSwaySession::WindowEvents()
{
    events_.waitForReadyRead(10);
    eventText_ += events_.readAllStandardOutput();
    const qsizetype end = eventText_.lastIndexOf('\n');
    if (end >= 0) {
        for (const QByteArray& line : eventText_.left(end).split('\n')) {
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (!event.contains(QLatin1String("container")))
                continue;
            const QJsonObject window = event.value(QLatin1String("container")).toObject();
            eventList_ << qMakePair(event.value(QLatin1String("change")).toString(),
                                    window.value(QLatin1String("name")).toString());
        }
        eventText_ = eventText_.mid(end + 1);
    }
    return eventList_;
}
