// The built game under weston's headless back end: a compositor that leaves
// title bars to its clients, as GNOME's does, and offers an X server, as a
// desktop session does. The program takes that X server there, and weston
// draws its windows' title bars: the splash and then the board with its
// first game, no GL driver in the process, the board under a title bar that
// carries its caption and a close box, the help window in weston's frame
// too, and the program's end when the board is asked to close.
//
// Headless weston has no input devices at all, and offers no virtual ones:
// XWayland's XTEST (xdotool) brings its server down there. So the press on
// "Ajuda" is an event sent to the board's window, as X allows any client to,
// and the close requests are the ones weston sends when a close box is
// pressed. Screenshots come from weston-screenshooter. Set WESTON_SAVE_PREFIX
// (for instance /tmp/weston-) to keep the pictures of the board and of the
// help window.

#include "boardcolours.h"
#include "boardgeometry.h"
#include "waituntil.h"
#include "westonsession.h"

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

constexpr int WaitMs = 15000;
const QString BoardTitle = QStringLiteral("Trovana");
const QString SplashTitle = QStringLiteral("Carregando ...");
const QString HelpTitle = QStringLiteral("Informações");

// The title bar weston draws above a window's client area, with some room
// for the line between them.
constexpr int TitleBarHeight = 24;
constexpr int TitleBarGap = 2;

// The X server's top-level windows as they come and go, with their names;
// presses and close requests sent to them.
class TXWindows {
public:
    explicit TXWindows(const QString& display)
    {
        connection_ = xcb_connect(qPrintable(display), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~TXWindows() { xcb_disconnect(connection_); }
    TXWindows(const TXWindows&) = delete;
    TXWindows& operator=(const TXWindows&) = delete;

    bool IsConnected() const { return root_ != 0; }

    // "shown NAME" and "hidden NAME" in order, since the log began.
    QStringList Events()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            switch (event->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const xcb_window_t window = reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
                // The window's own map and unmap; it may be mapped already.
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
                xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                    connection_, xcb_get_window_attributes(connection_, window), nullptr);
                if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                    Note(QStringLiteral("shown "), window);
                free(attributes);
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->event == map->window)
                    Note(QStringLiteral("shown "), map->window);
                break;
            }
            case XCB_UNMAP_NOTIFY: {
                const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
                if (unmap->event == unmap->window && names_.contains(unmap->window))
                    events_ << QStringLiteral("hidden ") + names_.value(unmap->window);
                break;
            }
            default:
                break;
            }
            free(event);
        }
        return events_;
    }

    // A shown window by its name, and its client area on the screen.
    std::optional<QRect> Shown(const QString& name)
    {
        const auto window = ShownWindow(name);
        return window ? std::optional<QRect>(window->second) : std::nullopt;
    }

    // The frame a window manager put a shown window in: the frame's size and
    // the window's place in it, or nothing if the window stands on its own.
    std::optional<std::pair<QSize, QPoint>> Frame(const QString& name)
    {
        const auto window = ShownWindow(name);
        if (!window)
            return std::nullopt;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window->first), nullptr);
        const xcb_window_t parent = tree ? tree->parent : root_;
        free(tree);
        if (parent == root_)
            return std::nullopt;
        xcb_get_geometry_reply_t* frame =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, parent), nullptr);
        xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window->first, parent, 0, 0), nullptr);
        std::optional<std::pair<QSize, QPoint>> result;
        if (frame && place)
            result = {QSize(frame->width, frame->height), QPoint(place->dst_x, place->dst_y)};
        free(frame);
        free(place);
        return result;
    }

    // Presses and releases the left button at a place of a shown window's
    // client area: the client that made the window gets the events.
    bool Press(const QString& name, QPoint at)
    {
        const auto window = ShownWindow(name);
        if (!window)
            return false;
        for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
            xcb_button_press_event_t event{};
            event.response_type = type;
            event.detail = 1;
            event.root = root_;
            event.event = window->first;
            event.child = XCB_NONE;
            event.event_x = int16_t(at.x());
            event.event_y = int16_t(at.y());
            event.root_x = int16_t(window->second.left() + at.x());
            event.root_y = int16_t(window->second.top() + at.y());
            event.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
            event.same_screen = 1;
            xcb_send_event(connection_, 0, window->first, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
        xcb_flush(connection_);
        return true;
    }

    // Asks a shown window to close, as weston does when its close box is
    // pressed (WM_DELETE_WINDOW).
    bool RequestClose(const QString& name)
    {
        const auto window = ShownWindow(name);
        if (!window)
            return false;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window->first;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window->first, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
        return true;
    }

private:
    std::optional<std::pair<xcb_window_t, QRect>> ShownWindow(const QString& name)
    {
        Events();
        for (auto named = names_.cbegin(); named != names_.cend(); ++named) {
            if (named.value() != name)
                continue;
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, named.key()), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, named.key()), nullptr);
            xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
                connection_, xcb_translate_coordinates(connection_, named.key(), root_, 0, 0), nullptr);
            std::optional<std::pair<xcb_window_t, QRect>> shown;
            if (viewable && geometry && place)
                shown = {named.key(), QRect(place->dst_x, place->dst_y, geometry->width, geometry->height)};
            free(geometry);
            free(place);
            if (shown)
                return shown;
        }
        return std::nullopt;
    }

    void Note(const QString& change, xcb_window_t window)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 256), nullptr);
        const QString name =
            reply ? QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                      xcb_get_property_value_length(reply))
                  : QString();
        free(reply);
        if (name.isEmpty())
            return;
        names_.insert(window, name);
        events_ << change + name;
    }
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    QHash<xcb_window_t, QString> names_;
    QStringList events_;
};

