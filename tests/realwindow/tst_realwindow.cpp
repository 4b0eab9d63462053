// The board as a player sees it: the built program runs on a private X
// server without a window manager, the test presses where the layout puts
// the colour bar, the entry slots and the buttons, and reads the result back
// from screenshots of the window's client area.
//
// The test functions run in order and play one session: a fresh game, one
// try, giving up, a new game, leaving.
//
// The X server paints when the program gets to it, so every check takes
// screenshots until the window shows what it should, or a time limit passes.
//
// Set TROVANA_TEST_SAVE_PREFIX (for instance /tmp/trovana-) to keep pictures of
// the window at the main moments of the session, for a person to look at.

#include "boardcolours.h"
#include "boardgeometry.h"
#include "boardview.h"
#include "iconpicture.h"
#include "realprogram.h"
#include "referencemarks.h"
#include "testsettings.h"
#include "waituntil.h"
#include "xgame.h"
#include "xsession.h"

#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace BoardView;
using Board::SlotCount;
using RealProgram::ChangeWaitMs;

namespace {

// The colour bar's shapes that the test presses, by their place on the bar.
constexpr int Aqua = 0, Lime = 1, Red = 2, Fuchsia = 3, Yellow = 5;

// The try that the test plays: slot and colour shape, in the order pressed.
struct TChoice {
    int slot;
    int shape;
};
constexpr TChoice Try[SlotCount] = {{1, Aqua}, {2, Lime}, {3, Red}, {4, Fuchsia}};

TFills TryFills()
{
    TFills fills{};
    for (const TChoice& choice : Try)
        fills[choice.slot - 1] = ShapeColour(choice.shape);
    return fills;
}

using TCheck = std::function<QStringList(const QImage&)>;

} // namespace

class TRealWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startOfGame();
    void windowIcon();
    void disabledSubmeterDoesNothing();
    void playTry();
    void giveUp();
    void newGame();
    void mnemonics();
    void leaveByMnemonic();
    void cleanupTestCase();

private:
    bool Press(QPoint client) const { return game_->Press(client); }
    // Takes screenshots until the check finds nothing wrong, then keeps the
    // view in seen_; at the time limit returns what was wrong last.
    QStringList WaitUntil(const TCheck& check);
    void Keep(const QString& moment) const;

    std::unique_ptr<TXSession> session_;
    std::unique_ptr<TXGame> game_;
    QImage seen_;  // the last view that passed a check
    QImage fresh_; // the window right after start-up
};

// Fails the test function unless the window comes to pass the check.
#define QVERIFY_VIEW(check) QVERIFY_NOTHING_WRONG(WaitUntil(check))

QStringList TRealWindowTest::WaitUntil(const TCheck& check)
{
    return WaitUntilSeen([this] { return game_->View(); }, check, ChangeWaitMs, seen_, QStringLiteral("realwindow"));
}

void TRealWindowTest::Keep(const QString& moment) const
{
    const QString file = TestSettings::SavedPicture(moment);
    if (!file.isEmpty() && !seen_.isNull())
        seen_.save(file);
}

void TRealWindowTest::initTestCase()
{
    QVERIFY_EXECUTABLE();
    session_ = std::make_unique<TXSession>();
    QVERIFY2(session_->IsRunning(), qPrintable(session_->Error()));
    game_ = std::make_unique<TXGame>(*session_);
    QVERIFY2(game_->Start(RealProgram::Executable()), qPrintable(game_->Error()));
    const QRect window = game_->Place();
    QCOMPARE(window.size(), Board::ClientSize);
    // Centred on the screen; without a window manager there is no frame.
    const QPoint twiceOffCentre = window.topLeft() * 2 + QPoint(window.width(), window.height())
        - QPoint(RealProgram::ScreenSize.width(), RealProgram::ScreenSize.height());
    QVERIFY2(
        qAbs(twiceOffCentre.x()) <= 1 && qAbs(twiceOffCentre.y()) <= 1,
        qPrintable(
            QStringLiteral("the board stands at %1, not in the middle of the screen").arg(Where(window.topLeft()))));
}

// Right after start-up a game runs: the colour bar above row 1, the silver
// entry row over it, the lid picture over the hidden code, "Submeter" disabled.
void TRealWindowTest::startOfGame()
{
    QList<TProbe> probes = ColourBarAbove(1) + EntryRowOver(1, AllSilver) + HolesOf(1, {SilverRgb});
    // As built the hidden pegs stand silver in front of the picture; the
    // picture itself has other colours at their centres.
    for (int slot = 1; slot <= SlotCount; ++slot)
        probes << TProbe{
            QStringLiteral("lid picture over hidden peg %1").arg(slot), HiddenPegCentre(slot), {SilverRgb}, true};
    QVERIFY_VIEW([&](const QImage& view) { return Mismatches(view, probes) + SubmeterLooks(view, false); });
    fresh_ = seen_;
    Keep(QStringLiteral("fresh"));
}

