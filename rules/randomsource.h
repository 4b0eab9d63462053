#pragma once

#include <cstdint>
#include <functional>
#include <random>

// The game's source of chance: reseeded from the clock, then drawing uniform
// integers. The rules take it as an argument so that a test can hand in a
// scripted sequence of draws.
class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    // Starts a new sequence from the current clock reading.
    virtual void Reseed() = 0;
    // A uniform integer in 0..n-1; n must be at least 1.
    virtual int Draw(int n) = 0;
};

// The real source: a Mersenne Twister seeded from a clock reading.
// The reading is the wall-clock time in nanoseconds since the epoch, so two
// games started within the same second still differ, while two reseeds that
// read the same value give the same sequence.
class TClockRandom final : public TRandomSource {
public:
    using TClock = std::function<std::uint64_t()>;

    TClockRandom();                      // reads the system clock
    explicit TClockRandom(TClock clock); // reads the given clock

    void Reseed() override;
    int Draw(int n) override;

    // Seeds from a given reading, as Reseed does from the clock.
    void Seed(std::uint64_t reading);

    static std::uint64_t SystemClockReading();

private:
    TClock clock_;
    std::mt19937 engine_;
};

// A draw of n kept inside 0..n-1 even if a source breaks its word, so that
// no caller can index outside its table.
int DrawBelow(TRandomSource& random, int n);
