#include "xgame.h"

#include "boardgeometry.h"
#include "realprogram.h"
#include "xsession.h"

#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>

TXGame::~TXGame() { Kill(); }

bool TXGame::Start(const QString& program, const QProcessEnvironment& extra)
{
    return Adopt(session_.Start(program, {}, extra), program) && WaitForBoard();
}

bool TXGame::Launch(const QStringList& launcher, const QString& program)
{
    return Adopt(session_.Start(launcher.first(), launcher.mid(1) << program), launcher.first());
}

bool TXGame::WaitForBoard()
{
    place_ = {};
    const auto board
        = session_.WaitForWindow(RealProgram::CaptionPattern(RealProgram::BoardCaption), RealProgram::StartWaitMs);
    if (!board) {
        SetError(QStringLiteral("no board window was shown"));
        return false;
    }
    SetBoard(*board);
    const auto place = session_.Geometry(*board);
    if (!place) {
        SetError(QStringLiteral("the board window has no place on the screen"));
        return false;
    }
    place_ = *place;
    return true;
}

QImage TXGame::View() const
{
    const QImage screen = session_.Screenshot();
    return screen.isNull() ? screen : screen.copy(place_);
}

QStringList TXGame::PressArguments(QPoint client, const TPressKind& kind) const
{
    const QPoint at = OnScreen(client);
    QStringList arguments{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
    if (!kind.HeldKey.isEmpty())
        arguments << QStringLiteral("keydown") << kind.HeldKey;
    // xdotool sleeps its delay after every click, the last one too, 100 ms
    // unless told: the clicks of a double click come 20 ms apart, and what
    // follows the last click is the caller's to time.
    arguments << QStringLiteral("click") << QStringLiteral("--delay")
              << (kind.Clicks > 1 ? QStringLiteral("20") : QStringLiteral("0"));
    if (kind.Clicks > 1)
        arguments << QStringLiteral("--repeat") << QString::number(kind.Clicks);
    arguments << QString::number(kind.Button);
    if (!kind.HeldKey.isEmpty())
        arguments << QStringLiteral("keyup") << kind.HeldKey;
    return arguments;
}

bool TXGame::Press(QPoint client, const TPressKind& kind) const { return XDoTool(PressArguments(client, kind)); }

bool TXGame::Keys(const QString& chord) const { return XDoTool({QStringLiteral("key"), chord}); }

bool TXGame::PressThenKeys(QPoint client, const QString& chord) const
{
    return XDoTool(PressArguments(client, {}) << QStringLiteral("key") << chord);
}

namespace {

// Waits until no client holds the pointer. A window manager may take a press
// on a window with a grab that holds the pointer's input back until it lets
// the press through (openbox does, for its bindings of presses on windows).
// Meanwhile keys typed later reach the program first, and the pointer moves
// on at once, so that a press still held is let through at the pointer's
// next place. Once a grab of our own succeeds, every press made so far has
// been handed to the program, ahead of anything sent afterwards.
bool WaitUntilPointerFree(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    bool free = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        QElapsedTimer clock;
        clock.start();
        do {
            xcb_grab_pointer_reply_t* reply
                = xcb_grab_pointer_reply(connection,
                                         xcb_grab_pointer(connection, false, root, 0, XCB_GRAB_MODE_ASYNC,
                                                          XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                         nullptr);
            free = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
            std::free(reply);
            if (free) {
                xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
                xcb_flush(connection);
            } else {
                QThread::msleep(5);
            }
        } while (!free && clock.elapsed() < RealProgram::ChangeWaitMs);
    }
    xcb_disconnect(connection);
    return free;
}

// Waits until no other window lies over the board at this place of the
// screen. The help window leaves the board as soon as the program hides it,
// but the window manager's frame around it stays there until the manager
// has handled the hiding: a press made meanwhile lands on the frame.
bool WaitUntilUncovered(const QString& display, xcb_window_t board, QPoint at)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The board's window in the root's stack: its frame, under a window manager.
    const auto topLevelOf = [&](xcb_window_t window) -> xcb_window_t {
        while (xcb_query_tree_reply_t* tree
               = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr)) {
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root || parent == XCB_NONE)
                return window;
            window = parent;
        }
        return XCB_NONE;
    };
    const auto covered = [&](xcb_window_t boardTop) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        if (!tree)
            return true;
        // The root's children come bottom to top.
        const xcb_window_t* children = xcb_query_tree_children(tree);
        bool above = false;
        bool over = false;
        for (int child = 0; child < xcb_query_tree_children_length(tree) && !over; ++child) {
            if (children[child] == boardTop) {
                above = true;
                continue;
            }
            if (!above)
                continue;
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[child]), nullptr);
            xcb_get_geometry_reply_t* geometry
                = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, children[child]), nullptr);
            if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                const int border = geometry->border_width;
                over = QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border)
                           .contains(at);
            }
            std::free(attributes);
            std::free(geometry);
        }
        std::free(tree);
        return over || !above;
    };
    bool uncovered = false;
    QElapsedTimer clock;
    clock.start();
    do {
        const xcb_window_t boardTop = topLevelOf(board);
        uncovered = boardTop != XCB_NONE && !covered(boardTop);
        if (!uncovered)
            QThread::msleep(5);
    } while (!uncovered && clock.elapsed() < RealProgram::ChangeWaitMs);
    xcb_disconnect(connection);
    return uncovered;
}

} // namespace