// The title bar's columns that hold dark pixels, left to right.
QList<int> DarkColumns(const QImage& screen, const QRect& client)
{
    QList<int> columns;
    const int top = client.top() - TitleBarGap - TitleBarHeight;
    for (int x = client.left(); x <= client.right(); ++x) {
        for (int y = top; y < client.top() - TitleBarGap; ++y) {
            if (screen.rect().contains(x, y) && qGray(screen.pixel(x, y)) < 128) {
                columns << x - client.left();
                break;
            }
        }
    }
    return columns;
}

// Weston's title bar, read from its dark columns: the window menu's box at
// the left end, the close box at the right end, and the caption between.
// The letters of a caption stand at most a few columns apart.
struct TTitleBar {
    QList<int> caption;
    QList<int> closeBox;
};
TTitleBar ReadTitleBar(const QImage& screen, const QRect& client)
{
    QList<QList<int>> runs;
    for (const int column : DarkColumns(screen, client)) {
        if (runs.isEmpty() || column - runs.last().last() > 4)
            runs.append(QList<int>());
        runs.last() << column;
    }
    TTitleBar bar;
    if (runs.size() < 3)
        return bar;
    bar.closeBox = runs.last();
    for (qsizetype run = 1; run + 1 < runs.size(); ++run)
        bar.caption += runs[run];
    return bar;
}

QStringList TitleBarCarriesACaption(const QImage& screen, const QRect& client)
{
    QStringList wrong;
    const TTitleBar bar = ReadTitleBar(screen, client);
    if (bar.closeBox.isEmpty() || bar.closeBox.last() < client.width() - 40)
        wrong << QStringLiteral("no close box at the right end of the title bar");
    if (bar.caption.size() < 10)
        wrong << QStringLiteral("no caption in the title bar");
    else if (qAbs((bar.caption.first() + bar.caption.last()) / 2 - client.width() / 2) > 20)
        wrong << QStringLiteral("the title bar's text spans %1 to %2, not centred on a window %3 wide")
                     .arg(bar.caption.first())
                     .arg(bar.caption.last())
                     .arg(client.width());
    return wrong;
}

// Where the board's client area lies on the screen, found by its colour bar
// over row 1: weston puts a window where it likes, and XWayland does not
// always learn the place.
std::optional<QRect> FindBoard(const QImage& screen)
{
    const QPoint first = Board::Middle(Board::ColourShapeAt(1, 0));
    QPoint sum;
    int found = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QPoint origin = QPoint(x, y) - first;
            bool all = true;
            for (int shape = 0; all && shape < int(std::size(Board::ColourBarShapes)); ++shape) {
                const QPoint at = origin + Board::Middle(Board::ColourShapeAt(1, shape));
                all = screen.rect().contains(at) &&
                      (screen.pixel(at) | 0xff000000u) == CodeColours[Board::ColourBarShapes[shape].Code].Rgb;
            }
            if (all) {
                sum += origin;
                ++found;
            }
        }
    }
    // Every place whose points all fall inside the circles: their middle is
    // the board's place.
    if (!found)
        return std::nullopt;
    return QRect(QPoint(qRound(double(sum.x()) / found), qRound(double(sum.y()) / found)), Board::ClientSize);
}

} // namespace

class TestWeston : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void splashThenBoard();
    void boardUnderATitleBarWithItsCaption();
    void helpWindowLikewise();
    void closeRequestEndsTheProgram();
    void cleanupTestCase();

private:
    std::optional<QRect> WaitForShown(const QString& title);
    bool WaitForGone(const QString& title);
    // Takes screenshots until the check of the board's place finds nothing wrong.
    QStringList WaitUntil(const std::function<QStringList(const QImage&, const QRect&)>& check);
    void Keep(const QString& name) const;

    std::unique_ptr<TWestonSession> session_;
    std::unique_ptr<TXWindows> windows_;
    std::unique_ptr<QProcess> game_;
    QImage seen_;
    QRect seenPlace_; // the board's client area in seen_
};

#define QVERIFY_SEEN(check) QVERIFY_NOTHING_WRONG(WaitUntil(check))

// Looks often: the splash lives for a fraction of a second, and a window
// is only seen when it is found before it goes.
std::optional<QRect> TestWeston::WaitForShown(const QString& title)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < WaitMs) {
        if (const auto area = windows_->Shown(title))
            return area;
        QThread::msleep(1);
    }
    return std::nullopt;
}

bool TestWeston::WaitForGone(const QString& title)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < WaitMs) {
        if (!windows_->Shown(title))
            return true;
        QTest::qWait(20);
    }
    return false;
}

