#include "rules/gamestate.h"

namespace {

// A draw of 6 for hidden slot `slot`, repeated while it equals an earlier slot.
TPegColor DrawUnusedCode(const TFour<TPegColor>& secret, int slot, TRandomSource& random)
{
    for (;;) {
        const auto code = static_cast<TPegColor>(DrawBelow(random, PegColorCount));
        bool used = false;
        for (int earlier = 1; earlier < slot; ++earlier)
            used = used || secret[earlier] == code;
        if (!used)
            return code;
    }
}

} // namespace

void StartGame(TGameState& state, TRandomSource& random)
{
    random.Reseed();
    state.Row = 1;
    for (int slot = 1; slot <= SlotCount; ++slot)
        state.Secret[slot] = DrawUnusedCode(state.Secret, slot, random);
    state.EntryCodes = {};
    state.ChoiceCount = 0;
    state.SelectedSlot = 1;
}

void SelectSlot(TGameState& state, int slot)
{
    if (TFour<TPegColor>::IsValid(slot))
        state.SelectedSlot = slot;
}

bool ChooseColor(TGameState& state, int code)
{
    if (IsPegColor(code) && TFour<TPegColor>::IsValid(state.SelectedSlot)) {
        state.EntryCodes[state.SelectedSlot] = static_cast<TPegColor>(code);
        if (state.ChoiceCount < ChoicesPerTry)
            ++state.ChoiceCount;
    }
    return state.ChoiceCount >= ChoicesPerTry;
}

void GiveUp(TGameState&) { }
