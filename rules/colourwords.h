#pragma once

#include "rules/pegcolor.h"

// The game's Portuguese word for each peg colour and each mark, in UTF-8:
// what a player who cannot tell the colours apart hears for them.
constexpr const char* ColourWord(TPegColor code)
{
    switch (code) {
    case pcAzul: return "azul";
    case pcAmarelo: return "amarelo";
    case pcVerde: return "verde";
    case pcVermelho: return "vermelho";
    case pcLilas: return "lilás";
    case pcAzulPiscina: return "azul-piscina";
    }
    return "";
}

// A slot without a mark leaves its hole empty: no word.
constexpr const char* MarkWord(TPegMark mark)
{
    switch (mark) {
    case pmBlack: return "preto";
    case pmWhite: return "branco";
    case pmNone: break;
    }
    return "";
}
