#include "engine/render/light_lists.h"

#include <algorithm>
#include <cmath>

namespace nh {

namespace {

// Two shades of 255: in a dark room a lamp adding less than that is not worth a slot.
constexpr float Shade = 2.0f / 255;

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

bool mayFace(const Bounds& box, const Bounds& normals, const Vec3& towards, bool directional) {
    if (normals.empty()) return true;
    // The most that n . (towards - p) can be over every n and p in the boxes, axis by axis.
    float most = 0;
    for (int i = 0; i < 3; ++i) {
        const float v0 = directional ? towards[i] : towards[i] - box.max[i];
        const float v1 = directional ? towards[i] : towards[i] - box.min[i];
        most +=
            std::max({normals.min[i] * v0, normals.min[i] * v1, normals.max[i] * v0, normals.max[i] * v1});
    }
    return most > 0;
}

int pickLights(const std::vector<PlannedLight>& lights, const Bounds& box, const Bounds& normals,
               int out[MaxLightsPerDraw]) {
    float score[MaxLightsPerDraw];
    int count = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        const PlannedLight& l = lights[i];
        float s;
        if (l.type == Light::Type::Directional) {
            if (brightest(l.color) <= 0 || !mayFace(box, normals, -l.direction, true)) continue;
            s = INFINITY;
        } else {
            const float d = box.distanceTo(l.position);
            if (!(d < lampReach(l))) continue;
            s = brightest(l.color) * lampFalloff(d, l.range);
            if (s < Shade || !mayFace(box, normals, l.position, false)) continue;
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
