#include "rules/randomsource.h"

#include <chrono>
#include <utility>

TClockRandom::TClockRandom()
    : TClockRandom(&TClockRandom::SystemClockReading)
{
}

TClockRandom::TClockRandom(TClock clock)
    : clock_(std::move(clock))
{
    Seed(clock_());
}

std::uint64_t TClockRandom::SystemClockReading()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count());
}

void TClockRandom::Reseed() { Seed(clock_()); }

void TClockRandom::Seed(std::uint64_t reading)
{
    // Both halves of the reading go into the seed: nearby readings then give
    // unrelated sequences.
    std::seed_seq seq{static_cast<std::uint32_t>(reading), static_cast<std::uint32_t>(reading >> 32)};
    engine_.seed(seq);
}

int TClockRandom::Draw(int n)
{
    if (n <= 1)
        return 0;
    // Rejection keeps every value equally likely and the sequence the same
    // with every standard library (std::uniform_int_distribution is not).
    const auto range = static_cast<std::uint32_t>(n);
    const std::uint32_t limit = std::mt19937::max() - (std::mt19937::max() % range + 1) % range;
    std::uint32_t value;
    do
        value = static_cast<std::uint32_t>(engine_());
    while (value > limit);
    return static_cast<int>(value % range);
}

int DrawBelow(TRandomSource& random, int n)
{
    const int value = random.Draw(n);
    return value >= 0 && value < n ? value : 0;
}
