#pragma once

#include "rules/pegcolor.h"
#include "rules/randomsource.h"
#include "rules/slots.h"

// The one running game. Before the first StartGame every field is zero.
struct TGameState {
    TFour<TPegColor> Secret{};     // the hidden code, four different codes
    int Row = 0;                   // current try: 1..10 while a game runs, up to 11 after its end
    TFour<TPegColor> EntryCodes{}; // code of each entry slot in this try; 0 where none was chosen
    int ChoiceCount = 0;           // colour choices made in this try, held at 4
    int SelectedSlot = 0;          // the entry slot that the next choice fills, 1..4
};

constexpr int RowCount = 10;
constexpr int SlotCount = 4;
constexpr int ChoicesPerTry = 4;

// Ends whatever game is running and starts a new one: reseeds the source,
// draws a new hidden code, Row 1, clean entry row.
void StartGame(TGameState& state, TRandomSource& random);

// Selects the entry slot that the next colour choice fills.
// A slot outside 1..4 changes nothing.
void SelectSlot(TGameState& state, int slot);

// Gives the selected slot the code and counts the choice; answers whether the
// try may now be submitted. A code outside 0..5, or no slot selected (before
// the first StartGame), changes nothing; the answer then still tells whether
// the try may be submitted.
bool ChooseColor(TGameState& state, int code);

// Ends the game in the window alone: no field changes.
void GiveUp(TGameState& state);