bool TXGame::Send(const QList<TInput>& inputs) const
{
    // A player's inputs come some milliseconds apart, and a letter's button
    // shows pressed for a moment before its click (TMnemonicsInLayoutOrder):
    // a player's next press comes after it. Each press goes out once nothing
    // covers its place, and is let through to the program before the next
    // input is made.
    for (const TInput& input : inputs) {
        const bool sent = input.Chord.isEmpty()
            ? WaitUntilUncovered(session_.Display(), xcb_window_t(Board()), OnScreen(input.Client))
                && XDoTool(PressArguments(input.Client, {}) << QStringLiteral("sleep") << QStringLiteral("0.02"))
                && WaitUntilPointerFree(session_.Display())
            : XDoTool({QStringLiteral("key"), input.Chord, QStringLiteral("sleep"), QStringLiteral("0.15")});
        if (!sent)
            return false;
    }
    return true;
}

bool TXGame::XDoTool(const QStringList& arguments) const
{
    return session_.Run(QStringLiteral("xdotool"), arguments).has_value();
}

QList<qulonglong> TXGame::Windows(const QString& caption) const
{
    return session_.Windows(RealProgram::CaptionPattern(caption), true);
}

bool TXGame::RequestClose(qulonglong window) const { return session_.RequestClose(window); }

bool TXGame::Answer(qulonglong window) const
{
    // Without a window manager nothing gives the focus to a new window.
    return session_.Focus(window) && session_.Key(QStringLiteral("Return"));
}

QString TXGame::DescribeWindow(qulonglong window) const
{
    const QString id = QString::number(window);
    QString said = QStringLiteral("window %1").arg(id);
    if (const auto place = session_.Geometry(window))
        said += QStringLiteral(" at %1,%2 %3x%4")
                    .arg(place->x())
                    .arg(place->y())
                    .arg(place->width())
                    .arg(place->height());
    if (const auto properties
        = session_.Run(QStringLiteral("xprop"),
                       {QStringLiteral("-id"), id, QStringLiteral("WM_NAME"), QStringLiteral("_NET_WM_PID"),
                        QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("WM_TRANSIENT_FOR")}))
        said += QStringLiteral(" (") + properties->trimmed().replace(QLatin1Char('\n'), QStringLiteral(", "))
            + QLatin1Char(')');
    return said;
}

QStringList TXGame::DescribeDisplay() const
{
    QStringList shown;
    for (qulonglong window : session_.Windows(QStringLiteral("."), true))
        shown << DescribeWindow(window);
    return shown;
}

std::unique_ptr<QProcess> TXGame::StartCloseRequest(qulonglong window) const
{
    return session_.Start(QStringLiteral("wmctrl"),
                          {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(window)});
}

std::unique_ptr<QProcess> TXGame::StartPress(QPoint client) const
{
    return session_.Start(QStringLiteral("xdotool"), PressArguments(client, {}));
}
