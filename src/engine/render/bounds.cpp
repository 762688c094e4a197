#include "engine/render/bounds.h"

#include <cmath>

namespace nh {

Bounds Bounds::transformed(const Mat4& m) const {
    if (empty()) return *this;
    // The centre moves with the matrix; the half size grows by the absolute matrix.
    const Vec3 c = Vec3(m * Vec4(center(), 1));
    const Vec3 h = (max - min) * 0.5f;
    Vec3 e(0);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * h[col];
    Bounds b;
    b.min = c - e;
    b.max = c + e;
    return b;
}

float Bounds::distanceTo(const Vec3& p) const {
    if (empty()) return std::numeric_limits<float>::max();
    const Vec3 q = glm::clamp(p, min, max);
    return glm::length(p - q);
}

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix combined give the six clip planes (left, right, bottom, top, near, far).
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_[0] = row3 + row0;
    planes_[1] = row3 - row0;
    planes_[2] = row3 + row1;
    planes_[3] = row3 - row1;
    planes_[4] = row3 + row2;
    planes_[5] = row3 - row2;
}

bool Frustum::intersects(const Bounds& b) const {
    if (b.empty()) return false;
    for (const Vec4& p : planes_) {
        // The corner furthest along the plane's normal decides.
        const Vec3 corner(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                          p.z >= 0 ? b.max.z : b.min.z);
        if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0) return false;
    }
    return true;
}

} // namespace nh
