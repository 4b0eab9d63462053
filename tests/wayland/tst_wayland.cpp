// The built game on Qt's Wayland platform under a real compositor (headless
// sway): what a player on a Wayland desktop sees and does. The splash and
// then the board with its first game, no GL library in the process, a few
// presses through the compositor's virtual pointer, Alt+D and Alt+N through
// its virtual keyboard, Alt+S held over a full try submitting it once, the
// help window opening and closing, and the compositor's close request ending
// the program with exit code 0.
//
// The test functions run in order and play one session. The compositor
// places the windows; the board's place on the screen comes from sway's
// window tree. Fills are compared exactly at the circles' centres.
//
// Set TROVANA_TEST_SAVE_PREFIX (for instance /tmp/trovana-) to keep a picture of
// the screen with the first game, for a person to look at.

#include "boardcolours.h"
#include "boardgeometry.h"
#include "boardview.h"
#include "realprogram.h"
#include "swaysession.h"
#include "testsettings.h"
#include "waituntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace {

using Board::SlotCount;
using RealProgram::ChangeWaitMs;
const QString& BoardTitle = RealProgram::BoardCaption;
const QString& SplashTitle = RealProgram::SplashCaption;
const QString& HelpTitle = RealProgram::HelpCaption;

using namespace BoardView;

// A fresh try: the colour bar over the bottom row, the entry slots as given.
QStringList TryLooks(const QImage& view, const TFills& entry)
{
    return Mismatches(view, ColourBarAbove(1) + EntryRowOver(1, entry));
}

// A game has started: as built, the hidden pegs stand silver in front of
// the lid picture, which a game puts in front of them; and the game selects
// the first entry slot, whose outline turns white.
QStringList GameStarted(const QImage& view)
{
    QStringList wrong;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (ColourSeenAt(view, HiddenPegCentre(slot)) == SilverRgb)
            wrong << QStringLiteral("hidden peg %1 stands silver in front of the lid").arg(slot);
    }
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const bool selected = slot == 1;
        const int grey = qGray(ColourSeenAt(view, EntrySlotRim(1, slot)));
        if (selected ? grey < 200 : grey > 100)
            wrong << QStringLiteral("entry slot %1's outline is grey %2, expected %3")
                         .arg(slot)
                         .arg(grey)
                         .arg(selected ? QStringLiteral("white (selected)") : QStringLiteral("black"));
    }
    return wrong;
}

// The lid covers the code again: the hidden pegs' places look as in the first game.
QStringList CodeCovered(const QImage& view, const QImage& fresh)
{
    return SameAs(view, fresh, HiddenPegCentres(), QStringLiteral("the lid over a hidden peg"));
}

// What the compositor reported of the windows, in order: each window when
// it first showed a title, and when it closed.
QStringList ShownAndClosed(const QList<QPair<QString, QString>>& events)
{
    QStringList seen;
    for (const auto& [change, title] : events) {
        const bool titled = change == QLatin1String("new") || change == QLatin1String("title");
        if (titled && !title.isEmpty() && !seen.contains(QStringLiteral("shown ") + title))
            seen << QStringLiteral("shown ") + title;
        else if (change == QLatin1String("close"))
            seen << QStringLiteral("closed ") + title;
    }
    return seen;
}

using TCheck = std::function<QStringList(const QImage&)>;

} // namespace

class TWaylandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void splashThenBoard();
    void noGraphicsLibraryMapped();
    void playWithTheMouse();
    void giveUpWithAltD();
    void newGameWithAltN();
    void heldAltSSubmitsOnce();
    void helpOpensAndCloses();
    void closeRequestEndsTheProgram();
    void cleanupTestCase();

private:
    // The board's client area as shown now.
    QImage View() const;
    bool Press(QPoint client) const { return session_->Click(board_.topLeft() + client); }
    QStringList WaitUntil(const TCheck& check);
    bool WaitForWindow(const QString& title, bool present) const;

    std::unique_ptr<TSwaySession> session_;
    std::unique_ptr<QProcess> game_;
    QRect board_;
    QImage seen_;  // the last view that passed a check
    QImage fresh_; // the board with its first game
};

// Fails the test function unless the window comes to pass the check.
#define QVERIFY_VIEW(check) QVERIFY_NOTHING_WRONG(WaitUntil(check))

QImage TWaylandTest::View() const
{
    const QImage screen = session_->Screenshot();
    return screen.isNull() ? screen : screen.copy(board_);
}

// Takes pictures until the check finds nothing wrong; at the time limit
// returns what was wrong last and keeps the last picture beside the test.
QStringList TWaylandTest::WaitUntil(const TCheck& check)
{
    return WaitUntilSeen([this] { return View(); }, check, ChangeWaitMs, seen_, QStringLiteral("wayland"));
}

bool TWaylandTest::WaitForWindow(const QString& title, bool present) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ChangeWaitMs) {
        if (session_->Window(title).has_value() == present)
            return true;
        QTest::qWait(50);
    }
    return false;
}

