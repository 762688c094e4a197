// Keyframe curves: values between and beyond keys, rotation by the short way, eased keys, key
// order, and the time each wrap mode shows.
#include <gtest/gtest.h>

#include <vector>

#include "anim_fixture.h"
#include "engine/anim/animation_clip.h"

namespace nh {
namespace {

TEST(AnimationClip, PositionBetweenAndBeyondKeys) {
    AnimationClip clip;
    clip.addPositionKey("Body", 3, {2, 4, 0});
    clip.addPositionKey("Body", 0, {0, 0, 0}); // out of order on purpose
    clip.addPositionKey("Body", 1, {2, 0, 0});
    const TransformCurves& c = *clip.curvesFor("Body");
    struct Case {
        float time;
        Vec3 expected;
    };
    // Time 0.5 is halfway between the keys at 0 and 1, giving x = 1. Time 2 is halfway between
    // those at 1 and 3, giving y = 2. Times -1 and 5 lie outside the keys and show the first and
    // last values instead of extrapolating.
    for (auto [time, expected] : std::vector<Case>{
             {0.5f, {1, 0, 0}}, {2, {2, 2, 0}}, {1, {2, 0, 0}}, {-1, {0, 0, 0}}, {5, {2, 4, 0}}}) {
        Vec3 p = clip.samplePosition(c, time);
        EXPECT_NEAR(p.x, expected.x, 1e-5) << "t=" << time;
        EXPECT_NEAR(p.y, expected.y, 1e-5) << "t=" << time;
        EXPECT_NEAR(p.z, expected.z, 1e-5) << "t=" << time;
    }
    // The length follows the latest key time, 3, even though that key was added first.
    EXPECT_FLOAT_EQ(clip.length, 3);
}

TEST(AnimationClip, KeyAtTheSameTimeReplacesTheOldOne) {
    AnimationClip clip;
    clip.addPositionKey("A", 1, {1, 0, 0});
    clip.addPositionKey("A", 1, {5, 0, 0});
    // A second key at time 1 must not leave two keys with no time between them to interpolate
    // over; the later value, 5, wins.
    ASSERT_EQ(clip.curvesFor("A")->position.size(), 1u);
    EXPECT_FLOAT_EQ(clip.curvesFor("A")->position[0].value.x, 5);
}

TEST(AnimationClip, RotationSlerpsTheShortWay) {
    struct Case {
        float fromYaw, toYaw, midYaw;
    };
    // 170 to 190 degrees passes through 180, not back through 0.
    for (auto [from, to, mid] : std::vector<Case>{{0, 90, 45}, {170, -170, 180}, {-30, 30, 0}}) {
        AnimationClip clip;
        clip.addEulerKey("Arm", 0, {0, from, 0});
        clip.addEulerKey("Arm", 1, {0, to, 0});
        Quat q = clip.sampleRotation(*clip.curvesFor("Arm"), 0.5f);
        // The angle is compared, not the components, because q and -q are the same rotation and
        // either may come out of the slerp.
        EXPECT_NEAR(test::angleBetween(q, math::euler(0, mid, 0)), 0, 1e-2) << from << " to " << to;
    }
}

TEST(AnimationClip, SmoothClipEasesInAndOutBetweenKeys) {
    AnimationClip clip;
    clip.addPositionKey("A", 0, Vec3(0));
    clip.addPositionKey("A", 1, Vec3(1, 0, 0));
    const TransformCurves& c = *clip.curvesFor("A");
    EXPECT_NEAR(clip.samplePosition(c, 0.25f).x, 0.25f, 1e-6);
    clip.smooth = true;
    // Smoothing bends the fraction between two keys as 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125
    // = 0.15625. At 0.5 it gives 0.5 again, so the midpoint is the same with or without it.
    EXPECT_NEAR(clip.samplePosition(c, 0.25f).x, 0.15625f, 1e-6);
    EXPECT_NEAR(clip.samplePosition(c, 0.5f).x, 0.5f, 1e-6);
}

TEST(AnimationClip, WrapTimeByMode) {
    AnimationClip clip;
    // Wrapping needs only the length and the mode, so the clip has no keys here.
    clip.length = 2;
    clip.wrapMode = WrapMode::Loop;
    struct Case {
        WrapMode mode;
        double time;
        float shown;
    };
    // With length 2, looping takes -0.5 to 2 - 0.5 = 1.5. A ping-pong period is 4: time 2.5 is on
    // the way back at 4 - 2.5 = 1.5, and 4.5 is 0.5 into the next period.
    for (auto [mode, time, shown] : std::vector<Case>{{WrapMode::Loop, 2.5, 0.5f},
                                                      {WrapMode::Loop, -0.5, 1.5f},
                                                      {WrapMode::Default, 4.25, 0.25f}, // the clip's Loop
                                                      {WrapMode::Once, 2.5, 2},
                                                      {WrapMode::ClampForever, 7, 2},
                                                      {WrapMode::ClampForever, -1, 0},
                                                      {WrapMode::PingPong, 2.5, 1.5f},
                                                      {WrapMode::PingPong, 4.5, 0.5f}})
        EXPECT_NEAR(clip.wrapTime(time, mode), shown, 1e-5) << "mode " << int(mode) << " t=" << time;
}

TEST(AnimationClip, EmptyClipShowsTimeZero) {
    AnimationClip clip;
    // A clip without keys has length 0, which leaves no cycle to divide the time by, so the answer
    // is plain 0.
    EXPECT_EQ(clip.wrapTime(3, WrapMode::Loop), 0);
    EXPECT_EQ(clip.resolve(WrapMode::Default), WrapMode::Once);
}

} // namespace
} // namespace nh
