// The built game under weston's headless back end: a compositor that leaves
// title bars to its clients, as GNOME's does, and offers an X server, as a
// desktop session does. The program takes that X server there, and weston
// draws its windows' title bars: the splash and then the board with its
// first game, no GL driver in the process, the board under a title bar that
// carries its caption and a close box, the help window in weston's frame
// too, and the program's end when the board is asked to close. On a screen
// at scale 2 it stays on Wayland instead.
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
#include "realprogram.h"
#include "waituntil.h"
#include "westonsession.h"
#include "xwindows.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using RealProgram::WaitMs;
const QString& BoardTitle = RealProgram::BoardCaption;
const QString& SplashTitle = RealProgram::SplashCaption;
const QString& HelpTitle = RealProgram::HelpCaption;

// The title bar weston draws above a window's client area, with some room
// for the line between them.
constexpr int TitleBarHeight = 24;
constexpr int TitleBarGap = 2;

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
                all = screen.rect().contains(at)
                    && (screen.pixel(at) | 0xff000000u) == CodeColours[Board::ColourBarShapes[shape].Code].Rgb;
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
    void denseScreenStaysOnWayland();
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
    return WaitUntilSeen([this] { return session_->Screenshot(); },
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
    QVERIFY_EXECUTABLE();
    session_ = std::make_unique<TWestonSession>();
    if (!session_->CannotRun().isEmpty())
        QSKIP(qPrintable(QStringLiteral("no weston session here: ") + session_->CannotRun()));
    QVERIFY2(session_->IsRunning(), qPrintable(session_->Error()));
    windows_ = std::make_unique<TXWindows>(session_->XDisplay());
    QVERIFY2(windows_->IsConnected(), "cannot watch XWayland");

    // No Qt platform chosen, as on a player's desktop.
    game_ = session_->Start(RealProgram::Executable(), {});
    QVERIFY2(game_->waitForStarted(5000), qPrintable(game_->errorString()));
    const auto board = WaitForShown(BoardTitle);
    QVERIFY2(board, "the board did not appear on XWayland");
    QCOMPARE(board->size(), Board::ClientSize);
}

// The splash comes and goes before the board, both through XWayland, and
// the process holds nothing of a GL stack. The splash may be up for a few
// milliseconds only, between two looks of the test; its going before the
// board shows is what counts.
void TestWeston::splashThenBoard()
{
    QStringList order;
    for (const QString& event : windows_->Events()) {
        const bool splash = event.endsWith(SplashTitle);
        if ((splash && !event.startsWith(QLatin1String("shown "))) || event == QStringLiteral("shown ") + BoardTitle)
            order << event;
    }
    const QStringList expected = {QStringLiteral("made ") + SplashTitle, QStringLiteral("hidden ") + SplashTitle,
                                  QStringLiteral("shown ") + BoardTitle};
    QCOMPARE(order.mid(0, expected.size()), expected);

    QFile maps(QStringLiteral("/proc/%1/maps").arg(game_->processId()));
    QVERIFY2(maps.open(QIODevice::ReadOnly), qPrintable(maps.errorString()));
    const QByteArray mapped = maps.readAll();
    QVERIFY2(mapped.contains(RealProgram::X11PlatformLibrary), "the game is not on Qt's X11 platform");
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

// On a screen at scale 2 XWayland would enlarge the windows blurred: there
// the program stays on Wayland and draws its own title bars, crisp.
void TestWeston::denseScreenStaysOnWayland()
{
    TWestonSession dense(RealProgram::ScreenSize, 2);
    QVERIFY2(dense.IsRunning(), qPrintable(dense.Error()));
    const auto game = dense.Start(RealProgram::Executable(), {});
    QVERIFY2(game->waitForStarted(5000), qPrintable(game->errorString()));
    // The platform the program took, once it has loaded one.
    QByteArray platform;
    QElapsedTimer clock;
    clock.start();
    while (platform.isEmpty() && clock.elapsed() < WaitMs && game->state() == QProcess::Running) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(game->processId()));
        const QByteArray mapped = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
        for (const char* platformLibrary : {RealProgram::WaylandPlatformLibrary, RealProgram::X11PlatformLibrary})
            if (mapped.contains(platformLibrary))
                platform = platformLibrary;
        QThread::msleep(10);
    }
    game->kill();
    game->waitForFinished(5000);
    QCOMPARE(platform, QByteArray(RealProgram::WaylandPlatformLibrary));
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