// A click on the disabled "Submeter" submits nothing: after it, a press on
// entry slot 2 still finds the entry row over row 1 and selects the slot.
// The board hands the window system the program's icon, for its title bar
// and the task switcher.
void TRealWindowTest::windowIcon()
{
    const QImage icon = session_->WindowIcon(game_->Board(), 32);
    QVERIFY2(!icon.isNull(), "the board shows no 32 x 32 icon");
    QCOMPARE(IconDifference(icon, ProgramIconPicture), QString());
}

void TRealWindowTest::disabledSubmeterDoesNothing()
{
    QVERIFY(Press(Board::Middle(Board::SubmeterButton)));
    QVERIFY(Press(EntrySlotCentre(1, 2)));
    const QList<TProbe> probes = ColourBarAbove(1) + EntryRowOver(1, AllSilver) + HolesOf(1, {SilverRgb});
    QVERIFY_VIEW([&](const QImage& view) {
        QStringList wrong = Mismatches(view, probes);
        // The white outline moves to the selected slot.
        const int selected = qGray(ColourSeenAt(view, EntrySlotRim(1, 2)));
        const int before = qGray(ColourSeenAt(view, EntrySlotRim(1, 1)));
        if (selected < 224)
            wrong << QStringLiteral("selected entry slot 2's outline is grey %1, not white").arg(selected);
        if (before > 64)
            wrong << QStringLiteral("entry slot 1's outline is grey %1, not black").arg(before);
        return wrong;
    });
}

// One try of four different colours: each choice fills its slot, the fourth
// enables "Submeter", and the submission paints the try into row 1, marks
// its result holes and moves the colour bar and entry row up one row.
void TRealWindowTest::playTry()
{
    const TFills tried = TryFills();
    // Any four different colours share at least two with the hidden code
    // (eight picks from six colours), so at least two holes get a mark. A try
    // may hit the hidden code by chance (1 in 360): then the win message is
    // closed and a new game played, as a player would.
    for (int game = 1;; ++game) {
        QVERIFY2(game <= 3, "three games in a row were won by the first try");
        TFills fills = AllSilver;
        for (int step = 0; step < SlotCount; ++step) {
            const TChoice& choice = Try[step];
            QVERIFY(Press(EntrySlotCentre(1, choice.slot)));
            QVERIFY(Press(ColourShapeCentre(1, choice.shape)));
            fills[choice.slot - 1] = ShapeColour(choice.shape);
            const bool fourthChoice = step == SlotCount - 1;
            QVERIFY_VIEW([&](const QImage& view) {
                return Mismatches(view, EntryRowOver(1, fills) + ColourBarAbove(1)) + SubmeterLooks(view, fourthChoice);
            });
        }

        QVERIFY(Press(Board::Middle(Board::SubmeterButton)));
        QVERIFY_VIEW([&](const QImage& view) {
            QStringList wrong = Mismatches(view, BoardPegsOf(1, tried) + HolesOf(1, {BlackRgb, WhiteRgb, SilverRgb}));
            const int marked = CountHoles(view, 1, BlackRgb) + CountHoles(view, 1, WhiteRgb);
            if (marked < 2)
                wrong << QStringLiteral("only %1 result holes of row 1 are marked").arg(marked);
            return wrong;
        });
        if (CountHoles(seen_, 1, BlackRgb) < SlotCount)
            break;

        qInfo("The try found the hidden code; closing the win message and starting a new game.");
        QVERIFY(game_->CloseWinMessageAndStartAgain());
        QVERIFY_VIEW([&](const QImage& view) {
            return Mismatches(view, ColourBarAbove(1) + EntryRowOver(1, AllSilver) + HolesOf(1, {SilverRgb}));
        });
    }

    QVERIFY_VIEW([&](const QImage& view) {
        return Mismatches(view, ColourBarAbove(2) + EntryRowOver(2, AllSilver)) + SubmeterLooks(view, false);
    });
}

