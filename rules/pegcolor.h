#pragma once

#include <cstdint>

// The colour code of a peg: one byte, 0..5.
enum TPegColor : std::uint8_t {
    pcAzul = 0,
    pcAmarelo = 1,
    pcVerde = 2,
    pcVermelho = 3,
    pcLilas = 4,
    pcAzulPiscina = 5,
};

constexpr int PegColorCount = 6;

constexpr bool IsPegColor(int code) { return code >= 0 && code < PegColorCount; }

// The mark a slot of a try earns: black for its colour at that very place,
// white for its colour at another place, none otherwise.
enum TPegMark { pmNone, pmBlack, pmWhite };

// A screen colour as plain red, green and blue; the windows turn it into
// their toolkit's colour.
struct TScreenColor {
    std::uint8_t Red;
    std::uint8_t Green;
    std::uint8_t Blue;
    friend constexpr bool operator==(const TScreenColor&, const TScreenColor&) = default;
};

constexpr TScreenColor clBlue{0, 0, 255};
constexpr TScreenColor clYellow{255, 255, 0};
constexpr TScreenColor clLime{0, 255, 0};
constexpr TScreenColor clRed{255, 0, 0};
constexpr TScreenColor clFuchsia{255, 0, 255};
constexpr TScreenColor clAqua{0, 255, 255};
constexpr TScreenColor clSilver{192, 192, 192};
constexpr TScreenColor clBlack{0, 0, 0};
constexpr TScreenColor clWhite{255, 255, 255};

// The one fixed screen colour of each code. A value outside 0..5 cannot come
// from the board; it is shown silver, like an empty peg.
constexpr TScreenColor ScreenColor(TPegColor code)
{
    switch (code) {
    case pcAzul: return clBlue;
    case pcAmarelo: return clYellow;
    case pcVerde: return clLime;
    case pcVermelho: return clRed;
    case pcLilas: return clFuchsia;
    case pcAzulPiscina: return clAqua;
    }
    return clSilver;
}

// The screen colour of a result hole holding the mark; no mark leaves it
// empty, silver.
constexpr TScreenColor MarkScreenColor(TPegMark mark)
{
    switch (mark) {
    case pmBlack: return clBlack;
    case pmWhite: return clWhite;
    case pmNone: break;
    }
    return clSilver;
}

// The outline of an entry slot: white on the selected slot, the one the next
// colour fills, black on the others.
constexpr TScreenColor EntryOutline(bool selected) { return selected ? clWhite : clBlack; }
