// The rotation convention: Euler angles (Z, then X, then Y; +Y up, +Z forward, +X right, left-
// handed), reading them back, axis rotations and look rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/math.h"

namespace nh {
namespace {

// For failure messages. Text too long for the buffer is cut short by snprintf and not written past
// its end.
std::string str(const Vec3& v) {
    char text[128];
    std::snprintf(text, sizeof text, "(%f, %f, %f)", v.x, v.y, v.z);
    return text;
}
::testing::AssertionResult near(const Vec3& got, const Vec3& want, float tol = 1e-5f) {
    // Tests the length of the difference, so the tolerance covers all three axes together. A NaN
    // fails the comparison and is reported as a mismatch.
    if (glm::length(got - want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << str(got) << ", want " << str(want);
}
// The angle between two rotations, in degrees.
float degreesBetween(const Quat& a, const Quat& b) {
    // In double, and not through acos, which loses small angles near 1.
    glm::dquat d = glm::inverse(glm::dquat(a)) * glm::dquat(b);
    // A unit quaternion holds the sine of half the angle in its vector part and the cosine in w,
    // hence the factor 2. The absolute value makes q and -q, which are the same turn, count as
    // equal and keeps the result within 0 to 180. The last factor turns radians into degrees.
    return float(2 * std::atan2(glm::length(glm::dvec3(d.x, d.y, d.z)), std::fabs(d.w)) * 57.29577951308232);
}
// The shorter way round the circle, so 359.99 and 0 are 0.01 apart, and -180 and 180 are equal.
float angleDifference(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(d, 360.0f - d);
}

TEST(Math, EulerAnglesTurnTheAxes) {
    struct Case {
        Vec3 euler;
        Vec3 forward, up, right;
    };
    // The cosine of 30 degrees, about 0.866. In the row that uses it, the roll first lifts right
    // to straight up, and the pitch then tips it forward to (0, h, 0.5). In the other order right
    // would stay straight up.
    const float h = std::sqrt(0.75f);
    for (const auto& c : std::vector<Case>{
             {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
             {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, // yaw right
             {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
             {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
             {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},         // pitch down
             {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},        // pitch up
             {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},         // roll left
             {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},       // X before Y
             {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},         // Z before Y
             {{30, 0, 90}, {0, -0.5f, h}, {-1, 0, 0}, {0, h, 0.5f}}, // Z before X
             {{0, 450, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
         }) {
        SCOPED_TRACE("euler " + str(c.euler));
        Quat q = math::euler(c.euler);
        EXPECT_TRUE(near(q * Vec3(0, 0, 1), c.forward));
        EXPECT_TRUE(near(q * Vec3(0, 1, 0), c.up));
        EXPECT_TRUE(near(q * Vec3(1, 0, 0), c.right));
        // Compared exactly: both forms of the call must give the very same quaternion.
        EXPECT_EQ(math::euler(c.euler.x, c.euler.y, c.euler.z), q);
    }
}

TEST(Math, EulerAnglesReadBackInRange) {
    struct Case {
        Vec3 euler;
        Vec3 readBack;
    };
    for (const auto& c : std::vector<Case>{
             {{0, 0, 0}, {0, 0, 0}},
             {{10, 20, 30}, {10, 20, 30}},
             {{-10, -20, -30}, {350, 340, 330}},
             {{0, 360, 0}, {0, 0, 0}},
             {{0, 725, 0}, {0, 5, 0}},
             {{0, -0.00001f, 0}, {0, 0, 0}},
             {{89.9f, 30, 20}, {89.9f, 30, 20}},
             {{89.99f, 120, 45}, {89.99f, 120, 45}},
             {{-89.9f, 200, 300}, {270.1f, 200, 300}},
             {{45, 179.9f, 0}, {45, 179.9f, 0}},
         }) {
        SCOPED_TRACE("euler " + str(c.euler));
        Vec3 e = math::eulerAngles(math::euler(c.euler));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The range excludes 360 itself. The row with -0.00001 is the hard one: adding 360 to
            // it as a float rounds to exactly 360, which has to read as 0.
            EXPECT_LT(e[i], 360.0f);
            EXPECT_LT(angleDifference(e[i], c.readBack[i]), 0.02f) << "axis " << i << " reads " << e[i];
        }
    }
}

TEST(Math, EulerAnglesRoundTripAsRotations) {
    // Every triple, including pitches past and at straight up or down, reads back as the same turn.
    std::vector<float> pitches = {-180,  -135,    -90, -89.999f, -89.9f, -45, 0,   1e-3f, 45,
                                  89.9f, 89.999f, 90,  91,       135,    180, 270, 300};
    for (float x : pitches)
        for (float y = -180; y <= 360; y += 45)
            for (float z = -90; z <= 360; z += 75) {
                Quat q = math::euler(x, y, z);
                Vec3 e = math::eulerAngles(q);
                // Rotations are compared and not angles, because one turn has several triples:
                // (135, 0, 0) is also (45, 180, 180). At a pitch of 90 yaw and roll turn about the
                // same line, so they cannot be told apart. An assert ends the test at the first
                // bad triple out of more than a thousand.
                ASSERT_LT(degreesBetween(math::euler(e), q), 0.01f)
                    << "euler " << str({x, y, z}) << " reads back " << str(e);
                // Pitches inside (-90, 90) come back as they went in.
                if (std::fabs(x) < 89.5f) {
                    ASSERT_LT(angleDifference(e.x, x), 0.01f) << str({x, y, z});
                    // Must compare around the circle, since y starts at -180 and a read-back angle
                    // is never negative.
                    ASSERT_LT(angleDifference(e.y, y), 0.01f) << str({x, y, z});
                    ASSERT_LT(angleDifference(e.z, z), 0.01f) << str({x, y, z});
                }
            }
}

TEST(Math, AngleAxis) {
    // A positive turn about +Y takes forward to the right, the same sense as a positive yaw.
    EXPECT_TRUE(near(math::angleAxis(90, {0, 1, 0}) * Vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(near(math::angleAxis(90, {0, 5, 0}) * Vec3(0, 0, 1), {1, 0, 0})) << "the axis is normalised";
    EXPECT_TRUE(near(math::angleAxis(90, {1, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0}));
    EXPECT_LT(degreesBetween(math::angleAxis(37, {0, 1, 0}), math::euler(0, 37, 0)), 1e-3f);
}

TEST(Math, LookRotation) {
    struct Case {
        const char* name;
        Vec3 forward, up;
        Vec3 wantForward, wantUp;
    };
    // The sine and cosine of 45 degrees, for the row that looks down and ahead.
    const float s = std::sqrt(0.5f);
    // Forward wins over up. For forward (0, 0, 1) and up (0, 1, 1) the part of up along forward is
    // dropped, which leaves (0, 1, 0).
    for (const auto& c : std::vector<Case>{
             {"ahead", {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
             {"right", {3, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
             {"behind", {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
             {"down and ahead", {0, -1, 1}, {0, 1, 0}, {0, -s, s}, {0, s, s}},
             {"rolled", {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
             {"up not square to forward", {0, 0, 1}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}},
             {"straight down with forward up", {0, -1, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 1}},
         }) {
        SCOPED_TRACE(c.name);
        Quat q = math::lookRotation(c.forward, c.up);
        // The row with a forward of length 3 makes sure that the input's length does not reach the
        // quaternion.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(near(q * Vec3(0, 0, 1), c.wantForward));
        EXPECT_TRUE(near(q * Vec3(0, 1, 0), c.wantUp));
    }
    EXPECT_LT(degreesBetween(math::lookRotation({1, 0, 0}), math::euler(0, 90, 0)), 1e-3f);
    EXPECT_LT(degreesBetween(math::lookRotation({0, -1, 0}, {0, 0, 1}), math::euler(90, 0, 0)), 1e-3f);
}

TEST(Math, LookRotationDegenerateInputs) {
    // The real part comes first in this constructor, so this is the identity.
    EXPECT_EQ(math::lookRotation({0, 0, 0}), Quat(1, 0, 0, 0)) << "no direction: no turn";
    for (Vec3 f : {Vec3(0, 1, 0), Vec3(0, -2, 0)}) {
        SCOPED_TRACE(str(f));
        Quat q = math::lookRotation(f, {0, 1, 0}); // up along forward: any roll will do
        // Parallel vectors have a zero cross product, and normalising that would give NaN.
        EXPECT_TRUE(math::finite(q));
        EXPECT_TRUE(near(q * Vec3(0, 0, 1), glm::normalize(f)));
        // The roll is left open, so up is only required to be square to forward.
        EXPECT_NEAR(glm::dot(q * Vec3(0, 1, 0), glm::normalize(f)), 0.0f, 1e-5f);
    }
}

TEST(Math, WrapAngle) {
    struct Case {
        float in, out;
    };
    // Whole turns are added or removed: -725 plus three turns is 355. The last two rows sit so
    // close to 360 that float rounding lands on it, and they must come out as 0.
    for (const auto& c : std::vector<Case>{
             {0, 0}, {90, 90}, {360, 0}, {-90, 270}, {725, 5}, {-725, 355}, {-1e-6f, 0}, {359.99999f, 0}}) {
        EXPECT_NEAR(math::wrapAngle(c.in), c.out, 1e-3f) << c.in;
        EXPECT_LT(math::wrapAngle(c.in), 360.0f);
    }
}

} // namespace
} // namespace nh
