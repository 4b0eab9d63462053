#pragma once

#include "realgame.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <random>

// The memory of a running program as the kernel counts it, in KiB: what is
// resident, and of that what is the program's own anonymous memory (its
// heap and stacks; the fonts, libraries and pictures shared with the X
// server or other programs are not in it).
struct TProcessMemory {
    qint64 ResidentKiB = 0;
    qint64 PrivateKiB = 0;
};
// Read from /proc/<pid>/status; nothing if the process is gone.
std::optional<TProcessMemory> ReadProcessMemory(qint64 pid);

// The growth of a series of readings: the slope of the least-squares line
// through them, in KiB per 1000 rounds, and the last reading less the first.
struct TGrowth {
    double PerThousandRounds = 0;
    qint64 FirstToLastKiB = 0;
};
struct TMemorySample {
    int Round = 0;
    TProcessMemory Memory;
};
TGrowth ResidentGrowth(const QList<TMemorySample>& samples);
TGrowth PrivateGrowth(const QList<TMemorySample>& samples);

// Rounds of a player's evening at the real program, every kind of input the
// game takes, with the program's memory read as they go. A round paints the
// four slots (in turn and out of order, every colour of the bar), submits
// ("Submeter" pressed, or Alt+S while it is enabled: the shared S), gives up
// ("Desistir" or Alt+D) and starts again ("Novo Jogo" or Alt+N). Every
// tenth round opens the help window from "Ajuda" and closes it (Esc, or the
// window's close request); every `winEvery`-th round plays the game to its
// win instead, reading the marks from the screen, and answers the win
// message. The program stays up for the whole session, which ends with
// "Sair"; the program must then end with exit code 0.
//
// At each reading the board is checked (the try went in, the game ended, a
// new game came): a session whose input stopped reaching the program would
// measure nothing.
class TMemorySoak {
public:
    struct TSettings {
        int Rounds = 1000;
        int ReadEvery = 20;
        int WinEvery = 50;
        quint32 Seed = 20261218;
    };
    TMemorySoak(TRealGame& game, TSettings settings);

    // Plays the rounds; the readings, or nothing with Error() set when the
    // board stops showing what the input should have done. `progress` is
    // told of each reading.
    std::optional<QList<TMemorySample>> Play(const std::function<void(const TMemorySample&)>& progress = {});
    QString Error() const { return error_; }
    // The wins played, each with its win message answered.
    int Wins() const { return wins_; }

private:
    using TCode = std::array<int, 4>;
    bool PlainRound(int round, bool check);
    bool HelpRound(int round);
    bool WinningRound();
    // Paints a try into the entry row over `row` and submits it.
    QList<TRealGame::TInput> Try(int row, const TCode& code, bool withLetter, bool slotsInTurn);
    // The board's current row once the program has taken everything sent.
    std::optional<int> SettledRow(int expected);
    bool Fail(const QString& what);

    TRealGame& game_;
    TSettings settings_;
    std::mt19937 random_;
    QList<TCode> allCodes_;
    int wins_ = 0;
    QString error_;
};
