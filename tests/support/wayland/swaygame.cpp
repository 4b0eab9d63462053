/*
 * Runs the program in a sway session and drives it as a user would: by pointer, keys and window
 * requests. Start() installs copies of the program and the pointer client, launches the program,
 * and polls sway's window tree until a new board appears. It records the board's place in place_,
 * which View() and the clicks use to turn board positions into screen positions. Keys, screenshots
 * and window commands go through the session, and windows are known by sway's node ids. Start()
 * must therefore succeed before the board can be clicked or viewed.
 */
#include "swaygame.h"

#include "boardgeometry.h"
#include "realprogram.h"
#include "swaysession.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

TSwayGame::TSwayGame(TSwaySession& session, const QString& pointerClient)
    : session_(session),
      pointerClient_(pointerClient)
{
}

TSwayGame::~TSwayGame() { Kill(); }

// The copies are made once: a later call runs the first copy again, whatever program it is given.
// True means that the board is on the screen and place_ is set.
bool TSwayGame::Start(const QString& program, const QProcessEnvironment& extra)
{
    // The copies run as the session's user; the program's copy keeps the
    // executable's name, which gives the windows' captions.
    if (installedProgram_.isEmpty()) {
        const auto copy = session_.Install(program, QFileInfo(program).fileName());
        const auto pointer = session_.Install(pointerClient_, QStringLiteral("wlclick-soak"));
        if (!copy || !pointer) {
            SetError(session_.Error());
            return false;
        }
        // Both paths are kept only once both copies exist, so a half-done install is tried again
        // at the next start.
        installedProgram_ = *copy;
        installedPointer_ = *pointer;
    }
    // A program that has just ended may still have its board in sway's
    // tree for a moment: the new board is a window that was not there.
    QList<qulonglong> known;
    for (const TWindow& window : ShownWindows())
        known << window.Id;
    QProcessEnvironment environment = extra;
    // Set after the caller's variables, so that this platform wins over one given in `extra`.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    std::unique_ptr<QProcess> process = session_.Start(installedProgram_, {}, environment);
    process->waitForStarted(5000);
    if (!Adopt(std::move(process), program))
        return false;
    place_ = {};
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < RealProgram::StartWaitMs && IsRunning()) {
        for (const TWindow& window : ShownWindows()) {
            // The caption alone would not do: the size must be the board's as well, and the id
            // must not be among those seen before the launch.
            if (window.Caption == RealProgram::BoardCaption && window.Content.size() == Board::ClientSize
                && !known.contains(window.Id)) {
                SetBoard(window.Id);
                place_ = window.Content;
                return true;
            }
        }
        QTest::qWait(50);
    }
    // The loop ends either because the program stopped or because time ran out; the two get
    // different errors.
    if (!IsRunning()) {
        // It ended before its board was seen: how, and what it said.
        const std::optional<int> exitCode = WaitForExit(RealProgram::ChangeWaitMs);
        SetError(QStringLiteral("the program ended %1 before its board was seen; it said: %2")
                     .arg(exitCode ? QStringLiteral("with exit code %1").arg(*exitCode) : QStringLiteral("abnormally"),
                          Log().right(2000)));
        return false;
    }
    SetError(QStringLiteral("no board window was shown within %1 s").arg(RealProgram::StartWaitMs / 1000));
    return false;
}

