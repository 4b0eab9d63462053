#pragma once

#include "realgame.h"

#include <QString>

// Rounds of the board's close request and a click on "Ajuda" sent at once, a
// few milliseconds apart, at the real program on any display. Whichever
// reaches the program first, it ends up in one of two states: it has ended
// with exit code 0 (the close came first, and the click acted on nothing),
// or the help window stands over the board (the click came first, and the
// help window kept the board from closing). The help window without the
// board, the board closed under the help window, or the program running
// with no board, fails the round. After an
// end the program is started again; after the help window it is closed.
class TCloseRace {
public:
    TCloseRace(TRealGame& game, const QString& program);

    // Plays the rounds, the press pressLeadMs before the close request (after
    // it when negative); fails the current test function on a fault.
    void Play(int rounds, int pressLeadMs);
    // Checks how one round ended, once its input was sent by other means.
    void CheckRound(int round);

    int Ended() const { return ended_; }
    int HelpFirst() const { return helpFirst_; }

private:
    void StartProgram();
    // Fails with what the display shows and what the program wrote last.
    QString Described(const QString& fault);

    TRealGame& game_;
    QString program_;
    int ended_ = 0;
    int helpFirst_ = 0;
};
