#include "core/random.h"

#include <random>

namespace nh {

namespace {
struct State {
    std::mt19937 engine;
    uint64_t seed = 0;

    void reseed(uint64_t s) {
        seed = s;
        // The standard engine is specified bit for bit; the distributions are not, so ours are
        // written here to give the same numbers with every standard library.
        std::seed_seq seq{uint32_t(s), uint32_t(s >> 32)};
        engine.seed(seq);
    }
};
State& state() {
    // Seeded the same way as seed(), so replaying the reported default seed replays the run.
    static State s = [] {
        State fresh;
        fresh.reseed(12345u);
        return fresh;
    }();
    return s;
}
} // namespace

void Random::seed(uint64_t s) {
    state().reseed(s);
}
uint64_t Random::currentSeed() {
    return state().seed;
}
uint32_t Random::next() {
    return state().engine();
}

float Random::value() {
    return float(double(next()) / 4294967295.0);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Rejection keeps every integer equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do r = next();
    while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
}

} // namespace nh
