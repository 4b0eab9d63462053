// The built game under weston: a compositor that leaves title bars to its
// clients, as GNOME's does. The program stays on Wayland and draws its own
// title bars: the board under a bar with its caption in the middle and one
// close box at its right end, no other box, on a screen at scale 1 and at
// scale 2, with no graphics driver in its process.
//
// Headless weston (with its X server, as a desktop session offers one) has
// no input devices. Weston's X11 back end, on a private X server, takes that
// server's pointer as its own: there "Ajuda" opens the help window under its
// own bar, its close box closes it, and the board's close box ends the
// program with exit code 0. Set TROVANA_TEST_SAVE_PREFIX (for instance
// /tmp/trovana-) to keep the pictures looked at.

#include "boardcolours.h"
#include "boardgeometry.h"
#include "drawntitlebarview.h"
#include "realprogram.h"
#include "testsettings.h"
#include "waituntil.h"
#include "waylandfacts.h"
#include "westonsession.h"
#include "xsession.h"

#include <QFileInfo>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

using RealProgram::ChangeWaitMs;
const QString& BoardTitle = RealProgram::BoardCaption;
const QString& HelpTitle = RealProgram::HelpCaption;
using WaylandFacts::DrawnTitleBarHeight;

using namespace DrawnTitleBarView;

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

// A game on a weston session, its Wayland trace read as it comes.
struct TTracedGame {
    std::unique_ptr<QProcess> process;
    QByteArray trace;

    bool WaitForTrace(const std::function<bool(const QByteArray&)>& seen, int timeoutMs = ChangeWaitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!seen(trace) && clock.elapsed() < timeoutMs && process->state() == QProcess::Running) {
            process->waitForReadyRead(100);
            trace += process->readAllStandardError();
        }
        return seen(trace);
    }
};

TTracedGame StartTraced(const TWestonSession& session)
{
    QProcessEnvironment traced;
    traced.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    return {session.Start(RealProgram::Executable(), {}, traced), {}};
}

// The screen as the board's own pixels: a screen at scale 2 read at every
// other pixel.
QImage AtScaleOne(const QImage& screen, int scale)
{
    return scale == 1 ? screen : screen.scaled(screen.size() / scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Weston's screen, a window at the top left corner of the host's larger
// one, and a point of the host's screen beside it.
constexpr QSize WestonScreen(900, 700);
constexpr QPoint BesideWeston(WestonScreen.width() + 50, WestonScreen.height() + 30);
static_assert(BesideWeston.x() < RealProgram::ScreenSize.width()
              && BesideWeston.y() < RealProgram::ScreenSize.height());

// Weston's X11 back end moves its pointer by the steps the X server's
// pointer takes inside weston's window, held to weston's screen, and puts
// it where the X pointer is only when that pointer enters the window. The
// X pointer is inside the window as it appears, and weston's pointer may
// start in the screen's corner instead: it then stays off by as much, and
// presses land on weston's background. So the pointer leaves the window
// and enters it again on the point, and the button is pressed once the
// game hears of the pointer.
bool Press(const TXSession& host, TTracedGame& game, QPoint at)
{
    const auto moveTo = [&](QPoint to) {
        return host
            .Run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())})
            .has_value();
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ChangeWaitMs) {
        const qsizetype heard = game.trace.size();
        if (!moveTo(BesideWeston) || !moveTo(at))
            return false;
        if (game.WaitForTrace([&](const QByteArray& trace) { return WaylandFacts::PointerHeardFrom(trace, heard); },
                              2000))
            return host.Click(at);
    }
    return false;
}

} // namespace

class TWestonTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boardUnderItsOwnTitleBar_data();
    void boardUnderItsOwnTitleBar();
    void closeBoxesWithAPointer();

private:
    QStringList WaitUntilBoard(const std::function<QImage()>& take, QRect& place, QImage& seen);
    void Keep(const QImage& seen, const QString& name) const;
};

QStringList TWestonTest::WaitUntilBoard(const std::function<QImage()>& take, QRect& place, QImage& seen)
{
    return WaitUntilSeen(
        take,
        [&](const QImage& screen) {
            const auto found = FindBoard(screen);
            if (!found)
                return QStringList{QStringLiteral("no board with a fresh try on the screen")};
            place = *found;
            return OwnTitleBarAbove(screen, *found);
        },
        ChangeWaitMs, seen, QStringLiteral("weston"));
}

void TWestonTest::Keep(const QImage& seen, const QString& name) const
{
    if (const QString file = TestSettings::SavedPicture(name); !file.isEmpty())
        seen.save(file);
}

void TWestonTest::initTestCase()
{
    QVERIFY_EXECUTABLE();
    const TWestonSession probe;
    if (!probe.CannotRun().isEmpty())
        QSKIP(qPrintable(QStringLiteral("no weston session here: ") + probe.CannotRun()));
}