void TWaylandTest::initTestCase()
{
    QVERIFY_EXECUTABLE();
    const QString pointer = TestSettings::Text(TestSettings::WlClick);
    QVERIFY2(QFileInfo(pointer).isExecutable(), "TROVANA_TEST_WLCLICK names no program");

    session_ = std::make_unique<TSwaySession>(pointer);
    QVERIFY_SESSION_RUNNING(*session_);

    // The copy keeps the executable's name, which gives the window titles.
    const auto game = session_->Install(RealProgram::Executable(), QStringLiteral("trovana"));
    QVERIFY2(game, qPrintable(session_->Error()));
    QElapsedTimer clock;
    clock.start();
    // Qt picks its platform itself, as on a player's desktop: the session
    // offers Wayland alone.
    game_ = session_->Start(*game, {});
    QVERIFY2(game_->waitForStarted(5000), qPrintable(game_->errorString()));

    QVERIFY2(WaitForWindow(BoardTitle, true), "the board did not appear");
    const qint64 boardMs = clock.elapsed();
    const auto board = session_->Window(BoardTitle);
    QVERIFY(board);
    board_ = board->content;
    QCOMPARE(board_.size(), Board::ClientSize);
    QVERIFY_VIEW([](const QImage& view) { return TryLooks(view, AllSilver) + GameStarted(view); });
    fresh_ = seen_;
    qInfo("the board's window is there %lld ms after the start, its first game on screen at %lld ms", boardMs,
          clock.elapsed());
    if (const QString file = TestSettings::SavedPicture(QStringLiteral("first-game")); !file.isEmpty())
        session_->Screenshot().save(file);
}

// The splash window comes and goes before the board; both are native
// Wayland windows with the desktop entry's name as their application id.
void TWaylandTest::splashThenBoard()
{
    const QStringList expected = {QStringLiteral("shown ") + SplashTitle, QStringLiteral("closed ") + SplashTitle,
                                  QStringLiteral("shown ") + BoardTitle};
    QStringList seen;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        seen = ShownAndClosed(session_->WindowEvents());
        if (seen.size() >= expected.size() || clock.elapsed() > ChangeWaitMs)
            break;
        QTest::qWait(50);
    }
    QCOMPARE(seen, expected);

    const auto board = session_->Window(BoardTitle);
    QVERIFY(board);
    QCOMPARE(board->appId, QStringLiteral("trovana"));
    QCOMPARE(board->shell, QStringLiteral("xdg_shell"));
    QVERIFY2(board->focused, "the board does not have the keyboard focus");
    QCOMPARE(session_->Titles(), QStringList{BoardTitle});
}

// Every window of the game is raster and reaches the compositor as shared
// memory, and sway draws the title bars: no GL driver belongs in the process
// (Qt 6.4 loads one only to ask whether it may draw title bars). Qt's own
// library links the GL dispatchers (libEGL.so.1, libGLX, libGLdispatch of
// libglvnd) wherever it runs, X11 included; they load a driver only when
// EGL is set up, and that brings in the vendor's libEGL_mesa, Mesa's
// driver and LLVM, which the check looks for.
void TWaylandTest::noGraphicsLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(game_->processId()));
    QVERIFY2(maps.open(QIODevice::ReadOnly), qPrintable(maps.errorString()));
    const QByteArray mapped = maps.readAll();
    QVERIFY2(mapped.contains(RealProgram::WaylandPlatformLibrary), "the game is not on Qt's Wayland platform");
    QStringList graphics;
    for (const QByteArray& line : mapped.split('\n')) {
        const QByteArray file = line.mid(line.lastIndexOf(' ') + 1);
        for (const char* library : {"libEGL_", "libGLX_", "libglapi", "libgbm", "libLLVM", "_dri.so", "libgallium"})
            if (file.contains(library) && !graphics.contains(QString::fromLocal8Bit(file)))
                graphics << QString::fromLocal8Bit(file);
    }
    QVERIFY2(graphics.isEmpty(), qPrintable(QStringLiteral("mapped: ") + graphics.join(QStringLiteral(", "))));
}

// The mouse paints the entry slots: the second slot and then the first,
// each with a colour of the colour bar.
void TWaylandTest::playWithTheMouse()
{
    QVERIFY(Press(EntrySlotCentre(1, 2)));
    QVERIFY(Press(ColourShapeCentre(1, 1)));
    QVERIFY_VIEW([](const QImage& view) { return TryLooks(view, {SilverRgb, ShapeColour(1), SilverRgb, SilverRgb}); });
    QVERIFY(Press(EntrySlotCentre(1, 1)));
    QVERIFY(Press(ColourShapeCentre(1, 0)));
    const TFills bothPainted = {ShapeColour(0), ShapeColour(1), SilverRgb, SilverRgb};
    QVERIFY_VIEW([&](const QImage& view) { return TryLooks(view, bothPainted); });
}

