#include "game/content/random_source.h"

#include <limits>

EngineRandomSource::EngineRandomSource() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    engine_.seed(seed);
}

EngineRandomSource::EngineRandomSource(std::uint64_t seed) : engine_(seed) {}

int EngineRandomSource::below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

SeededRandomSource::SeededRandomSource(std::uint64_t seed) : engine_(seed) {}

int SeededRandomSource::below(int n) {
    // Values from the top of the range that would favour the low results are drawn again.
    const auto bound = static_cast<std::uint64_t>(n);
    const std::uint64_t remainder = (std::numeric_limits<std::uint64_t>::max() % bound + 1) % bound;
    const std::uint64_t last = std::numeric_limits<std::uint64_t>::max() - remainder;
    std::uint64_t value = engine_();
    while (value > last) value = engine_();
    return static_cast<int>(value % bound);
}
