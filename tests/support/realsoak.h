#pragma once

#include "realgame.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <random>

// A long random session of a player's input at the real program, on any
// display: presses plain and not, double clicks, the buttons' letters,
// Enter, Esc, Space, Tab, close requests, with short pauses or none between
// them, and the click on "Ajuda" with a letter right behind it. The program
// may leave (Alt+S, "Sair", a close request on the board); it is then
// started again.
//
// It passes when every run of the program ends with exit code 0 and nothing
// from the sanitizers, nothing hangs, there is never more than one help
// window, and at every checkpoint the board shows a game as the rules say:
// the colour bar above the current row with the entry row over it, or,
// once a game has ended, neither.
//
// The seed is printed; TROVANA_TEST_REALSOAK_SEED=<seed> replays a session,
// and TROVANA_TEST_REALSOAK_EVENTS sets its length. Set
// TROVANA_TEST_SAVE_PREFIX (for instance /tmp/trovana-) to keep the board as
// each checkpoint leaves it. When it fails, the session shows the last
// events it sent, with their times since the program's run began (those of
// the program's press log), beside the program's last lines;
// TROVANA_TEST_REALSOAK_TRACE=1 shows every event as it is sent.
class TRealSoak {
public:
    // The kinds of event, each with its share of the session.
    enum class TEvent {
        PlainPress,
        OtherButtonPress,
        PressWithKey,
        DoubleClick,
        PressOnSubmeter,
        Letter,
        AltS,
        Key,
        HelpAndLetter,
        CloseHelp,
        CloseBoardCaption,
    };
    struct TEventShare {
        TEvent Event;
        const char* Name;
        int Share; // out of the sum of all shares
    };
    static const TEventShare EventShares[];

    // picturePrefix names the picture kept when a checkpoint fails.
    TRealSoak(TRealGame& game, const QString& program, const QString& picturePrefix, int defaultEvents);

    // Plays the whole session; fails the current test function on a fault.
    void Play();

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    QString Pick(const QStringList& choices) { return choices.at(Below(int(choices.size()))); }
    // Somewhere that reacts to a press, at the row last seen, or anywhere.
    QPoint ReactivePlace();
    // Sends the event and notes what it was in the trace.
    bool Send(TEvent event);
    void Trace(const QString& what);
    // The last events sent, with their times since the program's run began,
    // beside the program's own log when something fails.
    void ShowTrace();
    // Starts a run of the program.
    void StartProgram();
    // Restarts the program if it has ended, after checking how it ended.
    void CheckEndAndRestart();
    void ShowProgramLogTail();
    // Closes what stands over the board, checks the board, starts a new game.
    void Checkpoint();
    // Adds the presses of the run that has ended to the session's count.
    void CountPresses();

    TRealGame& game_;
    QString program_;
    QString picturePrefix_;
    quint32 seed_;
    int events_;
    std::mt19937 random_;
    int knownRow_ = 1;
    int runs_ = 0;
    int checkpoints_ = 0;
    int widgetPresses_ = 0;
    int event_ = 0;
    QElapsedTimer runClock_;
    QStringList trace_;
};