// "Desistir" uncovers the hidden code in front of the lid picture and takes
// the colour bar and the entry row away; the board keeps the try, whose
// marks agree with the code now in view.
void TRealWindowTest::giveUp()
{
    // Something in the entry row, to see it go.
    QVERIFY(Press(EntrySlotCentre(2, 1)));
    QVERIFY(Press(ColourShapeCentre(2, Yellow)));
    QVERIFY_VIEW([&](const QImage& view) {
        return Mismatches(view, EntryRowOver(2, {ShapeColour(Yellow), SilverRgb, SilverRgb, SilverRgb}));
    });
    Keep(QStringLiteral("inprogress"));

    QVERIFY2(!fresh_.isNull(), "no view of the fresh game to compare with");
    QVERIFY(Press(Board::Middle(Board::DesistirButton)));
    const TFills tried = TryFills();
    QList<TProbe> probes = NoColourBarAbove(2) + BoardPegsOf(1, tried);
    probes << TProbe{
        QStringLiteral("board peg 1 of row 2, under where the entry row was"), PegCentre(2, 1), {SilverRgb}};
    QVERIFY_VIEW([&](const QImage& view) {
        return Mismatches(view, probes) + CodeUncovered(view) + SubmeterLooks(view, false)
            + SameAs(view, fresh_, LidPictureOnly(), QStringLiteral("lid picture beside the hidden pegs"));
    });
    Keep(QStringLiteral("giveup"));

    // At start the lid picture, not this code, showed at the hidden pegs'
    // places. (The picture may hold a peg's colour at one of them, but not
    // this very code at all four.)
    int changed = 0;
    for (int slot = 1; slot <= SlotCount; ++slot)
        changed += ColourSeenAt(fresh_, HiddenPegCentre(slot)) != ColourSeenAt(seen_, HiddenPegCentre(slot)) ? 1 : 0;
    QVERIFY2(changed > 0, "the hidden code was already in view at start");

    // The marks in view are those the game's rule gives the try against the
    // code now in view.
    TFills code{};
    for (int slot = 1; slot <= SlotCount; ++slot)
        code[slot - 1] = ColourSeenAt(seen_, HiddenPegCentre(slot));
    const TMarkCount expected = ReferenceMarkCount(tried, code);
    QCOMPARE(CountHoles(seen_, 1, BlackRgb), expected.Blacks);
    QCOMPARE(CountHoles(seen_, 1, WhiteRgb), expected.Whites);
}

// "Novo Jogo" hides a new code under the lid, brings the colour bar and the
// entry row back to row 1 and empties the board; giving up at once shows
// row 1's pegs silver again.
void TRealWindowTest::newGame()
{
    QVERIFY2(!fresh_.isNull(), "no view of the fresh game to compare with");
    QVERIFY(Press(Board::Middle(Board::NovoJogoButton)));
    QVERIFY_VIEW([&](const QImage& view) {
        return Mismatches(view, ColourBarAbove(1) + EntryRowOver(1, AllSilver) + HolesOf(1, {SilverRgb}))
            + SubmeterLooks(view, false)
            + SameAs(view, fresh_, LidPictureOnly() + HiddenPegCentres(),
                     QStringLiteral("lid picture, over the new hidden code"));
    });
    Keep(QStringLiteral("newgame"));

    QVERIFY(Press(Board::Middle(Board::DesistirButton)));
    QVERIFY_VIEW([&](const QImage& view) {
        return Mismatches(view, NoColourBarAbove(1) + BoardPegsOf(1, AllSilver) + HolesOf(1, {SilverRgb}))
            + CodeUncovered(view);
    });
}

// Alt and a button's underlined letter work as its click: "Novo Jogo",
// then "Desistir".
void TRealWindowTest::mnemonics()
{
    QVERIFY(session_->Focus(game_->Board()));
    QVERIFY(game_->Keys(QStringLiteral("alt+n")));
    QVERIFY_VIEW([&](const QImage& view) {
        return Mismatches(view, ColourBarAbove(1) + EntryRowOver(1, AllSilver)) + SubmeterLooks(view, false);
    });
    QVERIFY(game_->Keys(QStringLiteral("alt+d")));
    QVERIFY_VIEW([&](const QImage& view) { return Mismatches(view, NoColourBarAbove(1)) + CodeUncovered(view); });
}

// "Sair" shares its S with "Submeter", which takes no keys while disabled:
// Alt+S closes the board and the program ends normally. (A click on "Sair"
// is tested with the start-up.)
void TRealWindowTest::leaveByMnemonic()
{
    QVERIFY(session_->Focus(game_->Board()));
    QVERIFY(game_->Keys(QStringLiteral("alt+s")));
    const std::optional<int> exitCode = game_->WaitForExit(ChangeWaitMs);
    QVERIFY2(exitCode, qPrintable(QStringLiteral("the program did not end normally: ") + game_->Log()));
    QCOMPARE(*exitCode, 0);
}

void TRealWindowTest::cleanupTestCase() { game_.reset(); }

QTEST_GUILESS_MAIN(TRealWindowTest)
#include "tst_realwindow.moc"
