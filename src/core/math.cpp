#include "core/math.h"

#include <cmath>

namespace nh::math {

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

Quat euler(const Vec3& d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

float wrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // Read-back noise just under a full turn or just below zero reads as zero.
    if (a > 360.0f - 1e-4f || a < 1e-4f) a = 0;
    return a;
}

Vec3 eulerAngles(const Quat& qIn) {
    // Worked in double: near straight up or down, yaw and roll are ill-conditioned.
    glm::dquat q = glm::normalize(glm::dquat(qIn.w, qIn.x, qIn.y, qIn.z));
    glm::dmat3 m = glm::mat3_cast(q); // m[col][row]
    double cosX = std::hypot(m[2][0], m[2][2]);
    double x = std::atan2(-m[2][1], cosX);
    // Looking straight up or down, yaw and roll share one axis: keep it all in yaw.
    double y = cosX > 1e-5 ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
    // Roll is what is left once yaw and pitch are undone, so the three always rebuild the rotation.
    glm::dquat rest =
        glm::inverse(glm::angleAxis(y, glm::dvec3(0, 1, 0)) * glm::angleAxis(x, glm::dvec3(1, 0, 0))) * q;
    double z = 2 * std::atan2(rest.z, rest.w);
    const double toDeg = 180.0 / 3.14159265358979323846;
    return {wrapAngle(float(x * toDeg)), wrapAngle(float(y * toDeg)), wrapAngle(float(z * toDeg))};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::length(forwardIn) < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: any perpendicular right will do.
        r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

} // namespace nh::math
