/*
 * Computes the gain a source loses to distance, without any state.
 */
#include "engine/audio/distance_rolloff.h"

#include <algorithm>
#include <cmath>

namespace nh {

namespace {
// Keeps a minimum distance of 0 from giving 0 / 0 at the listener.
constexpr float kSmallestDistance = 1e-4f;
}

float logarithmicRolloff(float distance, float minDistance, float maxDistance) {
    if (!std::isfinite(distance)) return 0;
    const float lo = std::max(minDistance, kSmallestDistance);
    const float hi = std::max(maxDistance, lo);
    // With limits 1 and 500, distance 4 gives 0.25.
    return lo / std::clamp(distance, lo, hi);
}

float spatialGain(float distance, float minDistance, float maxDistance, float spatialBlend) {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend == 0) return 1;
    // At blend 0.5, a rolloff of 0.25 becomes 0.625.
    return 1 + (logarithmicRolloff(distance, minDistance, maxDistance) - 1) * blend;
}

} // namespace nh
