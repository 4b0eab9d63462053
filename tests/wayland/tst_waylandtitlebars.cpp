// The built game's title bars under sway, a compositor that offers the
// decoration protocol and answers for each window who draws its title bar.
// Every framed window has exactly one: sway's where sway draws it, the
// program's drawn bar (caption in the middle, one close box) where sway
// leaves it to the program.
//
// A user's rule that leaves every window's bar to the program (`border
// csd`): the splash, the board, the help window and the win message each
// show the drawn bar, and the board's close box ends the program with exit
// code 0. The same rule given while the game runs (swaymsg), and taken back:
// the board gains the drawn bar and loses it again, and never shows two. The
// plain configuration gives no drawn bar. No graphics driver is mapped in
// any of these.
//
// Sway sends its answer after the window's first frame, with the size the
// window had before it, and again with every change of the rule: each time
// the window is as large as it declared itself, grown by the bar or shrunk
// by it, and the board's bottom (its lowest row, and the entry row over it)
// is in view under the bar, or right under the window's top without one.
//
// The win message needs the hidden code, which only the sanitized test
// program writes; the test built against the game as it ships says so and
// leaves that window out, the one built against the sanitized game fails
// without it.
// Set TROVANA_TEST_SAVE_PREFIX (for instance /tmp/trovana-) to keep the
// pictures looked at.

#include "boardcolours.h"
#include "boardgeometry.h"
#include "boardview.h"
#include "drawntitlebarview.h"
#include "realprogram.h"
#include "swaysession.h"
#include "testsettings.h"
#include "tracedgame.h"
#include "waituntil.h"
#include "waylandfacts.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using namespace BoardView;
using namespace DrawnTitleBarView;
using RealProgram::ChangeWaitMs;
using WaylandFacts::DrawnTitleBarHeight;
const QString& BoardTitle = RealProgram::BoardCaption;
const QString& HelpTitle = RealProgram::HelpCaption;

// Windows narrower than this are not the game's: every drawn bar the tests
// look for is wider.
constexpr int NarrowestBar = 150;

// A user's rule: every window's title bar is left to the program.
const QString EveryBarToTheProgram = QStringLiteral("for_window [title=\".*\"] border csd\n");

// The client area of a window under the drawn bar: its surface less the bar.
QRect UnderTheBar(const QRect& surface) { return surface.adjusted(0, DrawnTitleBarHeight, 0, 0); }

// What is wrong with a new game's board in `client`, the board's client
// area on the screen: the bottom goes first where a window is cut short, so
// the colour bar above row 1, the empty entry row over it and the row's
// result holes are to be seen.
QStringList BottomInView(const QImage& screen, const QRect& client)
{
    if (client.size() != Board::ClientSize)
        return {QStringLiteral("the board's client area is %1x%2").arg(client.width()).arg(client.height())};
    return Mismatches(screen.copy(client), ColourBarAbove(1) + EntryRowOver(1, AllSilver) + HolesOf(1, {SilverRgb}));
}

// What is wrong with the size of a window of fixed size on the screen: it is
// the size the program declared for it last (the drawn bar's room included,
// where it has one), as the Wayland trace shows.
QStringList AsDeclared(const QByteArray& trace, const TSwaySession::TWindow& window)
{
    const auto limits = WaylandFacts::DeclaredLimits(trace, window.title);
    if (!limits || limits->minimum != limits->maximum)
        return {QStringLiteral("\"%1\" declared no fixed size").arg(window.title)};
    if (window.content.size() != limits->minimum)
        return {QStringLiteral("\"%1\" is %2x%3 on the screen, but declared %4x%5")
                    .arg(window.title)
                    .arg(window.content.width())
                    .arg(window.content.height())
                    .arg(limits->minimum.width())
                    .arg(limits->minimum.height())};
    return {};
}

void Keep(const QImage& screen, const QString& name)
{
    if (const QString file = TestSettings::SavedPicture(name); !file.isEmpty())
        screen.save(file);
}

