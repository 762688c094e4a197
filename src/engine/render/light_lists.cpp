#include "engine/render/light_lists.h"

#include <algorithm>
#include <cmath>

namespace nh {

namespace {

constexpr float Shade = 1.0f / 255;

float brightest(const Vec3& c) {
    return std::max({c.r, c.g, c.b, 0.0f});
}

} // namespace

float lampFalloff(float distance, float range) {
    if (!(range > 0) || !(distance < range)) return 0;
    const float d2 = distance * distance, x = d2 / (range * range);
    const float w = 1 - x * x;
    return w * w / (1 + d2);
}

float lampReach(const PlannedLight& light) {
    const float range = std::isfinite(light.range) ? std::max(light.range, 0.0f) : 0.0f;
    // Over (1 + d^2) alone the lamp falls under a shade past sqrt(brightness / shade - 1).
    const float faint = brightest(light.color) / Shade - 1;
    if (!(faint > 0)) return 0;
    return std::min(range, std::sqrt(faint));
}

int pickLights(const std::vector<PlannedLight>& lights, const Bounds& box, int out[MaxLightsPerDraw]) {
    float score[MaxLightsPerDraw];
    int count = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        const PlannedLight& l = lights[i];
        float s;
        if (l.type == Light::Type::Directional) {
            if (brightest(l.color) <= 0) continue;
            s = INFINITY;
        } else {
            const float d = box.distanceTo(l.position);
            if (!(d < lampReach(l))) continue;
            s = brightest(l.color) * lampFalloff(d, l.range);
            if (s < Shade) continue;
        }
        int at = count;
        if (at == MaxLightsPerDraw) {
            if (!(s > score[MaxLightsPerDraw - 1])) continue;
            --at;
        } else
            ++count;
        // Brightest first; equals keep the order they came in.
        while (at > 0 && score[at - 1] < s) {
            score[at] = score[at - 1];
            out[at] = out[at - 1];
            --at;
        }
        score[at] = s;
        out[at] = int(i);
    }
    return count;
}

} // namespace nh
