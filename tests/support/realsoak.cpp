/*
 * Drives the real program with a seeded stream of random input and checks it as it goes. Play
 * draws each event by weight, has Send pass it to the game, and then looks at whether the program
 * still runs. A run that has ended must have ended cleanly before the next one is started, and at
 * fixed intervals Checkpoint clears the board and begins a new game. The steps share the row that
 * presses aim at and a short trace of recent events. The QVERIFY macros return only from the
 * method they stand in, so callers ask currentTestFailed() before going on.
 */
#include "realsoak.h"

#include "boardgeometry.h"
#include "boardview.h"
#include "realprogram.h"
#include "testsettings.h"
#include "waituntil.h"

#include <QElapsedTimer>
#include <QTest>

#include <vector>

using namespace Board;
using RealProgram::BoardCaption;
using RealProgram::ChangeWaitMs;
using RealProgram::HelpCaption;

namespace {

// Events 40, 80, 120 and so on are followed by a checkpoint, if the program is still running then.
constexpr int EventsBetweenCheckpoints = 40;

quint32 SettingOr(const TestSettings::TSetting& setting, quint32 fallback)
{
    // Only a setting that is missing or no number takes the fallback; a 0 stays 0.
    return quint32(TestSettings::Number(setting).value_or(fallback));
}

} // namespace

// Shares are weights, not percentages: they add up to 93, so a plain press comes about 43 times in
// 100 and the last kind about once in 93. Play uses the position in this table as the drawn index,
// so a kind can be added anywhere, but that changes what a given seed plays.
const TRealSoak::TEventShare TRealSoak::EventShares[] = {
    {TEvent::PlainPress, "plain press", 40},
    {TEvent::OtherButtonPress, "press with another button", 4},
    {TEvent::PressWithKey, "press with a key held", 5},
    {TEvent::DoubleClick, "double click", 5},
    {TEvent::PressOnSubmeter, "press on Submeter", 8},
    {TEvent::Letter, "letter", 10},
    {TEvent::AltS, "Alt+S", 2},
    {TEvent::Key, "key", 10},
    {TEvent::HelpAndLetter, "Ajuda and a letter at once", 4},
    {TEvent::CloseHelp, "close request on the help window", 4},
    {TEvent::CloseBoardCaption, "close request on the win message or board", 1},
};

TRealSoak::TRealSoak(TRealGame& game, const QString& program, const QString& picturePrefix, int defaultEvents)
    : game_(game),
      program_(program),
      picturePrefix_(picturePrefix),
      seed_(SettingOr(TestSettings::RealSoakSeed, 20261216)),
      events_(int(SettingOr(TestSettings::RealSoakEvents, quint32(defaultEvents))))
{
}

// Two draws in six aim at a colour shape, two at an entry slot, one at a button and one anywhere
// in the client area. The number of draws does not depend on knownRow_, so a row read late or not
// at all moves the press but does not shift the random events after it.
QPoint TRealSoak::ReactivePlace()
{
    switch (Below(6)) {
    case 0:
    case 1: return Middle(ColourShapeAt(knownRow_, Below(6)));
    case 2:
    case 3: return Middle(EntrySlot(knownRow_, 1 + Below(SlotCount)));
    case 4: {
        const QRect buttons[] = {NovoJogoButton, SubmeterButton, DesistirButton, HelpButton};
        return Middle(buttons[Below(4)]);
    }
    // Braces evaluate from left to right, so x is drawn before y whatever the compiler.
    default: return {Below(ClientSize.width()), Below(ClientSize.height())};
    }
}

