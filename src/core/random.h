#pragma once
// The engine's one random generator. Seeded once per run (the runner prints the seed), so a run
// with the same seed and script is the same run.
#include <cstdint>

namespace nh {

class Random {
public:
    static void seed(uint64_t s);
    static uint64_t currentSeed();
    // A real number in [min, max], both ends included.
    static float range(float min, float max);
    // An integer in [min, max): the upper bound is excluded; min when max <= min.
    static int range(int min, int max);
    // A real number in [0, 1].
    static float value();
    static uint32_t next();
};

} // namespace nh
