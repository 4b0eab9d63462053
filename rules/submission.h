#pragma once

#include "rules/gamestate.h"

#include <string>

enum TRowOutcome { roContinue, roWon, roLost };

// What one submission produced; the window paints it and drops it.
struct TRowResult {
    int ScoredRow = 0;      // the row scored, 1..10; 0 when nothing was scored
    bool IsLastRow = false; // ScoredRow is 10
    TFour<TPegColor> SubmittedCodes{};
    TFour<TPegMark> Marks{};        // mark of each slot
    TFour<int> Holes{{1, 2, 3, 4}}; // result hole (1..4) that takes each slot's mark
    int BlackCount = 0;
    TRowOutcome Outcome = roContinue;
    std::string Message; // UTF-8; the win message on roWon, empty otherwise
};

// The win message at row 1, and those after a win at rows 2 to 10 by the
// value of a draw of 5.
extern const char* const LuckyWinMessage;
extern const char* const WinMessages[5];

// Scores the try and moves the game on to the next row: reseeds the source,
// draws the order of the holes, marks each slot alone against the hidden code,
// decides the outcome and picks the win message.
//
// Outside its precondition (Row not in 1..10, fewer than four choices in the
// try, or a hidden code that StartGame did not draw) it scores nothing: the
// state is left as it is, the source is not touched, and the result has
// ScoredRow 0, the entry codes as SubmittedCodes, no marks, the holes in
// order 1..4, outcome roContinue and no message.
TRowResult SubmitRow(TGameState& state, TRandomSource& random);