void TWaylandTest::giveUpWithAltD()
{
    QVERIFY(session_->Keys({QStringLiteral("-M"), QStringLiteral("alt"), QStringLiteral("-k"), QStringLiteral("d"),
                            QStringLiteral("-m"), QStringLiteral("alt")}));
    QVERIFY_VIEW(CodeUncovered);
}

void TWaylandTest::newGameWithAltN()
{
    QVERIFY(session_->Keys({QStringLiteral("-M"), QStringLiteral("alt"), QStringLiteral("-k"), QStringLiteral("n"),
                            QStringLiteral("-m"), QStringLiteral("alt")}));
    QVERIFY_VIEW([this](const QImage& view) {
        return CodeCovered(view, fresh_) + TryLooks(view, AllSilver) + GameStarted(view);
    });
}

// Alt+S held for a second over a full try: Qt repeats a held key on Wayland
// itself after the compositor's delay, and marks the repeats; the try is
// submitted once, and the repeats do not go on to "Sair".
void TWaylandTest::heldAltSSubmitsOnce()
{
    // A colour twice: the try cannot find the hidden code, whose four colours
    // differ, so no win message comes.
    const std::array<int, SlotCount> shapes{0, 1, 2, 2};
    for (int slot = 1; slot <= SlotCount; ++slot) {
        QVERIFY(Press(EntrySlotCentre(1, slot)));
        QVERIFY(Press(ColourShapeCentre(1, shapes[size_t(slot - 1)])));
    }
    QVERIFY_VIEW([&](const QImage& view) {
        return TryLooks(
            view, {ShapeColour(shapes[0]), ShapeColour(shapes[1]), ShapeColour(shapes[2]), ShapeColour(shapes[3])});
    });
    QVERIFY(session_->Keys({QStringLiteral("-M"), QStringLiteral("alt"), QStringLiteral("-P"), QStringLiteral("s"),
                            QStringLiteral("-s"), QStringLiteral("1000"), QStringLiteral("-p"), QStringLiteral("s"),
                            QStringLiteral("-m"), QStringLiteral("alt")}));
    // A second for the repeats to act, which they must not.
    QVERIFY2(!game_->waitForFinished(1000), "a held Alt+S ended the game");
    QVERIFY_VIEW([](const QImage& view) {
        return CurrentRow(view) == std::optional<int>(2)
            ? QStringList()
            : QStringList{QStringLiteral("the colour bar is not over row 2 after the try")};
    });
}

// "Ajuda" has no mnemonic: the mouse opens the help window, Escape closes
// it, and the board takes keys again.
void TWaylandTest::helpOpensAndCloses()
{
    QVERIFY(Press(Board::Middle(Board::HelpButton)));
    QVERIFY2(WaitForWindow(HelpTitle, true), "the help window did not open");
    const auto help = session_->Window(HelpTitle);
    QVERIFY(help);
    QVERIFY2(help->focused, "the help window does not have the keyboard focus");
    QCOMPARE(help->appId, QStringLiteral("trovana"));

    QVERIFY(session_->Keys({QStringLiteral("-k"), QStringLiteral("Escape")}));
    QVERIFY2(WaitForWindow(HelpTitle, false), "the help window did not close on Escape");
    QCOMPARE(session_->Titles(), QStringList{BoardTitle});

    QVERIFY(session_->Keys({QStringLiteral("-M"), QStringLiteral("alt"), QStringLiteral("-k"), QStringLiteral("d"),
                            QStringLiteral("-m"), QStringLiteral("alt")}));
    QVERIFY_VIEW(CodeUncovered);
}

// The compositor asks the board to close, as a title bar's close button or
// a keyboard shortcut of the desktop would.
void TWaylandTest::closeRequestEndsTheProgram()
{
    QVERIFY(session_->Run(QStringLiteral("swaymsg"), {QStringLiteral("[title=\"%1\"] kill").arg(BoardTitle)}));
    // Should it stay, what sway still shows and what the program said tell
    // whether the request reached it.
    QVERIFY2(game_->waitForFinished(ChangeWaitMs),
             qPrintable(QStringLiteral("the program did not end after the close request; sway shows: %1; the "
                                       "program said: %2")
                            .arg(session_->Titles().join(QStringLiteral(", ")),
                                 QString::fromLocal8Bit(game_->readAllStandardError().right(2000)))));
    QCOMPARE(game_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(game_->exitCode(), 0);
    QVERIFY(session_->Titles().isEmpty());
}

void TWaylandTest::cleanupTestCase()
{
    if (game_ && game_->state() != QProcess::NotRunning) {
        game_->kill();
        game_->waitForFinished(5000);
    }
    game_.reset();
    session_.reset();
}

QTEST_GUILESS_MAIN(TWaylandTest)
#include "tst_wayland.moc"
