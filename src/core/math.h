#pragma once
// Vector types and the rotation convention: +Y up, +Z forward, +X right, angles in degrees,
// Euler angles applied Z, then X, then Y, read back each in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) {
    return euler(Vec3(x, y, z));
}
Vec3 eulerAngles(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Wraps into [0, 360).
float wrapAngle(float degrees);
bool finite(const Vec3& v);
bool finite(const Quat& q);
float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
float clamp01(float v);
} // namespace math

} // namespace nh
