#pragma once

#include <array>

// The game's marking rule, written out for the tests apart from the
// program's own: every slot of a try is judged by itself, black when its
// colour is hidden at that very place, white when it is hidden at one of the
// other three places, no mark otherwise. Nothing is used up: four yellow
// guessed against one hidden yellow earn a black and three whites.
// Slot 1 is at index 0; the colours may be codes or screen colours.

enum class TReferenceMark { None, Black, White };

template <typename TColour>
std::array<TReferenceMark, 4> ReferenceMarks(const std::array<TColour, 4>& guess, const std::array<TColour, 4>& hidden)
{
    std::array<TReferenceMark, 4> marks{};
    for (int i = 0; i < 4; ++i) {
        if (guess[i] == hidden[i]) {
            marks[i] = TReferenceMark::Black;
            continue;
        }
        for (int j = 0; j < 4; ++j)
            if (j != i && guess[i] == hidden[j])
                marks[i] = TReferenceMark::White;
    }
    return marks;
}

struct TMarkCount {
    int Blacks = 0;
    int Whites = 0;
    bool operator==(const TMarkCount&) const = default;
};

template <typename TColour>
TMarkCount ReferenceMarkCount(const std::array<TColour, 4>& guess, const std::array<TColour, 4>& hidden)
{
    TMarkCount count;
    for (const TReferenceMark mark : ReferenceMarks(guess, hidden)) {
        count.Blacks += mark == TReferenceMark::Black;
        count.Whites += mark == TReferenceMark::White;
    }
    return count;
}
