// The distance curve on its own, including settings a designer can get wrong.
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/distance_rolloff.h"

namespace nh {
namespace {

// Checks the distance curve with plain numbers and no audio device: first the gain over distance
// with its two limits, then the mix of that gain with full volume.
TEST(DistanceRolloff, InverseBetweenMinimumAndMaximumFlatOutside) {
    struct Case {
        float distance, min, max, gain;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Between the limits the gain is min / distance, so 4 m with min 2 gives 0.5. A min of 0 acts
    // as 1e-4.
    const Case cases[] = {
        {0, 1, 500, 1},        {1, 1, 500, 1},        {4, 2, 500, 0.5f},
        {500, 1, 500, 0.002f}, {900, 1, 500, 0.002f}, {5, 0, 10, 1e-4f / 5},
        {5, 3, 1, 1},          {inf, 1, 500, 0},      {std::numeric_limits<float>::quiet_NaN(), 1, 500, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(logarithmicRolloff(c.distance, c.min, c.max), c.gain, 1e-7)
            << c.distance << " m, min " << c.min << ", max " << c.max;
}

TEST(DistanceRolloff, BlendMixesFlatAndRolledOff) {
    EXPECT_FLOAT_EQ(spatialGain(10, 1, 500, 0), 1);
    EXPECT_FLOAT_EQ(spatialGain(10, 1, 500, 1), 0.1f);
    // Halfway from 1 to 0.1: 1 - 0.9 * 0.5 = 0.55.
    EXPECT_FLOAT_EQ(spatialGain(10, 1, 500, 0.5f), 0.55f);
    EXPECT_FLOAT_EQ(spatialGain(10, 1, 500, 3), 0.1f) << "blend is clamped";
    EXPECT_FLOAT_EQ(spatialGain(10, 1, 500, -1), 1);
}

} // namespace
} // namespace nh
