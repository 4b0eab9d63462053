#pragma once

#include "boardfixture.h"
#include "soakboard.h"
#include "soakmodel.h"

#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <array>
#include <deque>
#include <functional>
#include <random>
#include <utility>

// How the events are mixed: the soak's broad mix, or whole games played
// mostly to their end for the memory run.
enum class TMix { Soak, Games };

struct TSoakStats {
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

    qint64 Wins() const;
    QString Summary() const;
};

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

// The events the driver makes.
enum class TEvent { PlanStep, ShapePress, Submit, InertPress, OtherButton, NewGame, GiveUp, Help, SwitchAway, Leave };

// Drives the real board with random events from a seed and checks it
// against the model after each.
class TSoak {
public:
    TSoak(quint64 seed, TMix mix);

    const TSoakStats& Stats() const { return stats_; }

    // Builds the board and shows it; its first activation starts a game.
    QString Build();
    // One random event, then every check. Returns what went wrong, if anything.
    QString Step();

private:
    // ----- choosing the event
    int Roll(int below) { return int(std::uniform_int_distribution<int>(0, below - 1)(rng_)); }
    bool Chance(int perMille) { return Roll(1000) < perMille; }
    TEvent NextEvent();
    QString Run(TEvent event);
    void NewPlan();
    TRoute AnyRoute() { return Roll(2) ? TRoute::Window : TRoute::Direct; }
    TCircleShape* Slot(int n) const { return parts_.Slot[n]; }
    TCircleShape* Colour(int code) const { return parts_.Colour[code]; }

    // ----- the events
    QString PlanStep();
    QString RandomPress(TCircleShape* target);
    QString Press(TCircleShape* target, const TPress& press, TRoute route);
    QString ClickSubmit();
    QString ClickNewGame();
    QString ClickGiveUp();
    QString PressInert();
    QString OtherButtonOnPushButton();
    QString OpenHelp();
    QString SwitchAway();
    QString Leave();

    // ----- delivering events
    QWindow* Window() const { return f_.Board->windowHandle(); }
    QPoint Inside(const QWidget* target);
    void Note(const QString& event);
    void Deliver(QWidget* target, const TPress& press, TRoute route);
    void Pressed(TCircleShape* target, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys,
                 bool doubleClick);
    void Click(QWidget* button, TRoute route);
    QString Reactivate();
    QString GameStarted();

    // ----- modal windows
    QString WithModal(const std::function<void()>& open, const std::function<QString(QWidget*)>& inspect,
                      const std::function<void(QWidget*)>& close);
    QString PressBoardBehind(QWidget* modal);
    QString InspectHelp(QWidget* modal);
    QString InspectWinMessage(QWidget* modal, int row, QString& text);
    void CloseWinMessage(QWidget* modal);
    // The offscreen platform hands activation back to no window when a
    // modal one closes; a window system would give it to the board.
    QString BackFromModal() { return Reactivate(); }
    void CloseUnexpectedModal();

    // ----- checks
    QString CompareState(const TGameState& before) const;
    QString Check() const;
    QString Report(const QString& failure) const;

    quint64 seed_;
    std::mt19937_64 rng_;
    quint64 clockBase_;
    quint64 clockReads_ = 0;
    TClockRandom random_;
    TMix mix_;
    TBoardFixture f_;
    TSoakParts parts_;
    TSoakModel model_;
    TSoakStats stats_;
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