// What is wrong with the screen's title bars where `window` should show
// exactly one, the program's: sway draws none for it, and the screen holds
// one drawn bar, the one above the window's client area.
QStringList OneDrawnBar(const QImage& screen, const TSwaySession::TWindow& window)
{
    QStringList wrong = OwnTitleBarAbove(screen, UnderTheBar(window.content));
    if (window.swayTitleBar > 0)
        wrong << QStringLiteral("sway draws a title bar %1 high as well").arg(window.swayTitleBar);
    const auto bars = DrawnTitleBars(screen, NarrowestBar);
    if (bars.size() != 1)
        wrong << QStringLiteral("%1 drawn title bars on the screen").arg(bars.size());
    return wrong;
}

// The board under the drawn bar: one bar on the screen, the board whole
// under it, the window as large as the program declared it.
QStringList BoardUnderOneBar(const QImage& screen, const TSwaySession::TWindow& board, const QByteArray& trace)
{
    return OneDrawnBar(screen, board) + BottomInView(screen, UnderTheBar(board.content)) + AsDeclared(trace, board);
}

// The board without a drawn bar: none on the screen, the board whole from
// the window's top, the window as large as the program declared it.
QStringList BoardWithoutBar(const QImage& screen, const TSwaySession::TWindow& board, const QByteArray& trace)
{
    QStringList wrong = BottomInView(screen, board.content) + AsDeclared(trace, board);
    if (!DrawnTitleBars(screen, NarrowestBar).isEmpty())
        wrong << QStringLiteral("a drawn title bar on the screen");
    return wrong;
}

const QStringList NoBoard{QStringLiteral("no board")};

// Whether the Wayland trace shows a frame (a surface's commit) after the
// compositor's last answer, and that answer was that it draws the title bar.
bool DrewSinceServerSideAnswer(const QByteArray& trace)
{
    static const QRegularExpression answer(
        QStringLiteral("zxdg_toplevel_decoration_v1[@#]\\d+\\.configure\\((\\d)\\)"));
    const QString text = QString::fromLatin1(trace);
    qsizetype last = -1;
    QString mode;
    for (auto match = answer.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        last = found.capturedEnd();
        mode = found.captured(1);
    }
    return last >= 0 && mode == QLatin1String("2") && text.indexOf(QLatin1String(".commit()"), last) >= 0;
}

} // namespace

class TWaylandTitleBarsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void everyWindowUnderTheRule();
    void ruleGivenWhileTheGameRuns();

private:
    QString pointer_;
};

void TWaylandTitleBarsTest::init()
{
    QVERIFY_EXECUTABLE();
    pointer_ = TestSettings::Text(TestSettings::WlClick);
    QVERIFY2(QFileInfo(pointer_).isExecutable(), "TROVANA_TEST_WLCLICK names no program");
}