// Returns false when the input could not be sent. Play judges that only after it has seen that the
// program still runs, since input to a program that has just left may well fail.
bool TRealSoak::Send(TEvent event)
{
    const auto at = [](QPoint place) { return QStringLiteral("at %1,%2").arg(place.x()).arg(place.y()); };
    // The trace is written before the press, so an event that fails or ends the program is still
    // in it.
    const auto press = [&](QPoint place, const TPressKind& kind, const QString& what) {
        Trace(what + QLatin1Char(' ') + at(place));
        return game_.Press(place, kind);
    };
    const auto keys = [&](const QString& chord) {
        Trace(chord);
        return game_.Keys(chord);
    };
    const auto closeLast = [this](const QString& caption) {
        const QList<qulonglong> windows = game_.Windows(caption);
        Trace(QStringLiteral("close request on \"%1\" (%2 shown)").arg(caption).arg(windows.size()));
        // With no such window there is nothing to close, and the event counts as sent. Otherwise
        // the request goes to the last window listed, which matters for the caption that the win
        // message shares with the board.
        return windows.isEmpty() || game_.RequestClose(windows.last());
    };
    switch (event) {
    case TEvent::PlainPress: return press(ReactivePlace(), {}, QStringLiteral("press"));
    case TEvent::OtherButtonPress: {
        // The draws in a fixed order, so that a seed replays the same session.
        const QPoint place = ReactivePlace();
        const int button = 2 + Below(2);
        return press(place, {button, {}, 1}, QStringLiteral("press of button %1").arg(button));
    }
    case TEvent::PressWithKey: {
        const QString key = Pick({"shift", "ctrl", "alt"});
        return press(ReactivePlace(), {1, key, 1}, QStringLiteral("press with %1").arg(key));
    }
    case TEvent::DoubleClick: return press(ReactivePlace(), {1, {}, 2}, QStringLiteral("double click"));
    case TEvent::PressOnSubmeter: return press(Middle(SubmeterButton), {}, QStringLiteral("press on Submeter"));
    // "alt+d" stands twice to be drawn half the time, the other two a quarter each.
    case TEvent::Letter: return keys(Pick({"alt+n", "alt+d", "alt+d", "alt+x"}));
    case TEvent::AltS: return keys(QStringLiteral("alt+s"));
    case TEvent::Key: return keys(Pick({"Return", "Escape", "space", "Tab"}));
    case TEvent::HelpAndLetter: {
        const QString chord = Pick({"alt+s", "alt+n", "alt+d"});
        Trace(QStringLiteral("press on Ajuda and %1").arg(chord));
        return game_.PressThenKeys(Middle(HelpButton), chord);
    }
    case TEvent::CloseHelp: return closeLast(HelpCaption);
    case TEvent::CloseBoardCaption: return closeLast(BoardCaption);
    }
    // Reached only by a value outside the enumeration, as every case above returns.
    return false;
}

void TRealSoak::Trace(const QString& what)
{
    constexpr int Kept = 16;
    trace_ << QStringLiteral("%1 ms, event %2: %3").arg(runClock_.elapsed()).arg(event_).arg(what);
    // Static, so the environment is read once and not for every event.
    static const bool everyEvent = TestSettings::IsOn(TestSettings::RealSoakTrace);
    if (everyEvent)
        qInfo("sent %s", qPrintable(trace_.last()));
    // The 17th entry pushes out the oldest. Checkpoint steps and program starts take up entries
    // too.
    if (trace_.size() > Kept)
        trace_.removeFirst();
}

void TRealSoak::ShowTrace()
{
    for (const QString& line : std::as_const(trace_))
        qWarning("sent %s", qPrintable(line));
}

void TRealSoak::CheckEndAndRestart()
{
    if (game_.IsRunning())
        return;
    const std::optional<int> exitCode = game_.WaitForExit(ChangeWaitMs);
    // The log is shown before the checks below, because the first one that fails leaves the
    // method.
    if (!exitCode || *exitCode != 0 || !game_.SanitizerReports().isEmpty())
        ShowProgramLogTail();
    QVERIFY2(exitCode.has_value(), "the program crashed");
    QVERIFY2(*exitCode == 0, qPrintable(QStringLiteral("the program ended with exit code %1").arg(*exitCode)));
    QVERIFY2(game_.SanitizerReports().isEmpty(), qPrintable(game_.SanitizerReports().join(QLatin1Char('\n'))));
    // Counted before the restart, while the game object still stands for the run that has ended.
    CountPresses();
    StartProgram();
    knownRow_ = 1;
}