QStringList TestWeston::WaitUntil(const std::function<QStringList(const QImage&, const QRect&)>& check)
{
    return WaitUntilSeen(
        [this] { return session_->Screenshot(); },
        [&](const QImage& screen) {
            const auto place = FindBoard(screen);
            if (!place)
                return QStringList{QStringLiteral("no board with a fresh try on the screen")};
            seenPlace_ = *place;
            return check(screen, *place);
        },
        WaitMs, seen_, QStringLiteral("weston"));
}

void TestWeston::Keep(const QString& name) const
{
    const QString prefix = qEnvironmentVariable("WESTON_SAVE_PREFIX");
    if (!prefix.isEmpty())
        seen_.save(prefix + name + QStringLiteral(".png"));
}

void TestWeston::initTestCase()
{
    const QString executable = qEnvironmentVariable("TROVANA_EXECUTABLE");
    QVERIFY2(QFileInfo(executable).isExecutable(), "TROVANA_EXECUTABLE names no program");
    session_ = std::make_unique<TWestonSession>();
    if (!session_->CannotRun().isEmpty())
        QSKIP(qPrintable(QStringLiteral("no weston session here: ") + session_->CannotRun()));
    QVERIFY2(session_->IsRunning(), qPrintable(session_->Error()));
    windows_ = std::make_unique<TXWindows>(session_->XDisplay());
    QVERIFY2(windows_->IsConnected(), "cannot watch XWayland");

    // No Qt platform chosen, as on a player's desktop.
    game_ = session_->Start(executable, {});
    QVERIFY2(game_->waitForStarted(5000), qPrintable(game_->errorString()));
    const auto board = WaitForShown(BoardTitle);
    QVERIFY2(board, "the board did not appear on XWayland");
    QCOMPARE(board->size(), Board::ClientSize);
}

// The splash comes and goes before the board, both through XWayland, and
// the process holds nothing of a GL stack.
void TestWeston::splashThenBoard()
{
    const QStringList expected = {QStringLiteral("shown ") + SplashTitle, QStringLiteral("hidden ") + SplashTitle,
                                  QStringLiteral("shown ") + BoardTitle};
    QCOMPARE(windows_->Events().mid(0, expected.size()), expected);

    QFile maps(QStringLiteral("/proc/%1/maps").arg(game_->processId()));
    QVERIFY2(maps.open(QIODevice::ReadOnly), qPrintable(maps.errorString()));
    const QByteArray mapped = maps.readAll();
    QVERIFY2(mapped.contains("libqxcb"), "the game is not on Qt's X11 platform");
    QVERIFY2(!mapped.contains("libEGL_mesa") && !mapped.contains("libLLVM"), "a GL driver is mapped");
}

void TestWeston::boardUnderATitleBarWithItsCaption()
{
    QVERIFY_SEEN(TitleBarCarriesACaption);
    Keep(QStringLiteral("board"));
    const auto frame = windows_->Frame(BoardTitle);
    QVERIFY2(frame, "the board stands in no frame of weston's");
    QVERIFY(frame->second.y() >= TitleBarHeight);
}

// "Ajuda" opens the help window in a frame of weston's, with room for a
// title bar above it, and its caption; asked to close, it closes. (Its
// place on the screen is weston's choice, which XWayland may not know: the
// picture is kept for a person to look at.)
void TestWeston::helpWindowLikewise()
{
    QVERIFY(windows_->Press(BoardTitle, Board::Middle(Board::HelpButton)));
    const auto help = WaitForShown(HelpTitle);
    QVERIFY2(help, "the help window did not open");
    QElapsedTimer clock;
    clock.start();
    std::optional<std::pair<QSize, QPoint>> frame;
    while (!(frame = windows_->Frame(HelpTitle)) && clock.elapsed() < WaitMs)
        QThread::msleep(20);
    QVERIFY2(frame, "the help window stands in no frame of weston's");
    QVERIFY(frame->second.y() >= TitleBarHeight);
    QVERIFY(frame->first.height() >= help->height() + TitleBarHeight);
    if (!qEnvironmentVariableIsEmpty("WESTON_SAVE_PREFIX")) {
        seen_ = session_->Screenshot();
        Keep(QStringLiteral("help"));
    }

    QVERIFY(windows_->RequestClose(HelpTitle));
    QVERIFY2(WaitForGone(HelpTitle), "the help window did not close");
    QVERIFY(windows_->Shown(BoardTitle));
}

void TestWeston::closeRequestEndsTheProgram()
{
    QVERIFY(windows_->RequestClose(BoardTitle));
    QVERIFY2(game_->waitForFinished(WaitMs), "the program did not end on the board's close request");
    QCOMPARE(game_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(game_->exitCode(), 0);
}

void TestWeston::cleanupTestCase()
{
    if (game_ && game_->state() != QProcess::NotRunning) {
        game_->kill();
        game_->waitForFinished(5000);
    }
    game_.reset();
    windows_.reset();
    session_.reset();
}

QTEST_GUILESS_MAIN(TestWeston)
#include "tst_weston.moc"
