#pragma once
// Axis-aligned boxes and view frustums, for skipping what a camera cannot see.
#include <limits>

#include "core/math.h"

namespace nh {

struct Bounds {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) * 0.5f; }
    void add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void add(const Bounds& b) {
        if (b.empty()) return;
        add(b.min);
        add(b.max);
    }
    // The box around this one carried through `m`.
    Bounds transformed(const Mat4& m) const;
    // Distance from `p` to the nearest point of the box; 0 inside.
    float distanceTo(const Vec3& p) const;
};

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    bool intersects(const Bounds& b) const;

private:
    Vec4 planes_[6];
};

} // namespace nh