void TWestonTest::boardUnderItsOwnTitleBar_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 1") << 1;
    QTest::newRow("scale 2") << 2;
}

// Headless weston with its X server: the program stays on Wayland, maps no
// graphics driver, and draws the splash's and the board's title bars, crisp
// at the screen's scale (their buffers hold the window and the bar in device
// pixels).
void TWestonTest::boardUnderItsOwnTitleBar()
{
    QFETCH(int, scale);
    TWestonSession session(RealProgram::ScreenSize, scale);
    QVERIFY2(session.IsRunning(), qPrintable(session.Error()));
    TTracedGame game = StartTraced(session);
    QVERIFY2(game.process->waitForStarted(5000), qPrintable(game.process->errorString()));

    const QSize buffer = (Board::ClientSize + QSize(0, DrawnTitleBarHeight)) * scale;
    QVERIFY2(
        game.WaitForTrace([&](const QByteArray& trace) { return WaylandFacts::BufferSizes(trace).contains(buffer); }),
        "no buffer of the board with its title bar at the screen's scale");
    // The splash came first, with its own title bar.
    const qsizetype splashTitled = WaylandFacts::TitleSetAt(game.trace, RealProgram::SplashCaption);
    QVERIFY2(splashTitled >= 0, "no splash");
    QVERIFY(splashTitled < WaylandFacts::TitleSetAt(game.trace, BoardTitle));
    QVERIFY2(WaylandFacts::BufferSizes(game.trace)
                 .contains((RealProgram::SplashSize + QSize(0, DrawnTitleBarHeight)) * scale),
             "no buffer of the splash with its title bar");
    QRect place;
    QImage seen;
    QVERIFY_NOTHING_WRONG(WaitUntilBoard([&] { return AtScaleOne(session.Screenshot(), scale); }, place, seen));
    Keep(session.Screenshot(), QStringLiteral("board-scale%1").arg(scale));

    QVERIFY_NOTHING_WRONG(GraphicsDriversMapped(game.process->processId()));
    game.process->kill();
    game.process->waitForFinished(5000);
}

// With a pointer: "Ajuda" opens the help window under its own title bar; its
// close box closes it, and the board's close box ends the program with exit
// code 0.
void TWestonTest::closeBoxesWithAPointer()
{
    TXSession host;
    QVERIFY2(host.IsRunning(), qPrintable(host.Error()));
    TWestonSession session(host.Display(), WestonScreen, 1);
    QVERIFY2(session.IsRunning(), qPrintable(session.Error()));
    TTracedGame game = StartTraced(session);
    QVERIFY2(game.process->waitForStarted(5000), qPrintable(game.process->errorString()));
    QRect board;
    QImage seen;
    QVERIFY_NOTHING_WRONG(WaitUntilBoard([&] { return host.Screenshot(); }, board, seen));
    Keep(seen, QStringLiteral("board-pointer"));

    const auto helpOpened = [](const QByteArray& trace) { return WaylandFacts::TitleSet(trace, HelpTitle); };
    QVERIFY2(Press(host, game, board.topLeft() + Board::Middle(Board::HelpButton)), "the game heard no pointer");
    game.WaitForTrace(helpOpened);
    QVERIFY2(helpOpened(game.trace), "the help window did not open");
    // The help window is the one bar wider than the board's.
    QList<QRect> helpBars;
    QVERIFY_NOTHING_WRONG(WaitUntilSeen(
        [&] { return host.Screenshot(); },
        [&](const QImage& screen) {
            helpBars = DrawnTitleBars(screen, board.width() + 50);
            return helpBars.size() == 1 ? QStringList()
                                        : QStringList{QStringLiteral("%1 wide title bars").arg(helpBars.size())};
        },
        ChangeWaitMs, seen, QStringLiteral("weston")));
    const QRect helpBar = helpBars.first();
    QVERIFY_NOTHING_WRONG(OwnTitleBarAbove(seen, QRect(helpBar.left(), helpBar.bottom() + 1, helpBar.width(), 1)));
    Keep(seen, QStringLiteral("help"));
    QVERIFY2(Press(host, game, CloseBoxOf(helpBar)), "the game heard no pointer");
    QVERIFY_NOTHING_WRONG(WaitUntilSeen([&] { return host.Screenshot(); },
                                        [&](const QImage& screen) {
                                            return DrawnTitleBars(screen, board.width() + 50).isEmpty()
                                                ? QStringList()
                                                : QStringList{QStringLiteral("the help window is still open")};
                                        },
                                        ChangeWaitMs, seen, QStringLiteral("weston")));

    QVERIFY2(
        Press(host, game,
              CloseBoxOf(QRect(board.left(), board.top() - DrawnTitleBarHeight, board.width(), DrawnTitleBarHeight))),
        "the game heard no pointer");
    QVERIFY2(game.process->waitForFinished(ChangeWaitMs), "the program did not end on its close box");
    QCOMPARE(game.process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TWestonTest)
#include "tst_weston.moc"
