#include "rules/submission.h"

const char* const LuckyWinMessage = "Pura Sorte !!!";
const char* const WinMessages[5] = {
    "Golpe de mestre !!", "Boa estratégia !!", "Muito fácil !!", "Bem pensado !!", "Nada impossível de se resolver !!",
};

namespace {

bool IsDrawnSecret(const TFour<TPegColor>& secret)
{
    for (int i = 1; i <= SlotCount; ++i) {
        if (!IsPegColor(secret[i]))
            return false;
        for (int j = 1; j < i; ++j)
            if (secret[i] == secret[j])
                return false;
    }
    return true;
}

bool MaySubmit(const TGameState& state)
{
    return state.Row >= 1 && state.Row <= RowCount && state.ChoiceCount >= ChoicesPerTry && IsDrawnSecret(state.Secret);
}

// All four holes, each a draw of 4 repeated while it equals an earlier one.
TFour<int> DrawHoles(TRandomSource& random)
{
    TFour<int> holes;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        for (;;) {
            const int hole = DrawBelow(random, 4) + 1;
            bool taken = false;
            for (int earlier = 1; earlier < slot; ++earlier)
                taken = taken || holes[earlier] == hole;
            if (!taken) {
                holes[slot] = hole;
                break;
            }
        }
    }
    return holes;
}

// Each slot is judged alone: no hidden peg is used up by an earlier mark.
TPegMark MarkSlot(const TFour<TPegColor>& secret, int slot, TPegColor code)
{
    if (secret[slot] == code)
        return pmBlack;
    for (int other = 1; other <= SlotCount; ++other)
        if (other != slot && secret[other] == code)
            return pmWhite;
    return pmNone;
}

} // namespace

TRowResult SubmitRow(TGameState& state, TRandomSource& random)
{
    TRowResult result;
    result.SubmittedCodes = state.EntryCodes;
    if (!MaySubmit(state))
        return result;

    const int row = state.Row;
    result.ScoredRow = row;
    result.IsLastRow = row == RowCount;

    random.Reseed();
    result.Holes = DrawHoles(random);

    for (int slot = 1; slot <= SlotCount; ++slot) {
        result.Marks[slot] = MarkSlot(state.Secret, slot, result.SubmittedCodes[slot]);
        if (result.Marks[slot] == pmBlack)
            ++result.BlackCount;
    }

    if (result.BlackCount == SlotCount) {
        result.Outcome = roWon;
        result.Message = row == 1 ? LuckyWinMessage : WinMessages[DrawBelow(random, 5)];
    } else if (row >= RowCount) {
        result.Outcome = roLost;
    }

    state.ChoiceCount = 0;
    state.EntryCodes = {};
    state.Row = row + 1;
    state.SelectedSlot = 1;
    return result;
}
