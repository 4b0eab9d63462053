#include "soakdriver.h"

#include "soakrun.h"
#include "winmessages.h"

#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QMessageBox>
#include <QWindow>

#include <algorithm>
#include <span>

namespace {

// The clock the board's source reads: a start drawn from the seed, then one
// step further at every reading, so that every reseed gives a new sequence
// and a run replays from its seed alone.
constexpr quint64 ClockSalt = 0x5DEECE66DULL;
constexpr quint64 ClockStep = 0x9E3779B97F4A7C15ULL; // 2^64 divided by the golden ratio

// The events' shares of a thousand rolls, tried in order; what the shares
// leave over goes to the mix's rest. A mix without shares always makes its
// rest and rolls nothing.
struct TShare {
    TEvent Event;
    int PerMille;
};
struct TEventMix {
    std::span<const TShare> Shares;
    TEvent Rest;
};

// The broad mix while a game runs: mostly tries played to a plan and random
// presses on the shapes, some submissions, and now and then every other way
// in and out of a game.
constexpr TShare SoakWhileRunning[] = {
    {TEvent::PlanStep, 430},   {TEvent::ShapePress, 300}, {TEvent::Submit, 130}, {TEvent::InertPress, 50},
    {TEvent::OtherButton, 40}, {TEvent::NewGame, 2},      {TEvent::GiveUp, 2},   {TEvent::Help, 3},
    {TEvent::SwitchAway, 2},   {TEvent::Leave, 1},
};
// Once a game is over: everything the player can still press.
constexpr TShare SoakWhenOver[] = {
    {TEvent::NewGame, 250}, {TEvent::ShapePress, 250}, {TEvent::Submit, 150},
    {TEvent::GiveUp, 100},  {TEvent::InertPress, 100}, {TEvent::OtherButton, 100},
    {TEvent::Help, 20},     {TEvent::SwitchAway, 20},  {TEvent::Leave, 5},
};
// The memory run: whole games, mostly played to their end; once one is over
// the next starts at once.
constexpr TShare GamesWhileRunning[] = {
    {TEvent::PlanStep, 820},  {TEvent::ShapePress, 100}, {TEvent::Submit, 30}, {TEvent::InertPress, 10},
    {TEvent::OtherButton, 0}, {TEvent::NewGame, 6},      {TEvent::GiveUp, 6},  {TEvent::Help, 4},
    {TEvent::SwitchAway, 3},  {TEvent::Leave, 1},
};

constexpr TEventMix MixOf(TMix mix, bool running)
{
    if (mix == TMix::Games)
        return running ? TEventMix{GamesWhileRunning, TEvent::PlanStep} : TEventMix{{}, TEvent::NewGame};
    return running ? TEventMix{SoakWhileRunning, TEvent::PlanStep} : TEventMix{SoakWhenOver, TEvent::NewGame};
}

// The share of planned tries, in a hundred, that play the hidden code, so
// that games are won at every row.
constexpr int WinningPlans(TMix mix) { return mix == TMix::Games ? 18 : 12; }

const Qt::MouseButton Buttons[3] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
// A click made with one of the keys held.
const Qt::KeyboardModifier OneKey[3] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};

// The keys held with a press as a set of three bits: Shift 1, Ctrl 2, Alt 4.
enum TKeyBit { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };
int KeySet(Qt::KeyboardModifiers keys)
{
    return (keys & Qt::ShiftModifier ? ShiftBit : 0) | (keys & Qt::ControlModifier ? CtrlBit : 0)
        | (keys & Qt::AltModifier ? AltBit : 0);
}

bool IsWinMessage(const QString& text)
{
    return std::any_of(std::begin(WinMessageTexts), std::end(WinMessageTexts),
                       [&](const QByteArray& message) { return text == QString::fromUtf8(message); });
}

QString PressText(const TPress& press)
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

} // namespace

qint64 TSoakStats::Wins() const
{
    qint64 sum = 0;
    for (qint64 n : WinsAtRow)
        sum += n;
    return sum;
}

