#pragma once

#include <cstdint>
#include <random>

// The program's source of uniform random choices; tests pass a seeded or rigged one.
class RandomSource {
public:
    // Lets callers share any source through this base.
    virtual ~RandomSource() = default;
    // A uniformly drawn integer in 0 .. n - 1 (n >= 1).
    virtual int below(int n) = 0;
};

// A Mersenne Twister; without a seed it is seeded from the operating system, so separate
// starts of the program produce different plans.
class EngineRandomSource : public RandomSource {
public:
    // Seeded from the operating system's random device, for play.
    EngineRandomSource();
    // Seeded with a fixed value, so that runs repeat (tests and benchmarks).
    explicit EngineRandomSource(std::uint64_t seed);
    int below(int n) override;

private:
    // The generator that every draw advances.
    std::mt19937_64 engine_;
};

// A Mersenne Twister with a fixed seed whose draws every standard library makes alike, so that one
// seed gives the same plans natively and in the browser.
class SeededRandomSource : public RandomSource {
public:
    // Seeded with the plan seed.
    explicit SeededRandomSource(std::uint64_t seed);
    int below(int n) override;

private:
    // The generator that every draw advances.
    std::mt19937_64 engine_;
};
