#pragma once

#include <QByteArray>

// The texts of the win message, as the game's rules give them (UTF-8 here;
// each character is one byte in the game's Windows-1252 texts).

// After a win at the first try.
inline const QByteArray LuckyWinMessageText = "Pura Sorte !!!";

// After a win at tries 2 to 10, by the draw of 5 that picks them.
inline const QByteArray WinMessageTexts[5] = {
    "Golpe de mestre !!", "Boa estratégia !!", "Muito fácil !!", "Bem pensado !!", "Nada impossível de se resolver !!",
};