QString TSoakStats::Summary() const
{
    QStringList rows;
    for (int row = 1; row <= 10; ++row)
        rows << QStringLiteral("%1:%2").arg(row).arg(WinsAtRow[row]);
    return QStringLiteral("%1 events (%2 presses, %3 plain, %4 double clicks, %5 with a button held), "
                          "%6 submissions, %7 games started (%8 by Novo Jogo, %9 boards built), "
                          "wins by row [%10] with %16 of the 6 win messages, %11 losses at row 10, "
                          "Desistir %12 times, help %13 times, Sair %14 times, "
                          "%15 switches to another window")
        .arg(Events)
        .arg(Presses)
        .arg(PlainPresses)
        .arg(DoubleClicks)
        .arg(HeldPresses)
        .arg(Submissions)
        .arg(GamesStarted)
        .arg(NewGameClicks)
        .arg(Rebuilds + 1)
        .arg(rows.join(' '))
        .arg(Losses)
        .arg(GiveUps)
        .arg(HelpShown)
        .arg(Leaves)
        .arg(SwitchesAway)
        .arg(MessagesSeen.size());
}

TSoak::TSoak(quint64 seed, TMix mix)
    : seed_(seed),
      rng_(seed),
      clockBase_(std::mt19937_64(seed ^ ClockSalt)()),
      random_([this] { return clockBase_ + ClockStep * ++clockReads_; }),
      mix_(mix)
{
    // The source read the clock once as it was built.
    model_.ClockReads = clockReads_;
    guard_.setInterval(50);
    QObject::connect(&guard_, &QTimer::timeout, &guard_, [this] { CloseUnexpectedModal(); });
    guard_.start();
}

// Builds the board and shows it; its first activation starts a game.
QString TSoak::Build()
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
QString TSoak::Step()
{
    ++stats_.Events;
    QString failure = Run(NextEvent());
    if (failure.isEmpty())
        failure = Check();
    if (!failure.isEmpty())
        return Report(failure);
    return {};
}

// ----- choosing the event

TEvent TSoak::NextEvent()
{
    const TEventMix mix = MixOf(mix_, model_.Running);
    if (mix.Shares.empty())
        return mix.Rest;
    int roll = Roll(1000);
    for (const TShare& share : mix.Shares) {
        roll -= share.PerMille;
        if (roll < 0)
            return share.Event;
    }
    return mix.Rest;
}

QString TSoak::Run(TEvent event)
{
    switch (event) {
    case TEvent::PlanStep: return PlanStep();
    case TEvent::ShapePress: return RandomPress(Chance(500) ? Slot(1 + Roll(4)) : Colour(Roll(6)));
    case TEvent::Submit: return ClickSubmit();
    case TEvent::InertPress: return PressInert();
    case TEvent::OtherButton: return OtherButtonOnPushButton();
    case TEvent::NewGame: return ClickNewGame();
    case TEvent::GiveUp: return ClickGiveUp();
    case TEvent::Help: return OpenHelp();
    case TEvent::SwitchAway: return SwitchAway();
    case TEvent::Leave: return Leave();
    }
    return QStringLiteral("no such event");
}