void TRealSoak::StartProgram()
{
    // The clock starts before the trace entry, which reads it; times in the trace therefore begin
    // again near 0 with each run.
    runClock_.start();
    Trace(QStringLiteral("program started"));
    QVERIFY2(game_.Start(program_), qPrintable(game_.Error()));
    ++runs_;
}

void TRealSoak::ShowProgramLogTail()
{
    // What the program wrote last, beside the test: the log may be long.
    const QStringList lines = game_.Log().split(QLatin1Char('\n'));
    // Of 100 lines this shows those from index 60 on; with fewer than 40 the start is held at 0
    // and all are shown.
    for (const QString& line : lines.mid(qMax(qsizetype(0), lines.size() - 40)))
        qWarning("program: %s", qPrintable(line));
}

void TRealSoak::CountPresses()
{
    // A run without a list of presses adds nothing and is no fault.
    if (const std::optional<QStringList> presses = game_.LoggedPresses())
        widgetPresses_ += int(presses->size());
}

void TRealSoak::Checkpoint()
{
    ++checkpoints_;
    // Input sent earlier may have taken the board away, so that is settled first, and a program
    // that has ended is checked and restarted before its board is looked at.
    QVERIFY2(game_.EndsWithoutBoard(), qPrintable(game_.Error()));
    CheckEndAndRestart();
    if (QTest::currentTestFailed())
        return;
    Trace(QStringLiteral("checkpoint: closing what stands over the board"));
    QVERIFY2(game_.CloseWindowsOverBoard(), "a window over the board does not close");
    // The program may still leave on input sent before. Play then finds it ended after its next
    // event, and checks and restarts it there.
    if (!game_.IsRunning())
        return;
    // The board shows the game as it stands: the colour bar above the current
    // row with the entry row over it, or neither once the game has ended.
    QImage seen;
    const QStringList wrong
        = WaitUntilSeen([this] { return game_.View(); },
                        [this](const QImage& view) {
                            // Any row that can be read will do here, whatever its number; only a
                            // reading without a value is wrong. An ended program counts as nothing
                            // wrong, to stop the wait.
                            if (BoardView::CurrentRow(view) || !game_.IsRunning())
                                return QStringList();
                            return QStringList{QStringLiteral("the board shows no clear current row")};
                        },
                        ChangeWaitMs, seen, picturePrefix_);
    // Asked before the verdict is used: WaitUntilSeen reports a null picture as "no screenshot"
    // without calling the check above, so a program that left in the meantime would otherwise fail
    // the test.
    if (!game_.IsRunning())
        return;
    QVERIFY_NOTHING_WRONG(wrong);
    // A new game shows at once: the program still takes input. It may still
    // be behind the input sent before the checkpoint, though: a click on
    // "Ajuda" it has not handled yet opens the help window after the
    // checkpoint closed what it saw, and that window takes the press.
    Trace(QStringLiteral("checkpoint: press on Novo Jogo"));
    QVERIFY2(game_.PressReaching(Middle(NovoJogoButton), QStringLiteral("btNovoJogo")), qPrintable(game_.Error()));
    const QStringList notNew
        = WaitUntilSeen([this] { return game_.View(); },
                        [this](const QImage& view) {
                            // An empty reading is not equal to 1 either, so an unclear board keeps
                            // the wait going.
                            if (BoardView::CurrentRow(view) == std::optional<int>(1) || !game_.IsRunning())
                                return QStringList();
                            return QStringList{QStringLiteral("\"Novo Jogo\" brought no clear row 1")};
                        },
                        ChangeWaitMs, seen, picturePrefix_);
    QVERIFY_NOTHING_WRONG(notNew);
    knownRow_ = 1;
    // By now `seen` holds the picture that passed the last wait, the new game at row 1.
    if (const QString file = TestSettings::SavedPicture(QStringLiteral("checkpoint-%1").arg(checkpoints_));
        !file.isEmpty())
        seen.save(file);
}

