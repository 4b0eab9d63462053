// Prints the hidden code of a game started at a clock reading (nanoseconds
// since the epoch), as the game draws it: four codes 0 to 5, slot 1 first.
// With the still clock (stillclock.c) the game's code is this one, and
// tools/looks/take-pictures.sh plays it to bring up the win message.
#include "rules/gamestate.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hiddencode READING\n");
        return 2;
    }
    const std::uint64_t reading = std::strtoull(argv[1], nullptr, 10);
    TClockRandom random([reading] { return reading; });
    TGameState state;
    StartGame(state, random);
    std::printf("%d %d %d %d\n", int(state.Secret[1]), int(state.Secret[2]), int(state.Secret[3]),
                int(state.Secret[4]));
    return 0;
}