// The try the driver means to play: a list of (slot, code) choices made
// with plain presses. Some tries play the hidden code, so that games are
// won at every row; some leave slots unpainted or paint one slot again.
void TSoak::NewPlan()
{
    plan_.clear();
    const int kind = Roll(100);
    const int winShare = WinningPlans(mix_);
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

QString TSoak::PlanStep()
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

QString TSoak::RandomPress(TCircleShape* target)
{
    TPress press;
    // The left button half the time, else the right or the middle one.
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

// ----- delivering events

// A point well inside the component, in its own coordinates.
QPoint TSoak::Inside(const QWidget* target)
{
    const QRect area = target->rect();
    return area.center()
        + QPoint(Roll(area.width() / 3 + 1) - area.width() / 6, Roll(area.height() / 3 + 1) - area.height() / 6);
}

void TSoak::Note(const QString& event)
{
    recent_.push_back(QStringLiteral("%1: %2").arg(stats_.Events).arg(event));
    if (recent_.size() > 24)
        recent_.pop_front();
}

// A press on a colour shape or an entry slot. Such a shape can be reached
// only while the colour bar and the entry row are shown; when they are
// not, the press lands on whatever lies at the same place.
QString TSoak::Press(TCircleShape* target, const TPress& press, TRoute route)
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
    stats_.PlainPresses
        += press.Held == Qt::NoButton && !press.DoubleClick && IsPlain(press.Button, press.Button, press.Keys, false);
    const bool onSlot = parts_.SlotNumber(target) != 0;
    stats_.PressKinds.insert(
        QStringLiteral("%1 %2 %3").arg(onSlot ? "slot" : "colour").arg(int(press.Button)).arg(KeySet(press.Keys)));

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

void TSoak::Deliver(QWidget* target, const TPress& press, TRoute route)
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
void TSoak::Pressed(TCircleShape* target, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys,
                    bool doubleClick)
{
    const bool plain = IsPlain(button, held, keys, doubleClick);
    if (const int slot = parts_.SlotNumber(target))
        model_.SlotPressed(slot, plain);
    else if (const int code = parts_.CodeOfShape(target); code >= 0)
        model_.ColourPressed(code, plain);
}

// A left click on a push button, direct or through the window. A click
// on a disabled button can only come through the window.
// Keys held with it change nothing.
void TSoak::Click(QWidget* button, TRoute route)
{
    Qt::KeyboardModifiers keys;
    if (Chance(100))
        keys = OneKey[Roll(3)];
    if (route == TRoute::Direct && button->isEnabled())
        QTest::mouseClick(button, Qt::LeftButton, keys, Inside(button));
    else
        QTest::mouseClick(Window(), Qt::LeftButton, keys, button->mapTo(f_.Board.get(), Inside(button)));
}

QString TSoak::ClickSubmit()
{
    const TRoute route = AnyRoute();
    Note(QStringLiteral("click on Submeter (%1)").arg(model_.SubmitEnabled() ? "enabled" : "disabled"));
    if (!model_.SubmitEnabled()) {
        Click(parts_.Submit, TRoute::Window);
        return {};
    }
    ++stats_.Submissions;
    const int row = model_.Row;
    const bool won = model_.EntryWins();
    QString failure;
    if (won) {
        QString text;
        SetWinMessageOnScreen(true);
        failure = WithModal([&] { Click(parts_.Submit, route); },
                            [&](QWidget* modal) { return InspectWinMessage(modal, row, text); },
                            [&](QWidget* modal) { CloseWinMessage(modal); });
        SetWinMessageOnScreen(false);
        stats_.MessagesSeen.insert(text);
        ++stats_.WinsAtRow[row];
    } else {
        Click(parts_.Submit, route);
    }
    model_.Submit();
    if (!won && row == 10)
        ++stats_.Losses;
    if (failure.isEmpty() && won)
        failure = BackFromModal();
    return failure;
}

QString TSoak::ClickNewGame()
{
    Note(QStringLiteral("click on Novo Jogo"));
    ++stats_.NewGameClicks;
    Click(parts_.NewGame, AnyRoute());
    return GameStarted();
}

QString TSoak::ClickGiveUp()
{
    Note(QStringLiteral("click on Desistir"));
    ++stats_.GiveUps;
    Click(parts_.GiveUp, AnyRoute());
    model_.GiveUp();
    return {};
}

// Presses on shapes and panels that take no input.
QString TSoak::PressInert()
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
QString TSoak::OtherButtonOnPushButton()
{
    QWidget* buttons[] = {parts_.Submit, parts_.NewGame, parts_.GiveUp, parts_.Leave, parts_.Help};
    QWidget* button = buttons[Roll(5)];
    const Qt::MouseButton which = Roll(2) ? Qt::RightButton : Qt::MiddleButton;
    Note(QStringLiteral("%1 click on %2").arg(which == Qt::RightButton ? "right" : "middle", button->objectName()));
    QTest::mouseClick(Window(), which, Chance(300) ? Qt::ShiftModifier : Qt::NoModifier,
                      button->mapTo(f_.Board.get(), Inside(button)));
    return {};
}

QString TSoak::OpenHelp()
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
QString TSoak::SwitchAway()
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
QString TSoak::Leave()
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

QString TSoak::Reactivate()
{
    f_.Board->activateWindow();
    if (!QTest::qWaitForWindowActive(f_.Board.get()))
        return QStringLiteral("the board did not become active again");
    return {};
}

// A game has just started: the new hidden code comes from the rules and
// is held from here on.
QString TSoak::GameStarted()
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
QString TSoak::WithModal(const std::function<void()>& open, const std::function<QString(QWidget*)>& inspect,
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
QString TSoak::PressBoardBehind(QWidget* modal)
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

QString TSoak::InspectHelp(QWidget* modal)
{
    if (!qobject_cast<QDialog*>(modal) || qobject_cast<QMessageBox*>(modal))
        return QStringLiteral("Ajuda opened a %1").arg(modal->metaObject()->className());
    if (modal->parentWidget() != f_.Board.get())
        return QStringLiteral("the help window is not owned by the board");
    return PressBoardBehind(modal);
}

QString TSoak::InspectWinMessage(QWidget* modal, int row, QString& text)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box)
        return QStringLiteral("a win at row %1 opened a %2").arg(row).arg(modal->metaObject()->className());
    text = box->text();
    if (row == 1 ? text != QString::fromUtf8(LuckyWinMessageText) : !IsWinMessage(text))
        return QStringLiteral("a win at row %1 says \"%2\"").arg(row).arg(text);
    if (box->buttons().size() != 1 || !box->defaultButton() || box->defaultButton() != box->escapeButton())
        return QStringLiteral("the win message needs one button, both default and escape");
    // The code is uncovered behind the message.
    for (int i = 1; i <= 4; ++i)
        if (!parts_.Hidden[i]->isVisible() || parts_.Hidden[i]->brushColor() != CodeColour(model_.Secret[i - 1]))
            return QStringLiteral("the hidden code is not uncovered behind the win message");
    if (parts_.Bar->isVisible() || parts_.Entry->isVisible())
        return QStringLiteral("the colour bar or entry row is shown behind the win message");
    return PressBoardBehind(modal);
}

void TSoak::CloseWinMessage(QWidget* modal)
{
    auto* box = static_cast<QMessageBox*>(modal);
    switch (Roll(4)) {
    case 0: QTest::mouseClick(box->defaultButton(), Qt::LeftButton); break;
    case 1: QTest::keyClick(box, Qt::Key_Return); break;
    case 2: QTest::keyClick(box, Qt::Key_Escape); break;
    default:
        box->close(); // its close box
        break;
    }
}

// A modal window that no event of the soak should have opened is closed,
// and the soak fails.
void TSoak::CloseUnexpectedModal()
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

QString TSoak::CompareState(const TGameState& before) const
{
    const TGameState& now = f_.Board->State();
    if (now.Row != before.Row || now.ChoiceCount != before.ChoiceCount || now.SelectedSlot != before.SelectedSlot
        || now.EntryCodes != before.EntryCodes || now.Secret != before.Secret)
        return QStringLiteral("row %1 -> %2, choices %3 -> %4, selected %5 -> %6")
            .arg(before.Row)
            .arg(now.Row)
            .arg(before.ChoiceCount)
            .arg(now.ChoiceCount)
            .arg(before.SelectedSlot)
            .arg(now.SelectedSlot);
    return {};
}

// Everything the board shows, against what the player did.
QString TSoak::Check() const
{
    if (!unexpected_.isEmpty())
        return unexpected_.join("; ");
    if (WarningsCaught())
        return QStringLiteral("Qt warned: ") + CaughtWarningsText();
    if (QApplication::activeModalWidget())
        return QStringLiteral("a modal window is open");
    if (!f_.Board->isVisible())
        return QStringLiteral("the board is not shown");
    if (const qsizetype objects = f_.Board->findChildren<QObject*>().size(); objects != boardObjects_)
        return QStringLiteral("the board holds %1 objects, %2 when it was built").arg(objects).arg(boardObjects_);
    if (QApplication::topLevelWidgets().size() != windows_)
        return QStringLiteral("%1 windows, %2 when the board was built")
            .arg(QApplication::topLevelWidgets().size())
            .arg(windows_);

    if (clockReads_ != model_.ClockReads)
        return QStringLiteral("the source was reseeded %1 times, expected %2").arg(clockReads_).arg(model_.ClockReads);
    return CheckBoard(parts_, *f_.Board, f_.Board->State(), model_);
}

// The events that led to a failure go to the log, the failure itself to
// the test's verdict.
QString TSoak::Report(const QString& failure) const
{
    qInfo("the last events before the failure:");
    for (const QString& event : recent_)
        qInfo("  %s", qPrintable(event));
    return QStringLiteral("after event %1 of the run with seed %2 (replay with TROVANA_TEST_SOAK_SEED=%2): %3")
        .arg(stats_.Events)
        .arg(seed_)
        .arg(failure);
}