void TRealSoak::Play()
{
    qInfo("Seed %u, %d events (replay with TROVANA_TEST_REALSOAK_SEED=%u TROVANA_TEST_REALSOAK_EVENTS=%d)", seed_,
          events_, seed_, events_);
    // Seeded here and not in the constructor, so the draws start from the seed whenever Play is
    // called.
    random_.seed(seed_);
    std::vector<int> shares;
    for (const TEventShare& kind : EventShares)
        shares.push_back(kind.Share);
    std::discrete_distribution<int> pickKind(shares.begin(), shares.end());

    QElapsedTimer clock;
    clock.start();
    StartProgram();
    if (QTest::currentTestFailed())
        return;
    for (int event = 1; event <= events_; ++event) {
        event_ = event;
        const TEventShare& kind = EventShares[pickKind(random_)];
        const bool sent = Send(kind.Event);
        // No pause half the time, else a short one.
        const int pause = Below(2) ? 0 : 1 + Below(40);
        if (pause)
            QTest::qWait(pause);
        // A board that is gone takes the program with it.
        if (game_.IsRunning() && !game_.BoardShown() && !game_.EndsWithoutBoard()) {
            ShowTrace();
            QFAIL(qPrintable(QStringLiteral("after event %1 (%2) of seed %3: %4")
                                 .arg(event)
                                 .arg(kind.Name)
                                 .arg(seed_)
                                 .arg(game_.Error())));
        }
        if (!game_.IsRunning()) {
            // The rest of the round is skipped after a restart: if event 40 ends the program, the
            // next checkpoint comes no sooner than event 80.
            CheckEndAndRestart();
            if (QTest::currentTestFailed()) {
                qWarning("after event %d (%s) of seed %u", event, kind.Name, seed_);
                return;
            }
            continue;
        }
        QVERIFY2(sent, qPrintable(QStringLiteral("event %1 (%2) could not be sent").arg(event).arg(kind.Name)));
        const qsizetype helpWindows = game_.Windows(HelpCaption).size();
        QVERIFY2(helpWindows <= 1,
                 qPrintable(
                     QStringLiteral("%1 help windows after event %2 (%3)").arg(helpWindows).arg(event).arg(kind.Name)));
        if (event % EventsBetweenCheckpoints == 0) {
            Checkpoint();
            if (QTest::currentTestFailed()) {
                ShowTrace();
                ShowProgramLogTail();
                for (const QString& window : game_.DescribeDisplay())
                    qWarning("shown: %s", qPrintable(window));
                qWarning("at the checkpoint after event %d of seed %u", event, seed_);
                return;
            }
        } else if (event % 8 == 0 && game_.Windows(HelpCaption).isEmpty()) {
            // Aim the presses at the row the game has got to.
            const std::optional<int> row = BoardView::CurrentRow(game_.View());
            // Events 8, 16, 24 and 32 get here, while 40 goes to the checkpoint. A reading that is
            // missing or not above 0 leaves the old aim, since the shapes and slots are placed by
            // a row counted from 1.
            if (row && *row > 0)
                knownRow_ = *row;
        }
    }

    // The last run ends by the board's close request, as a player ends it.
    QVERIFY2(game_.CloseWindowsOverBoard(), "a window over the board does not close");
    if (game_.IsRunning()) {
        QVERIFY(game_.RequestClose(game_.Board()));
        const std::optional<int> exitCode = game_.WaitForExit(ChangeWaitMs);
        // One comparison covers both faults: no exit code at all and one other than 0.
        QVERIFY2(exitCode == std::optional<int>(0), qPrintable(game_.Log()));
        QVERIFY2(game_.SanitizerReports().isEmpty(), qPrintable(game_.Log()));
        CountPresses();
    }
    // This clock spans the whole session, restarts included, unlike runClock_.
    qInfo("%d events, %d runs of the program, %d checkpoints, %d presses on the program's widgets in %.1f s", events_,
          runs_, checkpoints_, widgetPresses_, clock.elapsed() / 1000.0);
}
