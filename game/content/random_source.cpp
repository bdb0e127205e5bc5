#include "game/content/random_source.h"

EngineRandomSource::EngineRandomSource() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    engine_.seed(seed);
}

EngineRandomSource::EngineRandomSource(std::uint64_t seed) : engine_(seed) {}

int EngineRandomSource::below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}