// Asks sway for its tree anew at each call. A failed swaymsg gives an empty list, just as a screen
// without windows does.
QList<TSwayGame::TWindow> TSwayGame::ShownWindows() const
{
    QList<TWindow> windows;
    const auto tree = session_.Run(QStringLiteral("swaymsg"),
                                   {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")});
    if (!tree)
        return windows;
    // The windows are the nodes that show a program's surface.
    const std::function<void(const QJsonObject&)> collect = [&](const QJsonObject& node) {
        // A node without a "visible" field counts as visible.
        if (node.contains(QLatin1String("pid")) && node.value(QLatin1String("visible")).toBool(true)) {
            const QJsonObject rect = node.value(QLatin1String("rect")).toObject();
            const QJsonObject inner = node.value(QLatin1String("window_rect")).toObject();
            // window_rect is relative to rect, so the two origins add up: a node at 100,50 with
            // its content at 2,24 gives a content area at 102,74.
            windows << TWindow{
                qulonglong(node.value(QLatin1String("id")).toInteger()), node.value(QLatin1String("name")).toString(),
                QRect(rect.value(QLatin1String("x")).toInt() + inner.value(QLatin1String("x")).toInt(),
                      rect.value(QLatin1String("y")).toInt() + inner.value(QLatin1String("y")).toInt(),
                      inner.value(QLatin1String("width")).toInt(), inner.value(QLatin1String("height")).toInt())};
        }
        // Floating windows hang in a list of their own, so both lists are walked at each level.
        for (const char* children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
                collect(child.toObject());
        }
    };
    collect(QJsonDocument::fromJson(*tree).object());
    return windows;
}

// Cuts the board's area, as Start() found it, out of a fresh screenshot; a failed screenshot is
// passed on as a null image.
QImage TSwayGame::View() const
{
    const QImage screen = session_.Screenshot();
    return screen.isNull() ? screen : screen.copy(place_);
}

// With the board at 100,50, the client point 10,20 becomes 110,70 on the screen. The screen's size
// goes along with the position, and a point off the screen gives nothing.
std::optional<QStringList> TSwayGame::ClickArguments(QPoint client, int button) const
{
    const QPoint at = place_.topLeft() + client;
    const QSize screen = session_.ScreenSize();
    if (!QRect(QPoint(0, 0), screen).contains(at))
        return std::nullopt;
    return QStringList{QString::number(at.x()), QString::number(at.y()), QString::number(screen.width()),
                       QString::number(screen.height()), QString::number(button)};
}

bool TSwayGame::Click(QPoint client, int button) const
{
    const std::optional<QStringList> arguments = ClickArguments(client, button);
    // The checks run in this order, so the pointer client is not started for a point off the
    // screen or without the devices.
    return arguments && session_.DevicesPluggedIn() && session_.Run(installedPointer_, *arguments).has_value();
}

bool TSwayGame::Press(QPoint client, const TPressKind& kind) const
{
    // A key held through a press: the virtual keyboard holds it down for a
    // while, and the press comes inside that while.
    std::unique_ptr<QProcess> held;
    if (!kind.HeldKey.isEmpty()) {
        const QString key = kind.HeldKey;
        // wtype presses the key, sleeps 400 ms and releases it. After the wait of 100 ms below,
        // about 300 ms remain for the clicks.
        held = session_.Start(
            QStringLiteral("wtype"),
            {QStringLiteral("-M"), key, QStringLiteral("-s"), QStringLiteral("400"), QStringLiteral("-m"), key});
        QTest::qWait(100);
    }
    bool sent = true;
    // Click() stands before `sent`, so the remaining clicks are still made after one has failed.
    for (int click = 0; click < kind.Clicks; ++click)
        sent = Click(client, kind.Button) && sent;
    // Waiting for wtype to end lets the key come up again before the next input.
    if (held && !held->waitForFinished(10000)) {
        held->kill();
        held->waitForFinished(1000);
        return false;
    }
    return sent && (!held || held->exitCode() == 0);
}

// Modifiers are pressed in order, the last part is typed, and the modifiers are released:
// "ctrl+shift+z" becomes -M ctrl -M shift -k z -m ctrl -m shift. A lone "Return" becomes -k
// Return.
QStringList TSwayGame::WTypeArguments(const QString& chord)
{
    QStringList parts = chord.split(QLatin1Char('+'));
    const QString key = parts.takeLast();
    QStringList arguments;
    for (const QString& modifier : parts)
        arguments << QStringLiteral("-M") << modifier;
    arguments << QStringLiteral("-k") << key;
    for (const QString& modifier : parts)
        arguments << QStringLiteral("-m") << modifier;
    return arguments;
}

bool TSwayGame::Keys(const QString& chord) const { return session_.Keys(WTypeArguments(chord)); }

bool TSwayGame::PressThenKeys(QPoint client, const QString& chord) const { return Press(client) && Keys(chord); }

QList<qulonglong> TSwayGame::Windows(const QString& caption) const
{
    // As on X11 (xdotool's search): the win message carries the title made
    // from the executable's name ("trovana"), the board its own ("Trovana").
    QList<qulonglong> ids;
    for (const TWindow& window : ShownWindows()) {
        if (window.Caption.compare(caption, Qt::CaseInsensitive) == 0)
            ids << window.Id;
    }
    return ids;
}

// True means that swaymsg succeeded, not that the window has gone: the program may still ask or
// refuse.
bool TSwayGame::RequestClose(qulonglong window) const
{
    return session_.Run(QStringLiteral("swaymsg"), {QStringLiteral("[con_id=%1]").arg(window), QStringLiteral("kill")})
        .has_value();
}

// Keys go to the focused window, so the window gets the focus before Return is sent.
bool TSwayGame::Answer(qulonglong window) const
{
    return session_.Run(QStringLiteral("swaymsg"), {QStringLiteral("[con_id=%1]").arg(window), QStringLiteral("focus")})
               .has_value()
        && Keys(QStringLiteral("Return"));
}

QStringList TSwayGame::DescribeDisplay() const
{
    QStringList shown;
    for (const TWindow& window : ShownWindows())
        shown << QStringLiteral("window %1 \"%2\" at %3,%4 %5x%6")
                     .arg(window.Id)
                     .arg(window.Caption)
                     .arg(window.Content.x())
                     .arg(window.Content.y())
                     .arg(window.Content.width())
                     .arg(window.Content.height());
    return shown;
}

// The same request as RequestClose(), but without waiting for swaymsg, so that the caller can act
// while it is under way. The caller owns the process.
std::unique_ptr<QProcess> TSwayGame::StartCloseRequest(qulonglong window) const
{
    return session_.Start(QStringLiteral("swaymsg"),
                          {QStringLiteral("[con_id=%1]").arg(window), QStringLiteral("kill")});
}

// A left click that is not waited for; null if the point lies off the screen, so check before use.
std::unique_ptr<QProcess> TSwayGame::StartPress(QPoint client) const
{
    const std::optional<QStringList> click = ClickArguments(client, 1);
    return click ? session_.Start(installedPointer_, *click) : nullptr;
}
