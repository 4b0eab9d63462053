#pragma once

#include "referencemarks.h"
#include "rules/gamestate.h"

#include <QString>
#include <Qt>

#include <array>

// The game as the player's actions made it, worked out from the game's rules
// and not taken from the program: what the soak expects the board to show.

using TCode = std::array<int, 4>; // slot 1 at index 0

TCode CodeOf(const TFour<TPegColor>& four);
QString CodeText(const TCode& code);

// Whether a press counts: the left button alone, no Shift, Ctrl or Alt, not
// the second press of a double click.
bool IsPlain(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys, bool doubleClick);

struct TSoakModel {
    bool Running = false;
    int Row = 0;
    TCode Secret{};
    TCode Entry{};                 // codes of the entry slots; 0 where none was chosen
    std::array<bool, 4> Painted{}; // slots given a colour in this try
    int Choices = 0;
    int Selected = 0;
    std::array<bool, 4> WhiteOutline{};
    std::array<TCode, 11> Submitted{}; // tries of rows 1..10
    quint64 ClockReads = 0;            // reseeds of the source so far

    // A new game with this hidden code; the source is reseeded.
    void Start(const TCode& secret);
    void GiveUp() { Running = false; }
    bool SubmitEnabled() const { return Running && Choices == 4; }

    // One press on entry slot n (1..4), or on the colour shape of a code, as
    // the board's handler sees it.
    void SlotPressed(int n, bool plain);
    void ColourPressed(int code, bool plain);

    // Whether the try in the entry row wins.
    bool EntryWins() const;
    // The submission of the entry row; the source is reseeded.
    void Submit();

    // The marks that a row must show: none on a row not played yet.
    TMarkCount ExpectedMarks(int row) const;

private:
    void NewTry();
};
