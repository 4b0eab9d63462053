#pragma once

#include "rules/gamestate.h"
#include "rules/randomsource.h"

class QApplication;
class TGame;

// For the tests that play the built program from outside: writes every mouse
// press and release a widget gets, every click of a button, every key the
// focused widget gets, with the window system's time of each, and every
// window shown or hidden, to standard error, so that a test can tell a press
// that never came from one the program did not act on, and in which order
// input was made. Built into the sanitized test program only.
void InstallPressLog(QApplication& application);

// The source of chance of the sanitized test program: the program's own
// source, and the hidden code of each new game written to the same log
// ("presslog <ms> code - 1 2 3 4"), so that a test can win a game as a
// player who guessed right would. Nothing on the screen or on the
// accessibility bus changes.
class TCodeLog final : public TRandomSource {
public:
    // `game` names the board once it is built; the source outlives it.
    TCodeLog(TRandomSource& source, TGame* const& game)
        : source_(source),
          game_(game)
    {
    }

    // Every game starts with a reseed; its code stands drawn once the event
    // that started it has been handled.
    void Reseed() override;
    int Draw(int n) override { return source_.Draw(n); }

private:
    void WriteCode();

    TRandomSource& source_;
    TGame* const& game_;
    TFour<TPegColor> written_{};
};