void TWaylandTitleBarsTest::everyWindowUnderTheRule()
{
    TSwaySession session(pointer_, QSize(1024, 768), EveryBarToTheProgram);
    QVERIFY_SESSION_RUNNING(session);
    TTracedGame game(session);
    QVERIFY2(game.Start(), qPrintable(session.Error()));

    auto board = game.WaitForBoard(Board::ClientSize + QSize(0, DrawnTitleBarHeight));
    QVERIFY2(board,
             qPrintable(QStringLiteral("no board with the drawn title bar; sway shows: ")
                        + session.Titles().join(QStringLiteral(", "))));
    // The splash, painted once before the board was built, was painted with
    // its bar (the offscreen tests show that the bar is in every paint of it).
    QVERIFY2(WaylandFacts::BufferSizes(game.Trace()).contains(RealProgram::SplashSize + QSize(0, DrawnTitleBarHeight)),
             "no buffer of the splash with its title bar");
    QImage seen;
    QVERIFY_NOTHING_WRONG(WaitUntilSeen(
        [&] {
            board = session.Window(BoardTitle);
            return session.Screenshot();
        },
        [&](const QImage& screen) { return board ? BoardUnderOneBar(screen, *board, game.Trace()) : NoBoard; },
        ChangeWaitMs, seen, QStringLiteral("titlebars-board")));
    Keep(seen, QStringLiteral("board"));
    const QRect client = UnderTheBar(board->content);

    // The help window, under its own drawn bar; Escape closes it.
    QVERIFY(session.Click(client.topLeft() + Board::Middle(Board::HelpButton)));
    std::optional<TSwaySession::TWindow> help;
    QTRY_VERIFY_WITH_TIMEOUT((help = session.Window(HelpTitle)).has_value(), ChangeWaitMs);
    QVERIFY_NOTHING_WRONG(WaitUntilSeen(
        [&] {
            help = session.Window(HelpTitle);
            return session.Screenshot();
        },
        [&](const QImage& screen) {
            return help ? OwnTitleBarAbove(screen, UnderTheBar(help->content)) + AsDeclared(game.Trace(), *help)
                        : QStringList{QStringLiteral("no help")};
        },
        ChangeWaitMs, seen, QStringLiteral("titlebars-help")));
    QCOMPARE(help->swayTitleBar, 0);
    Keep(seen, QStringLiteral("help"));
    QVERIFY(session.Keys({QStringLiteral("-k"), QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(!session.Window(HelpTitle), ChangeWaitMs);

    // A win at the first try, and its message under its own drawn bar.
    std::optional<std::array<int, 4>> secret;
#ifdef TROVANA_TEST_PROGRAM_WRITES_CODE
    constexpr bool writesCode = true;
#else
    constexpr bool writesCode = false;
#endif
    const bool logged = QTest::qWaitFor(
        [&] { return (secret = RealProgram::LastHiddenCode(QString::fromLocal8Bit(game.Trace()))).has_value(); },
        writesCode ? ChangeWaitMs : 2000);
    QVERIFY2(logged || !writesCode, "the sanitized program wrote no hidden code");
    if (logged) {
        for (int slot = 1; slot <= Board::SlotCount; ++slot) {
            QVERIFY(session.Click(client.topLeft() + Board::Middle(Board::EntrySlot(1, slot))));
            QVERIFY(session.Click(client.topLeft()
                                  + Board::Middle(Board::ColourShapeOfCode(1, (*secret)[size_t(slot - 1)]))));
        }
        QVERIFY(session.Click(client.topLeft() + Board::Middle(Board::SubmeterButton)));
        const auto message = [&]() -> std::optional<TSwaySession::TWindow> {
            for (const auto& window : session.Windows())
                if (window.content != board->content)
                    return window;
            return std::nullopt;
        };
        std::optional<TSwaySession::TWindow> box;
        QVERIFY_NOTHING_WRONG(WaitUntilSeen(
            [&] {
                box = message();
                return session.Screenshot();
            },
            [&](const QImage& screen) {
                return box ? OwnTitleBarAbove(screen, UnderTheBar(box->content)) + AsDeclared(game.Trace(), *box)
                           : QStringList{QStringLiteral("no win message")};
            },
            ChangeWaitMs, seen, QStringLiteral("titlebars-win")));
        QCOMPARE(box->swayTitleBar, 0);
        Keep(seen, QStringLiteral("win-message"));
        QVERIFY(session.Keys({QStringLiteral("-k"), QStringLiteral("Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(!message(), ChangeWaitMs);
    } else {
        qInfo("The win message needs the hidden code, which only the sanitized test program writes "
              "(configure with -DTROVANA_SANITIZED_TESTS=ON): left out.");
    }

    QVERIFY_NOTHING_WRONG(GraphicsDriversMapped(game.Process().processId()));
    QVERIFY_NOTHING_WRONG(WaylandFacts::DecorationQuestionFaults(game.Trace()));
    // The board's close box ends the program.
    QVERIFY(
        session.Click(CloseBoxOf(QRect(board->content.topLeft(), QSize(board->content.width(), DrawnTitleBarHeight)))));
    QVERIFY2(game.Process().waitForFinished(ChangeWaitMs),
             qPrintable(QStringLiteral("the program did not end after a press on the board's close box; sway shows: ")
                        + session.Titles().join(QStringLiteral(", "))));
    QCOMPARE(game.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.Process().exitCode(), 0);
}

void TWaylandTitleBarsTest::ruleGivenWhileTheGameRuns()
{
    TSwaySession session(pointer_);
    QVERIFY_SESSION_RUNNING(session);
    TTracedGame game(session);
    QVERIFY2(game.Start(), qPrintable(session.Error()));

    // Plain: sway draws the title bars (none, as the session is set up), the
    // program none.
    QStringList twoBars;
    // Sway may show its own bar around the program's last frame before the
    // program has its answer (sway 1.12 does): two bars count once the
    // program has drawn a frame since it heard that sway draws the bar.
    const auto twoShown = [&] {
        const auto board = session.Window(BoardTitle);
        if (!board || board->swayTitleBar == 0)
            return QImage();
        const QImage screen = session.Screenshot();
        return DrawnTitleBars(screen, NarrowestBar).isEmpty() ? QImage() : screen;
    };
    const auto neverTwo = [&] {
        if (twoShown().isNull())
            return;
        if (!QTest::qWaitFor([&] { return DrewSinceServerSideAnswer(game.Trace()); }, ChangeWaitMs)) {
            twoBars << QStringLiteral("the program drew no frame after sway's answer");
            return;
        }
        if (const QImage screen = twoShown(); !screen.isNull()) {
            twoBars << QStringLiteral("sway's title bar and a drawn one at once");
            Keep(screen, QStringLiteral("two-bars"));
        }
    };
    auto board = game.WaitForBoard(Board::ClientSize);
    QVERIFY2(board, "no board without a drawn title bar");
    QImage seen;
    const auto shownBoard = [&] {
        board = session.Window(BoardTitle);
        return session.Screenshot();
    };
    QVERIFY_NOTHING_WRONG(WaitUntilSeen(
        shownBoard,
        [&](const QImage& screen) { return board ? BoardWithoutBar(screen, *board, game.Trace()) : NoBoard; },
        ChangeWaitMs, seen, QStringLiteral("titlebars-plain")));
    Keep(seen, QStringLiteral("plain"));

    // The rule given: the board gains the drawn bar.
    const QString boardRule = QStringLiteral("[title=\"%1\"] border ").arg(BoardTitle);
    QVERIFY(session.Run(QStringLiteral("swaymsg"), {boardRule + QStringLiteral("csd")}));
    board = game.WaitForBoard(Board::ClientSize + QSize(0, DrawnTitleBarHeight), neverTwo);
    QVERIFY2(board, "the board did not gain the drawn title bar");
    QVERIFY_NOTHING_WRONG(WaitUntilSeen(
        shownBoard,
        [&](const QImage& screen) { return board ? BoardUnderOneBar(screen, *board, game.Trace()) : NoBoard; },
        ChangeWaitMs, seen, QStringLiteral("titlebars-gained")));
    Keep(seen, QStringLiteral("gained"));

    // Taken back: sway's own bar, and the drawn one gone.
    QVERIFY(session.Run(QStringLiteral("swaymsg"), {boardRule + QStringLiteral("normal")}));
    board = game.WaitForBoard(Board::ClientSize, neverTwo);
    QVERIFY2(board, "the board did not lose the drawn title bar");
    QVERIFY(board->swayTitleBar > 0);
    QVERIFY_NOTHING_WRONG(WaitUntilSeen(
        [&] {
            neverTwo();
            return shownBoard();
        },
        [&](const QImage& screen) { return board ? BoardWithoutBar(screen, *board, game.Trace()) : NoBoard; },
        ChangeWaitMs, seen, QStringLiteral("titlebars-lost")));
    Keep(seen, QStringLiteral("lost"));
    QVERIFY_NOTHING_WRONG(twoBars);
    QVERIFY_NOTHING_WRONG(GraphicsDriversMapped(game.Process().processId()));
    QVERIFY_NOTHING_WRONG(WaylandFacts::DecorationQuestionFaults(game.Trace()));
}

QTEST_GUILESS_MAIN(TWaylandTitleBarsTest)
#include "tst_waylandtitlebars.moc"
