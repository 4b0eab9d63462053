// Soak test of the board window: long runs of random presses and clicks on the
// real board, with the window checked against what the player did after every
// single event, and thousands of whole games to show that memory stays flat.
//
// The suite runs both with a fixed seed. Other runs, from the build folder:
//
//   TROVANA_SOAK_FULL=1 ctest -R '^tst_soak$' --output-on-failure
//       the long run: 1,000,000 random events and 10,000 games (about six
//       minutes; '^tst_soak_asan$' runs it sanitized, about twelve)
//   TROVANA_SOAK_SEED=<n>     replays the run of seed n (every run prints its seed)
//   TROVANA_SOAK_EVENTS=<n>   number of random events of the soak run
//   TROVANA_SOAK_GAMES=<n>    number of games of the memory run
//
// The program can also be started by hand, with the platform the suite uses:
//   QT_QPA_PLATFORM=offscreen TROVANA_SOAK_SEED=7 tests/soak/tst_soak randomEvents
//
// A failure names the seed and the number of the event after which the board
// went wrong, with the events that led to it.
#include "boardfixture.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QWindow>

#include <algorithm>
#include <array>
#include <deque>
#include <random>
#include <utility>

#include <malloc.h>

namespace {

// ---------------------------------------------------------------------------
// Run size, seed and platform.

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

constexpr quint64 SuiteSeed = 20240605;

bool FullRun() { return qEnvironmentVariableIntValue("TROVANA_SOAK_FULL") != 0; }

qint64 Setting(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

quint64 Seed()
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable("TROVANA_SOAK_SEED").toULongLong(&ok);
    return ok ? value : SuiteSeed;
}

// The suite's sizes keep each variant of the whole program within a couple of
// minutes on a small machine; the sanitized build plays fewer games, as it
// does not judge resident memory (see memoryStaysFlat).
qint64 EventCount() { return Setting("TROVANA_SOAK_EVENTS", FullRun() ? 1'000'000 : 100'000); }
qint64 GameCount() { return Setting("TROVANA_SOAK_GAMES", FullRun() ? 10'000 : Sanitized ? 1'000 : 4'000); }

// Resident memory of this process in kilobytes.
qint64 ResidentKilobytes()
{
    // What the allocator holds free goes back to the system first, so that
    // the reading shows what is really in use.
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^VmRSS:\\s*(\\d+)\\s*kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// ---------------------------------------------------------------------------
// Qt warnings fail the soak.

QtMessageHandler PreviousHandler = nullptr;
QStringList CaughtWarnings;
bool WinMessageOnScreen = false;

// The offscreen platform has no window manager to hand a window's size limits
// to, and says so with this warning when a window of fixed size is shown: the
// win message, a message box, is such a window. The warning says nothing
// about the program, and the platform it runs on (xcb) does hand the limits
// on. It passes only while a win message is open; any other warning, and this
// one at any other moment, fails the soak.
const char* const OffscreenSizeHints = "This plugin does not support propagateSizeHints()";

void FailOnWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && WinMessageOnScreen && message == QLatin1String(OffscreenSizeHints)
        && QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    if (type == QtWarningMsg || type == QtCriticalMsg)
        CaughtWarnings << message;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
}

// ---------------------------------------------------------------------------
// What the board must show, worked out here and not taken from the rules.

const QColor Silver(192, 192, 192);
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const std::array<QColor, 6> CodeColour{QColor(0, 0, 255),   QColor(255, 255, 0), QColor(0, 255, 0),
                                        QColor(255, 0, 0),   QColor(255, 0, 255), QColor(0, 255, 255)};

using TCode = std::array<int, 4>; // slot 1 at index 0

const QStringList WinMessages{
    QStringLiteral("Golpe de mestre !!"), QStringLiteral("Boa estratégia !!"), QStringLiteral("Muito fácil !!"),
    QStringLiteral("Bem pensado !!"), QStringLiteral("Nada impossível de se resolver !!")};
const QString LuckyWinMessage = QStringLiteral("Pura Sorte !!!");

// Every slot judged alone: black where the colour stands at its own place,
// white where it is hidden at one of the other three places.
struct TMarkCount {
    int Blacks = 0;
    int Whites = 0;
};

TMarkCount Mark(const TCode& guess, const TCode& secret)
{
    TMarkCount count;
    for (int i = 0; i < 4; ++i) {
        if (guess[i] == secret[i]) {
            ++count.Blacks;
            continue;
        }
        for (int j = 0; j < 4; ++j)
            if (j != i && guess[i] == secret[j]) {
                ++count.Whites;
                break;
            }
    }
    return count;
}

TCode CodeOf(const TFour<TPegColor>& four)
{
    return {int(four[1]), int(four[2]), int(four[3]), int(four[4])};
}

QString CodeText(const TCode& code)
{
    return QStringLiteral("%1,%2,%3,%4").arg(code[0]).arg(code[1]).arg(code[2]).arg(code[3]);
}

QString ColourText(const QColor& colour)
{
    if (colour == Silver)
        return QStringLiteral("silver");
    if (colour == Black)
        return QStringLiteral("black");
    if (colour == White)
        return QStringLiteral("white");
    for (int code = 0; code < 6; ++code)
        if (colour == CodeColour[code])
            return QStringLiteral("code %1").arg(code);
    return colour.name();
}

// The game as the player's actions made it.
struct TModel {
    bool Running = false;
    int Row = 0;
    TCode Secret{};
    TCode Entry{};                  // codes of the entry slots; 0 where none was chosen
    std::array<bool, 4> Painted{};  // slots given a colour in this try
    int Choices = 0;
    int Selected = 0;
    std::array<bool, 4> WhiteOutline{};
    std::array<TCode, 11> Submitted{}; // tries of rows 1..10
    quint64 ClockReads = 0;            // reseeds of the source so far

    void Start(const TCode& secret)
    {
        Running = true;
        Row = 1;
        Secret = secret;
        Submitted = {};
        NewTry();
        ++ClockReads;
    }
    void NewTry()
    {
        Entry = {};
        Painted = {};
        Choices = 0;
        Selected = 1;
        WhiteOutline = {true, false, false, false};
    }
    bool SubmitEnabled() const { return Running && Choices == 4; }
};

bool IsPlain(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys, bool doubleClick)
{
    return button == Qt::LeftButton && held == Qt::LeftButton
        && !(keys & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) && !doubleClick;
}

// ---------------------------------------------------------------------------
// The components the soak looks at, found once per board by their names.

struct TParts {
    TCircleShape* Slot[5]{};     // 1..4
    TCircleShape* Colour[6]{};   // by code
    TCircleShape* Hidden[5]{};   // 1..4
    TCircleShape* Peg[11][5]{};  // row 1..10, slot 1..4
    TCircleShape* Hole[11][5]{}; // row 1..10, hole 1..4
    QWidget* Tampa = nullptr;
    QWidget* Lid = nullptr;
    QWidget* Bar = nullptr;
    QWidget* Entry = nullptr;
    QPushButton* Submit = nullptr;
    QPushButton* NewGame = nullptr;
    QPushButton* GiveUp = nullptr;
    QPushButton* Leave = nullptr;
    QWidget* Help = nullptr;
    QList<QWidget*> Inert; // shapes and panels without handlers

    void Find(const TBoardFixture& f)
    {
        auto name = [](const char* prefix, int a, int b = 0) {
            return QLatin1String(prefix) + QString::number(a) + (b ? QString::number(b) : QString());
        };
        Inert.clear();
        for (int n = 1; n <= 4; ++n) {
            Slot[n] = f.Shape(name("Atual", n));
            Hidden[n] = f.Shape(name("Segredo", n));
            Inert << Hidden[n];
        }
        for (int code = 0; code < 6; ++code)
            Colour[code] = f.Shape(QLatin1String(ColourShapeOfCode[code]));
        for (int row = 1; row <= 10; ++row) {
            Inert << f.Widget(name("pp", row)) << f.Widget(name("pr", row));
            for (int n = 1; n <= 4; ++n) {
                Peg[row][n] = f.Shape(name("p", row, n));
                Hole[row][n] = f.Shape(name("r", row, n));
                Inert << Peg[row][n] << Hole[row][n];
            }
        }
        Tampa = f.Widget(QStringLiteral("Tampa"));
        Lid = Tampa->parentWidget();
        Inert << Tampa << Lid;
        Bar = f.Widget(QStringLiteral("PainelCores"));
        Entry = f.Widget(QStringLiteral("Atual"));
        Submit = f.Button(QStringLiteral("btSubmeter"));
        NewGame = f.Button(QStringLiteral("btNovoJogo"));
        GiveUp = f.Button(QStringLiteral("Desisitir"));
        Leave = f.Button(QStringLiteral("btSair"));
        Help = f.Widget(QStringLiteral("sbHelp"));
    }
};

// ---------------------------------------------------------------------------
// The driver.

// How the events are mixed: the soak's broad mix, or whole games played
// mostly to their end for the memory run.
enum class TMix { Soak, Games };

// A press of the mouse as the player makes it.
struct TPress {
    Qt::MouseButton Button = Qt::LeftButton;
    Qt::KeyboardModifiers Keys;
    Qt::MouseButton Held = Qt::NoButton; // another button held down first
    bool DoubleClick = false;            // press, release, then the second press of a double click
};

// Direct: the event is sent to the component, as the board tests do.
// Window: it enters through the board's window at the component's place, as
// the window system delivers it; Qt then finds the component under the
// pointer, makes double clicks and keeps modal windows in front.
enum class TRoute { Direct, Window };

struct TStats {
    qint64 Events = 0;
    qint64 Presses = 0;
    qint64 PlainPresses = 0;
    qint64 DoubleClicks = 0;
    qint64 HeldPresses = 0;
    qint64 Submissions = 0;
    qint64 GamesStarted = 0;
    qint64 NewGameClicks = 0;
    qint64 GiveUps = 0;
    qint64 Losses = 0;
    qint64 HelpShown = 0;
    qint64 Leaves = 0;
    qint64 Rebuilds = 0;
    qint64 SwitchesAway = 0;
    std::array<qint64, 11> WinsAtRow{};
    QSet<QString> MessagesSeen;
    QSet<QString> PressKinds; // slot or colour shape, button, Shift/Ctrl/Alt

    qint64 Wins() const
    {
        qint64 sum = 0;
        for (qint64 n : WinsAtRow)
            sum += n;
        return sum;
    }
    QString Summary() const
    {
        QStringList rows;
        for (int row = 1; row <= 10; ++row)
            rows << QStringLiteral("%1:%2").arg(row).arg(WinsAtRow[row]);
        return QStringLiteral("%1 events (%2 presses, %3 plain, %4 double clicks, %5 with a button held), "
                              "%6 submissions, %7 games started (%8 by Novo Jogo, %9 boards built), "
                              "wins by row [%10] with %16 of the 6 win messages, %11 losses at row 10, "
                              "Desistir %12 times, help %13 times, Sair %14 times, "
                              "%15 switches to another window")
            .arg(Events).arg(Presses).arg(PlainPresses).arg(DoubleClicks).arg(HeldPresses).arg(Submissions)
            .arg(GamesStarted).arg(NewGameClicks).arg(Rebuilds + 1).arg(rows.join(' ')).arg(Losses).arg(GiveUps)
            .arg(HelpShown).arg(Leaves).arg(SwitchesAway).arg(MessagesSeen.size());
    }
};

class TSoak {
public:
    TSoak(quint64 seed, TMix mix)
        : seed_(seed),
          rng_(seed),
          clockBase_(std::mt19937_64(seed ^ 0x5DEECE66DULL)()),
          random_([this] { return clockBase_ + 0x9E3779B97F4A7C15ULL * ++clockReads_; }),
          mix_(mix)
    {
        // The source read the clock once as it was built.
        model_.ClockReads = clockReads_;
        guard_.setInterval(50);
        QObject::connect(&guard_, &QTimer::timeout, &guard_, [this] { CloseUnexpectedModal(); });
        guard_.start();
    }

    const TStats& Stats() const { return stats_; }

    // Builds the board and shows it; its first activation starts a game.
    QString Build()
    {
        f_.Board.reset();
        f_.Board = std::make_unique<TGame>(nullptr, random_);
        parts_.Find(f_);
        f_.Board->show();
        f_.Board->activateWindow();
        if (!QTest::qWaitForWindowActive(f_.Board.get()))
            return QStringLiteral("the board did not become active");
        // The board is built once and keeps its components: their number
        // stays as it is now for as long as the board lives.
        boardObjects_ = f_.Board->findChildren<QObject*>().size();
        windows_ = QApplication::topLevelWidgets().size();
        return GameStarted();
    }

    // One random event, then every check. Returns what went wrong, if anything.
    QString Step()
    {
        ++stats_.Events;
        QString failure = model_.Running ? RunningEvent() : EndedEvent();
        if (failure.isEmpty())
            failure = Check();
        if (!failure.isEmpty())
            return Report(failure);
        return {};
    }

private:
    // ----- choosing the event

    int Roll(int below) { return int(std::uniform_int_distribution<int>(0, below - 1)(rng_)); }
    bool Chance(int perMille) { return Roll(1000) < perMille; }

    QString RunningEvent()
    {
        const bool games = mix_ == TMix::Games;
        int roll = Roll(1000);
        auto take = [&roll](int share) {
            roll -= share;
            return roll < 0;
        };
        if (take(games ? 820 : 430))
            return PlanStep();
        if (take(games ? 100 : 300))
            return RandomPress(Chance(500) ? Slot(1 + Roll(4)) : Colour(Roll(6)));
        if (take(games ? 30 : 130))
            return ClickSubmit();
        if (take(games ? 10 : 50))
            return PressInert();
        if (take(games ? 0 : 40))
            return OtherButtonOnPushButton();
        if (take(games ? 6 : 2))
            return ClickNewGame();
        if (take(games ? 6 : 2))
            return ClickGiveUp();
        if (take(games ? 4 : 3))
            return OpenHelp();
        if (take(games ? 3 : 2))
            return SwitchAway();
        if (take(1))
            return Leave();
        return PlanStep();
    }

    QString EndedEvent()
    {
        if (mix_ == TMix::Games)
            return ClickNewGame();
        int roll = Roll(1000);
        auto take = [&roll](int share) {
            roll -= share;
            return roll < 0;
        };
        if (take(250))
            return ClickNewGame();
        if (take(250))
            return RandomPress(Chance(500) ? Slot(1 + Roll(4)) : Colour(Roll(6)));
        if (take(150))
            return ClickSubmit();
        if (take(100))
            return ClickGiveUp();
        if (take(100))
            return PressInert();
        if (take(100))
            return OtherButtonOnPushButton();
        if (take(20))
            return OpenHelp();
        if (take(20))
            return SwitchAway();
        if (take(5))
            return Leave();
        return ClickNewGame();
    }

    // The try the driver means to play: a list of (slot, code) choices made
    // with plain presses. Some tries play the hidden code, so that games are
    // won at every row; some leave slots unpainted or paint one slot again.
    void NewPlan()
    {
        plan_.clear();
        const int kind = Roll(100);
        const int winShare = mix_ == TMix::Games ? 18 : 12;
        std::array<int, 4> order{1, 2, 3, 4};
        std::shuffle(order.begin(), order.end(), rng_);
        if (kind < winShare) {
            for (int slot : order)
                plan_.push_back({slot, model_.Secret[slot - 1]});
        } else if (kind < winShare + 10) {
            // Four or more choices on fewer slots: the others stay silver
            // and are scored as code 0.
            const int used = 1 + Roll(3);
            const int choices = 4 + Roll(3);
            for (int n = 0; n < choices; ++n)
                plan_.push_back({order[Roll(used)], Roll(6)});
        } else {
            for (int slot : order)
                plan_.push_back({slot, Roll(6)});
            for (int extra = Roll(3) == 0 ? 1 + Roll(2) : 0; extra > 0; --extra)
                plan_.push_back({1 + Roll(4), Roll(6)});
        }
        planRow_ = model_.Row;
        planGame_ = stats_.GamesStarted;
    }

    QString PlanStep()
    {
        if (planRow_ != model_.Row || planGame_ != stats_.GamesStarted)
            NewPlan();
        if (plan_.empty())
            return ClickSubmit();
        const auto [slot, code] = plan_.front();
        if (model_.Selected != slot)
            return Press(Slot(slot), TPress{}, AnyRoute());
        plan_.pop_front();
        return Press(Colour(code), TPress{}, AnyRoute());
    }

    QString RandomPress(TCircleShape* target)
    {
        static const Qt::MouseButton Buttons[3] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        TPress press;
        press.Button = Buttons[Roll(2) == 0 ? 0 : 1 + Roll(2)];
        if (Chance(250))
            press.Keys |= Qt::ShiftModifier;
        if (Chance(250))
            press.Keys |= Qt::ControlModifier;
        if (Chance(250))
            press.Keys |= Qt::AltModifier;
        if (Chance(200)) {
            Qt::MouseButton held;
            do
                held = Buttons[Roll(3)];
            while (held == press.Button);
            press.Held = held;
        }
        press.DoubleClick = Chance(200);
        return Press(target, press, AnyRoute());
    }

    TRoute AnyRoute() { return Roll(2) ? TRoute::Window : TRoute::Direct; }

    TCircleShape* Slot(int n) const { return parts_.Slot[n]; }
    TCircleShape* Colour(int code) const { return parts_.Colour[code]; }

    // ----- delivering events

    QWindow* Window() const { return f_.Board->windowHandle(); }

    // A point well inside the component, in its own coordinates.
    QPoint Inside(const QWidget* target)
    {
        const QRect area = target->rect();
        return area.center() + QPoint(Roll(area.width() / 3 + 1) - area.width() / 6,
                                      Roll(area.height() / 3 + 1) - area.height() / 6);
    }

    void Note(const QString& event)
    {
        recent_.push_back(QStringLiteral("%1: %2").arg(stats_.Events).arg(event));
        if (recent_.size() > 24)
            recent_.pop_front();
    }

    static QString PressText(const TPress& press)
    {
        static const QMap<int, QString> Names{
            {Qt::LeftButton, "left"}, {Qt::RightButton, "right"}, {Qt::MiddleButton, "middle"}};
        QString text = Names.value(press.Button);
        if (press.Keys & Qt::ShiftModifier)
            text += QStringLiteral("+shift");
        if (press.Keys & Qt::ControlModifier)
            text += QStringLiteral("+ctrl");
        if (press.Keys & Qt::AltModifier)
            text += QStringLiteral("+alt");
        if (press.Held != Qt::NoButton)
            text += QStringLiteral(" with %1 held").arg(Names.value(press.Held));
        if (press.DoubleClick)
            text += QStringLiteral(", double click");
        return text;
    }

    // A press on a colour shape or an entry slot. Such a shape can be reached
    // only while the colour bar and the entry row are shown; when they are
    // not, the press lands on whatever lies at the same place.
    QString Press(TCircleShape* target, const TPress& press, TRoute route)
    {
        const bool reachable = model_.Running;
        if (!reachable)
            route = TRoute::Window;
        Note(QStringLiteral("%1 press on %2 (%3)")
                 .arg(PressText(press), target->objectName(),
                      route == TRoute::Window ? QStringLiteral("through the window") : QStringLiteral("direct")));
        ++stats_.Presses;
        stats_.DoubleClicks += press.DoubleClick;
        stats_.HeldPresses += press.Held != Qt::NoButton;
        stats_.PlainPresses += press.Held == Qt::NoButton && !press.DoubleClick
            && IsPlain(press.Button, press.Button, press.Keys, false);
        const bool onSlot = target == Slot(1) || target == Slot(2) || target == Slot(3) || target == Slot(4);
        // Shift, Ctrl and Alt are three neighbouring bits of the keys.
        const int keys = int(press.Keys) >> 25 & 7;
        stats_.PressKinds.insert(
            QStringLiteral("%1 %2 %3").arg(onSlot ? "slot" : "colour").arg(int(press.Button)).arg(keys));

        Deliver(target, press, route);

        if (!reachable)
            return {};
        // What the board saw, press by press.
        Qt::MouseButtons held;
        if (press.Held != Qt::NoButton) {
            held |= press.Held;
            Pressed(target, press.Held, held, press.Keys, false);
        }
        held |= press.Button;
        Pressed(target, press.Button, held, press.Keys, false);
        if (press.DoubleClick)
            Pressed(target, press.Button, held, press.Keys, true);
        return {};
    }

    void Deliver(QWidget* target, const TPress& press, TRoute route)
    {
        const QPoint local = Inside(target);
        if (route == TRoute::Direct) {
            if (press.Held != Qt::NoButton)
                QTest::mousePress(target, press.Held, press.Keys, local);
            QTest::mousePress(target, press.Button, press.Keys, local);
            QTest::mouseRelease(target, press.Button, press.Keys, local);
            if (press.DoubleClick) {
                QTest::mouseDClick(target, press.Button, press.Keys, local);
                QTest::mouseRelease(target, press.Button, press.Keys, local);
            }
            if (press.Held != Qt::NoButton)
                QTest::mouseRelease(target, press.Held, press.Keys, local);
            return;
        }
        const QPoint at = target->mapTo(f_.Board.get(), local);
        if (press.Held != Qt::NoButton)
            QTest::mousePress(Window(), press.Held, press.Keys, at);
        if (press.DoubleClick)
            QTest::mouseDClick(Window(), press.Button, press.Keys, at); // press, release, press, release
        else
            QTest::mouseClick(Window(), press.Button, press.Keys, at);
        if (press.Held != Qt::NoButton)
            QTest::mouseRelease(Window(), press.Held, press.Keys, at);
    }

    // One press as the board's handler sees it.
    void Pressed(TCircleShape* target, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys,
                 bool doubleClick)
    {
        const bool plain = IsPlain(button, held, keys, doubleClick);
        for (int n = 1; n <= 4; ++n) {
            if (target != Slot(n))
                continue;
            model_.WhiteOutline[model_.Selected - 1] = false;
            if (plain)
                model_.Selected = n;
            model_.WhiteOutline[model_.Selected - 1] = true;
            return;
        }
        if (!plain)
            return;
        for (int code = 0; code < 6; ++code) {
            if (target != Colour(code))
                continue;
            model_.Entry[model_.Selected - 1] = code;
            model_.Painted[model_.Selected - 1] = true;
            model_.Choices = std::min(4, model_.Choices + 1);
        }
    }

    // A left click on a push button, direct or through the window. A click
    // on a disabled button can only come through the window.
    // Keys held with it change nothing.
    void Click(QWidget* button, TRoute route)
    {
        Qt::KeyboardModifiers keys;
        if (Chance(100))
            keys = Qt::KeyboardModifiers::fromInt(int(Qt::ShiftModifier) << Roll(3)); // Shift, Ctrl or Alt
        if (route == TRoute::Direct && button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton, keys, Inside(button));
        else
            QTest::mouseClick(Window(), Qt::LeftButton, keys, button->mapTo(f_.Board.get(), Inside(button)));
    }

    QString ClickSubmit()
    {
        const TRoute route = AnyRoute();
        Note(QStringLiteral("click on Submeter (%1)").arg(model_.SubmitEnabled() ? "enabled" : "disabled"));
        if (!model_.SubmitEnabled()) {
            Click(parts_.Submit, TRoute::Window);
            return {};
        }
        ++stats_.Submissions;
        const int row = model_.Row;
        const TCode guess = model_.Entry;
        const bool won = Mark(guess, model_.Secret).Blacks == 4;
        QString failure;
        if (won) {
            QString text;
            WinMessageOnScreen = true;
            failure = WithModal(
                [&] { Click(parts_.Submit, route); },
                [&](QWidget* modal) { return InspectWinMessage(modal, row, text); },
                [&](QWidget* modal) { CloseWinMessage(modal); });
            WinMessageOnScreen = false;
            stats_.MessagesSeen.insert(text);
            ++stats_.WinsAtRow[row];
        } else {
            Click(parts_.Submit, route);
        }
        model_.Submitted[row] = guess;
        ++model_.ClockReads;
        model_.Row = row + 1;
        model_.Entry = {};
        model_.Painted = {};
        model_.Choices = 0;
        model_.Selected = 1;
        if (!won && row == 10)
            ++stats_.Losses;
        if (won || row == 10) {
            model_.Running = false;
        } else {
            model_.WhiteOutline = {true, false, false, false};
        }
        if (failure.isEmpty() && won)
            failure = BackFromModal();
        return failure;
    }

    QString ClickNewGame()
    {
        Note(QStringLiteral("click on Novo Jogo"));
        ++stats_.NewGameClicks;
        Click(parts_.NewGame, AnyRoute());
        return GameStarted();
    }

    QString ClickGiveUp()
    {
        Note(QStringLiteral("click on Desistir"));
        ++stats_.GiveUps;
        Click(parts_.GiveUp, AnyRoute());
        model_.Running = false;
        return {};
    }

    // Presses on shapes and panels that take no input.
    QString PressInert()
    {
        // Only where the shape or panel is in view: the entry row and the
        // colour bar cover some of them.
        QWidget* target = nullptr;
        QPoint at;
        for (int attempt = 0; attempt < 8 && !target; ++attempt) {
            QWidget* candidate = parts_.Inert.at(Roll(int(parts_.Inert.size())));
            at = candidate->mapTo(f_.Board.get(), Inside(candidate));
            if (candidate->isVisible() && f_.Board->childAt(at) == candidate)
                target = candidate;
        }
        if (!target)
            return {};
        static const Qt::MouseButton Buttons[3] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        const Qt::MouseButton button = Buttons[Roll(3)];
        const QString name = target->objectName();
        Note(QStringLiteral("press on %1").arg(name.isEmpty() ? QStringLiteral("the lid panel") : name));
        if (Chance(200))
            QTest::mouseDClick(Window(), button, {}, at);
        else
            QTest::mouseClick(Window(), button, {}, at);
        return {};
    }

    // The right or middle button on a push button or the help button:
    // nothing happens (only the left button clicks, keys held or not).
    QString OtherButtonOnPushButton()
    {
        QWidget* buttons[] = {parts_.Submit, parts_.NewGame, parts_.GiveUp, parts_.Leave, parts_.Help};
        QWidget* button = buttons[Roll(5)];
        const Qt::MouseButton which = Roll(2) ? Qt::RightButton : Qt::MiddleButton;
        Note(QStringLiteral("%1 click on %2").arg(which == Qt::RightButton ? "right" : "middle", button->objectName()));
        QTest::mouseClick(Window(), which, Chance(300) ? Qt::ShiftModifier : Qt::NoModifier,
                          button->mapTo(f_.Board.get(), Inside(button)));
        return {};
    }

    QString OpenHelp()
    {
        Note(QStringLiteral("click on Ajuda"));
        ++stats_.HelpShown;
        const TRoute route = AnyRoute();
        QString failure = WithModal(
            [&] {
                if (route == TRoute::Direct)
                    QTest::mouseClick(parts_.Help, Qt::LeftButton, {}, Inside(parts_.Help));
                else
                    Click(parts_.Help, TRoute::Window);
            },
            [&](QWidget* modal) { return InspectHelp(modal); },
            [&](QWidget* modal) {
                if (Roll(2))
                    QTest::keyClick(modal, Qt::Key_Escape);
                else
                    modal->close();
            });
        if (failure.isEmpty())
            failure = BackFromModal();
        return failure;
    }

    // The player works in another window and comes back: no game starts.
    QString SwitchAway()
    {
        Note(QStringLiteral("another window active, then the board again"));
        ++stats_.SwitchesAway;
        QWidget other;
        other.resize(120, 80);
        other.show();
        other.activateWindow();
        if (!QTest::qWaitForWindowActive(&other))
            return QStringLiteral("the other window did not become active");
        other.close();
        return Reactivate();
    }

    // "Sair" closes the board. The program would end there; the soak goes on
    // either with the same board shown again, whose game then goes on as it
    // was, or with a new board, as the program's next start would build it.
    QString Leave()
    {
        Note(QStringLiteral("click on Sair"));
        ++stats_.Leaves;
        const TGameState before = f_.Board->State();
        Click(parts_.Leave, AnyRoute());
        if (f_.Board->isVisible())
            return QStringLiteral("Sair did not close the board");
        if (QString failure = CompareState(before); !failure.isEmpty())
            return QStringLiteral("Sair changed the game: ") + failure;
        if (clockReads_ != model_.ClockReads)
            return QStringLiteral("Sair reseeded the source");
        // The memory run always builds a new board: Qt keeps a connection
        // more each time a window that was hidden while active is activated
        // again (any window, the program's or not), and the program itself
        // never shows its board again once closed.
        if (mix_ == TMix::Soak && Roll(2)) {
            Note(QStringLiteral("the same board shown again"));
            f_.Board->show();
            return Reactivate();
        }
        Note(QStringLiteral("a new board built"));
        ++stats_.Rebuilds;
        return Build();
    }

    QString Reactivate()
    {
        f_.Board->activateWindow();
        if (!QTest::qWaitForWindowActive(f_.Board.get()))
            return QStringLiteral("the board did not become active again");
        return {};
    }

    // A game has just started: the new hidden code comes from the rules and
    // is held from here on.
    QString GameStarted()
    {
        ++stats_.GamesStarted;
        const TCode secret = CodeOf(f_.Board->State().Secret);
        for (int i = 0; i < 4; ++i) {
            if (secret[i] < 0 || secret[i] > 5)
                return QStringLiteral("hidden code %1 holds a code outside 0..5").arg(CodeText(secret));
            for (int j = 0; j < i; ++j)
                if (secret[i] == secret[j])
                    return QStringLiteral("hidden code %1 holds a code twice").arg(CodeText(secret));
        }
        model_.Start(secret);
        return {};
    }

    // ----- modal windows

    // Runs `open`, which must open a modal window; `inspect` looks at it (and
    // answers what is wrong), `close` closes it.
    QString WithModal(const std::function<void()>& open, const std::function<QString(QWidget*)>& inspect,
                      const std::function<void(QWidget*)>& close)
    {
        QString failure;
        {
            modalExpected_ = true;
            TModalWatch watch([&](QWidget* modal) { failure = inspect(modal); }, close);
            open();
            modalExpected_ = false;
            if (!watch.Done())
                return QStringLiteral("no modal window opened");
        }
        if (!failure.isEmpty())
            return failure;
        if (QApplication::activeModalWidget())
            return QStringLiteral("a modal window stayed open");
        // A window built for one showing is gone once it has closed.
        if (!f_.Board->findChildren<QDialog*>().isEmpty())
            return QStringLiteral("a closed modal window was kept: %1")
                .arg(f_.Board->findChildren<QDialog*>().first()->metaObject()->className());
        return {};
    }

    // While a modal window is open the board takes no input: clicks on
    // "Novo Jogo", "Sair", a colour and an entry slot change nothing.
    QString PressBoardBehind(QWidget* modal)
    {
        const TGameState before = f_.Board->State();
        const quint64 reads = clockReads_;
        QWidget* targets[] = {parts_.NewGame, parts_.Leave, parts_.Colour[Roll(6)], parts_.Slot[1 + Roll(4)]};
        for (QWidget* target : targets)
            QTest::mouseClick(Window(), Qt::LeftButton, {}, target->mapTo(f_.Board.get(), Inside(target)));
        if (QApplication::activeModalWidget() != modal)
            return QStringLiteral("the modal window lost its place");
        if (!f_.Board->isVisible())
            return QStringLiteral("a click behind the modal window closed the board");
        if (reads != clockReads_)
            return QStringLiteral("a click behind the modal window started a game");
        if (QString failure = CompareState(before); !failure.isEmpty())
            return QStringLiteral("a click behind the modal window changed the game: ") + failure;
        return {};
    }

    QString InspectHelp(QWidget* modal)
    {
        if (!qobject_cast<QDialog*>(modal) || qobject_cast<QMessageBox*>(modal))
            return QStringLiteral("Ajuda opened a %1").arg(modal->metaObject()->className());
        if (modal->parentWidget() != f_.Board.get())
            return QStringLiteral("the help window is not owned by the board");
        return PressBoardBehind(modal);
    }

    QString InspectWinMessage(QWidget* modal, int row, QString& text)
    {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return QStringLiteral("a win at row %1 opened a %2").arg(row).arg(modal->metaObject()->className());
        text = box->text();
        if (row == 1 ? text != LuckyWinMessage : !WinMessages.contains(text))
            return QStringLiteral("a win at row %1 says \"%2\"").arg(row).arg(text);
        if (box->buttons().size() != 1 || !box->defaultButton() || box->defaultButton() != box->escapeButton())
            return QStringLiteral("the win message needs one button, both default and escape");
        // The code is uncovered behind the message.
        for (int i = 1; i <= 4; ++i)
            if (!parts_.Hidden[i]->isVisible() || parts_.Hidden[i]->brushColor() != CodeColour[model_.Secret[i - 1]])
                return QStringLiteral("the hidden code is not uncovered behind the win message");
        if (parts_.Bar->isVisible() || parts_.Entry->isVisible())
            return QStringLiteral("the colour bar or entry row is shown behind the win message");
        return PressBoardBehind(modal);
    }

    void CloseWinMessage(QWidget* modal)
    {
        auto* box = static_cast<QMessageBox*>(modal);
        switch (Roll(4)) {
        case 0:
            QTest::mouseClick(box->defaultButton(), Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        default:
            box->close(); // its close box
            break;
        }
    }

    // The offscreen platform hands activation back to no window when a
    // modal one closes; a window system would give it to the board.
    QString BackFromModal() { return Reactivate(); }

    // A modal window that no event of the soak should have opened is closed,
    // and the soak fails.
    void CloseUnexpectedModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modalExpected_)
            return;
        unexpected_ << QStringLiteral("an unexpected %1 opened: \"%2\"")
                           .arg(modal->metaObject()->className(),
                                qobject_cast<QMessageBox*>(modal) ? static_cast<QMessageBox*>(modal)->text()
                                                                  : modal->windowTitle());
        modal->close();
    }

    // ----- checks

    QString CompareState(const TGameState& before) const
    {
        const TGameState& now = f_.Board->State();
        if (now.Row != before.Row || now.ChoiceCount != before.ChoiceCount || now.SelectedSlot != before.SelectedSlot
            || now.EntryCodes != before.EntryCodes || now.Secret != before.Secret)
            return QStringLiteral("row %1 -> %2, choices %3 -> %4, selected %5 -> %6")
                .arg(before.Row).arg(now.Row).arg(before.ChoiceCount).arg(now.ChoiceCount)
                .arg(before.SelectedSlot).arg(now.SelectedSlot);
        return {};
    }

    // Everything the board shows, against what the player did.
    QString Check() const
    {
        if (!unexpected_.isEmpty())
            return unexpected_.join("; ");
        if (!CaughtWarnings.isEmpty())
            return QStringLiteral("Qt warned: ") + CaughtWarnings.join(" | ");
        if (QApplication::activeModalWidget())
            return QStringLiteral("a modal window is open");
        if (!f_.Board->isVisible())
            return QStringLiteral("the board is not shown");
        if (const qsizetype objects = f_.Board->findChildren<QObject*>().size(); objects != boardObjects_)
            return QStringLiteral("the board holds %1 objects, %2 when it was built").arg(objects).arg(boardObjects_);
        if (QApplication::topLevelWidgets().size() != windows_)
            return QStringLiteral("%1 windows, %2 when the board was built")
                .arg(QApplication::topLevelWidgets().size()).arg(windows_);

        const TModel& m = model_;
        const TGameState& s = f_.Board->State();
        if (clockReads_ != m.ClockReads)
            return QStringLiteral("the source was reseeded %1 times, expected %2").arg(clockReads_).arg(m.ClockReads);
        if (CodeOf(s.Secret) != m.Secret)
            return QStringLiteral("hidden code %1 changed to %2").arg(CodeText(m.Secret), CodeText(CodeOf(s.Secret)));
        if (s.Row != m.Row)
            return QStringLiteral("row %1, expected %2").arg(s.Row).arg(m.Row);
        if (s.ChoiceCount != m.Choices)
            return QStringLiteral("%1 choices, expected %2").arg(s.ChoiceCount).arg(m.Choices);
        if (s.SelectedSlot != m.Selected)
            return QStringLiteral("slot %1 selected, expected %2").arg(s.SelectedSlot).arg(m.Selected);
        if (CodeOf(s.EntryCodes) != m.Entry)
            return QStringLiteral("entry codes %1, expected %2").arg(CodeText(CodeOf(s.EntryCodes)), CodeText(m.Entry));

        if (parts_.Submit->isEnabled() != m.SubmitEnabled())
            return QStringLiteral("Submeter %1 with %2 choices, game %3")
                .arg(parts_.Submit->isEnabled() ? "enabled" : "disabled")
                .arg(m.Choices)
                .arg(m.Running ? "running" : "over");
        if (parts_.Bar->isVisible() != m.Running || parts_.Entry->isVisible() != m.Running)
            return QStringLiteral("colour bar %1, entry row %2, game %3")
                .arg(parts_.Bar->isVisible() ? "shown" : "hidden", parts_.Entry->isVisible() ? "shown" : "hidden",
                     m.Running ? "running" : "over");

        // The hidden pegs carry the code all the time; they show only once
        // the game is over, in front of the lid picture.
        for (int i = 1; i <= 4; ++i) {
            if (parts_.Hidden[i]->isVisible() == m.Running)
                return QStringLiteral("Segredo%1 %2 while the game is %3")
                    .arg(i).arg(m.Running ? "shown" : "hidden", m.Running ? "running" : "over");
            if (parts_.Hidden[i]->brushColor() != CodeColour[m.Secret[i - 1]])
                return QStringLiteral("Segredo%1 is %2, hidden code %3")
                    .arg(i).arg(ColourText(parts_.Hidden[i]->brushColor()), CodeText(m.Secret));
        }
        if (!parts_.Tampa->isVisible())
            return QStringLiteral("the lid picture is not shown");
        const QObjectList lid = parts_.Lid->children();
        const qsizetype tampaAt = lid.indexOf(parts_.Tampa);
        qsizetype pegsFrom = lid.size(), pegsTo = -1;
        for (int i = 1; i <= 4; ++i) {
            pegsFrom = std::min(pegsFrom, lid.indexOf(parts_.Hidden[i]));
            pegsTo = std::max(pegsTo, lid.indexOf(parts_.Hidden[i]));
        }
        if (m.Running ? tampaAt < pegsTo : tampaAt > pegsFrom)
            return QStringLiteral("the lid picture is %1 the hidden pegs while the game is %2")
                .arg(m.Running ? "not in front of" : "not behind", m.Running ? "running" : "over");

        if (m.Running) {
            const int panelTop = 460 - 41 * m.Row;
            if (parts_.Entry->geometry().topLeft() != QPoint(55, panelTop + 3))
                return QStringLiteral("entry row at %1,%2 on row %3")
                    .arg(parts_.Entry->x()).arg(parts_.Entry->y()).arg(m.Row);
            if (parts_.Bar->geometry().topLeft() != QPoint(54, panelTop - 39 - 1))
                return QStringLiteral("colour bar at %1,%2 on row %3")
                    .arg(parts_.Bar->x()).arg(parts_.Bar->y()).arg(m.Row);
            for (int n = 1; n <= 4; ++n) {
                const QColor fill = m.Painted[n - 1] ? CodeColour[m.Entry[n - 1]] : Silver;
                if (Slot(n)->brushColor() != fill)
                    return QStringLiteral("Atual%1 is %2, expected %3")
                        .arg(n).arg(ColourText(Slot(n)->brushColor()), ColourText(fill));
                const QColor outline = m.WhiteOutline[n - 1] ? White : Black;
                if (Slot(n)->penColor() != outline)
                    return QStringLiteral("Atual%1 outlined %2, expected %3 (slot %4 selected)")
                        .arg(n).arg(ColourText(Slot(n)->penColor()), ColourText(outline)).arg(m.Selected);
            }
            // Nothing covers the colour shapes and the entry slots: the
            // player reaches each of them at its centre.
            for (TCircleShape* shape : {Slot(1), Slot(2), Slot(3), Slot(4), Colour(0), Colour(1), Colour(2),
                                        Colour(3), Colour(4), Colour(5)})
                if (f_.Board->childAt(shape->mapTo(f_.Board.get(), shape->rect().center())) != shape)
                    return QStringLiteral("%1 is covered").arg(shape->objectName());
        }

        // The rows below the current one hold the tries, the others are empty.
        for (int row = 1; row <= 10; ++row) {
            const bool played = row < m.Row;
            TMarkCount shown;
            for (int n = 1; n <= 4; ++n) {
                const QColor peg = parts_.Peg[row][n]->brushColor();
                const QColor expected = played ? CodeColour[m.Submitted[row][n - 1]] : Silver;
                if (peg != expected)
                    return QStringLiteral("p%1%2 is %3, expected %4")
                        .arg(row).arg(n).arg(ColourText(peg), ColourText(expected));
                const QColor hole = parts_.Hole[row][n]->brushColor();
                if (hole == Black)
                    ++shown.Blacks;
                else if (hole == White)
                    ++shown.Whites;
                else if (hole != Silver)
                    return QStringLiteral("r%1%2 is %3").arg(row).arg(n).arg(ColourText(hole));
            }
            const TMarkCount expected = played ? Mark(m.Submitted[row], m.Secret) : TMarkCount{};
            if (shown.Blacks != expected.Blacks || shown.Whites != expected.Whites)
                return QStringLiteral("row %1 (try %2, hidden %3) shows %4 black and %5 white, expected %6 and %7")
                    .arg(row).arg(CodeText(m.Submitted[row]), CodeText(m.Secret))
                    .arg(shown.Blacks).arg(shown.Whites).arg(expected.Blacks).arg(expected.Whites);
        }
        return {};
    }

    // The events that led to a failure go to the log, the failure itself to
    // the test's verdict.
    QString Report(const QString& failure) const
    {
        qInfo("the last events before the failure:");
        for (const QString& event : recent_)
            qInfo("  %s", qPrintable(event));
        return QStringLiteral("after event %1 of the run with seed %2 (replay with TROVANA_SOAK_SEED=%2): %3")
            .arg(stats_.Events).arg(seed_).arg(failure);
    }

    quint64 seed_;
    std::mt19937_64 rng_;
    quint64 clockBase_;
    quint64 clockReads_ = 0;
    TClockRandom random_;
    TMix mix_;
    TBoardFixture f_;
    TParts parts_;
    TModel model_;
    TStats stats_;
    std::deque<std::pair<int, int>> plan_;
    int planRow_ = -1;
    qint64 planGame_ = -1;
    std::deque<QString> recent_;
    QStringList unexpected_;
    QTimer guard_;
    bool modalExpected_ = false;
    qsizetype boardObjects_ = 0;
    qsizetype windows_ = 0;
};

} // namespace

class TSoakTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CaughtWarnings.clear();
        PreviousHandler = qInstallMessageHandler(FailOnWarnings);
    }

    void cleanupTestCase() { qInstallMessageHandler(PreviousHandler); }

    // A warning after the last event of a run still fails it.
    void cleanup()
    {
        const QStringList caught = std::exchange(CaughtWarnings, {});
        if (!QTest::currentTestFailed())
            QVERIFY2(caught.isEmpty(), qPrintable(caught.join(" | ")));
    }

    // Random presses and clicks of every kind on the real board, with every
    // check after every event.
    void randomEvents()
    {
        const quint64 seed = Seed();
        const qint64 events = EventCount();
        qInfo("soak of %lld events, seed %llu (replay with TROVANA_SOAK_SEED=%llu)", events, seed, seed);
        TSoak soak(seed, TMix::Soak);
        QString failure = soak.Build();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        while (soak.Stats().Events < events) {
            failure = soak.Step();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        const TStats& stats = soak.Stats();
        qInfo("%s", qPrintable(stats.Summary()));

        // The run reached what it is meant to try: every button with every
        // set of keys on the shapes, wins, losses and every other way out of
        // a game. Short runs asked for by hand may not.
        if (events >= 20'000) {
            QCOMPARE(stats.PressKinds.size(), 2 * 3 * 8); // on slots and colours, three buttons, eight sets of keys
            QVERIFY(stats.DoubleClicks > 0 && stats.HeldPresses > 0);
            QVERIFY(stats.Wins() > 0);
            QVERIFY(stats.WinsAtRow[1] > 0);
            QCOMPARE(stats.MessagesSeen.size(), 6);
            QVERIFY(stats.Losses > 0);
            QVERIFY(stats.GiveUps > 0 && stats.NewGameClicks > 0);
            QVERIFY(stats.HelpShown > 0 && stats.Leaves > 0);
        }
    }

    // Thousands of whole games: resident memory after a warm-up and at the
    // end stay close.
    void memoryStaysFlat()
    {
        const quint64 seed = Seed();
        const qint64 games = GameCount();
        const qint64 warmUp = std::max<qint64>(100, games / 10);
        qInfo("%lld games after %lld to warm up, seed %llu (replay with TROVANA_SOAK_SEED=%llu)", games, warmUp,
              seed, seed);
        // Qt 6.4 keeps the text key of every pixmap it has ever put in its
        // pixmap cache, also once the pixmap itself has been dropped; the
        // style and the icons key their pixmaps by palette and icon, and every
        // new window (each help window, each new board) brings new ones, so
        // those keys pile up at some hundred bytes per window. That is Qt's,
        // not the program's: the run turns the cache off, which changes
        // nothing but the speed of drawing.
        const int cacheLimit = QPixmapCache::cacheLimit();
        QPixmapCache::setCacheLimit(0);
        const auto restoreCache = qScopeGuard([cacheLimit] { QPixmapCache::setCacheLimit(cacheLimit); });
        TSoak soak(seed, TMix::Games);
        QString failure = soak.Build();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        while (soak.Stats().GamesStarted <= warmUp) {
            failure = soak.Step();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        const qint64 before = ResidentKilobytes();
        QStringList samples;
        for (int tenth = 1; tenth <= 10; ++tenth) {
            while (soak.Stats().GamesStarted <= warmUp + games * tenth / 10) {
                failure = soak.Step();
                QVERIFY2(failure.isEmpty(), qPrintable(failure));
            }
            samples << QString::number(ResidentKilobytes());
        }
        const qint64 after = ResidentKilobytes();
        qInfo("resident memory after each tenth of the games, in kB: %s", qPrintable(samples.join(' ')));
        qInfo("%s", qPrintable(soak.Stats().Summary()));
        qInfo("resident memory %lld kB after the warm-up, %lld kB after %lld more games (%+lld kB)", before, after,
              games, after - before);
        QVERIFY(before > 0 && after > 0);
        if (Sanitized) {
            qInfo("resident memory is not judged in this build: AddressSanitizer holds freed memory back for a "
                  "while; LeakSanitizer looks for lost memory at the end instead");
            return;
        }
        // Over 10,000 games the readings move by a few tens of kB: pages the
        // allocator keeps for its own books, and the few bytes Qt's
        // accessibility cache keeps for each window once shown. A leak of a
        // window, a message box or a board row shows in hundreds of kB after
        // a thousand games.
        const qint64 slackKilobytes = 256;
        QVERIFY2(after - before <= slackKilobytes,
                 qPrintable(QStringLiteral("resident memory grew by %1 kB").arg(after - before)));
    }
};

int main(int argc, char** argv)
{
    // Qt Test stops a test function after five minutes; the long run needs more.
    if (FullRun() && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(24 * 3600 * 1000));
    QApplication app(argc, argv);
    TSoakTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soak.moc"
