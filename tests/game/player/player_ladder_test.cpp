// Around the feet: climbing a ladder and the push over its top, the ladder's step sounds, the
// camera bob at rest, and riding "Moving" platforms.
#include <cmath>

#include "player_fixture.h"

namespace nh::test {
namespace {

// A ladder just in front of the player's feet, facing the same way, with its top at `height`.
GameObject* ladder(PlayerWorld& w, float height, const std::string& name = "03Ladder") {
    return w.box(name, {0, height / 2, 0.8f}, {1, height, 0.2f}, 8);
}

bool climbUntilOff(PlayerWorld& w, double maxSeconds) {
    bool wasOn = false;
    for (int i = 0; i < int(maxSeconds * 60); ++i) {
        w.frame();
        const bool on = w.get<bool>("onLadder");
        if (wasOn && !on) return true;
        wasOn = wasOn || on;
    }
    return false;
}

TEST_F(PlayerScene, ClimbingPastTheTopPushesForwardFor03SecondsAt09UnitsPerSecond) {
    build();
    ladder(s(), 2.5f);
    s().frame(); // the start-up resets the joystick
    s().joystick->setAxes(0, 1);
    ASSERT_TRUE(climbUntilOff(s(), 3));
    EXPECT_GT(s().position().y, 2.5f);
    EXPECT_FLOAT_EQ(s().get<float>("ladderDelay"), 0.3f);

    // The push ignores the joystick and has no gravity.
    s().joystick->setAxes(1, -1);
    const float dt = float(s().w.dt);
    int pushFrames = 0;
    for (int i = 0; i < 60; ++i) {
        const Vec3 before = s().position();
        s().frame();
        if (s().get<Vec3>("moveDirection") != Vec3(0, 0, 0.4f)) break;
        ++pushFrames;
        const Vec3 d = s().position() - before;
        EXPECT_NEAR(d.z, 0.9f * dt, 1e-4f);
        EXPECT_NEAR(d.x, 0, 1e-5f);
        EXPECT_NEAR(d.y, 0, 1e-5f);
    }
    EXPECT_NEAR(pushFrames * dt, 0.3f, dt + 1e-4f);
}

TEST_F(PlayerScene, ClimbingDownOntoTheFloorGivesNoPush) {
    build();
    ladder(s(), 4);
    s().frame();
    s().joystick->setAxes(0, 1);
    s().run(0.5);
    ASSERT_TRUE(s().get<bool>("onLadder"));
    ASSERT_GT(s().position().y, 0.5f);
    s().joystick->setAxes(0, -1);
    ASSERT_TRUE(climbUntilOff(s(), 2));
    EXPECT_EQ(s().get<float>("ladderDelay"), 0);
    EXPECT_LT(s().position().y, 0.6f);
    const float z = s().position().z;
    s().run(0.3);
    EXPECT_LE(s().position().z, z + 1e-4f);
}

int stepSounds(PlayerWorld& w, const std::string& clip) {
    int n = 0;
    for (const VoiceInfo& v : w.w.runtime.service<AudioService>()->voices())
        if (v.oneShot && v.clipName == clip && v.sourcePath == "/Player/Feet") ++n;
    return n;
}

TEST(PlayerLadderSteps, NumberedLadderStepsTwicePerBobCycle) {
    struct Case {
        bool onLadder;
        int steps;
    };
    for (Case c : {Case{true, 2}, Case{false, 0}}) {
        SCOPED_TRACE(c.onLadder);
        SceneOptions o;
        for (int i = 0; i < 5; ++i)
            o.surfaceSound.push_back(AudioClip::tone("step" + std::to_string(i), 440, 5));
        PlayerWorld world(o);
        if (c.onLadder) ladder(world, 10);
        world.frame();
        world.joystick->setAxes(0, 1);
        // One bob cycle from rest: 2 pi / 5.85 seconds.
        world.run(2 * 3.14159265 / 5.85);
        EXPECT_EQ(world.get<bool>("onLadder"), c.onLadder);
        EXPECT_EQ(stepSounds(world, "step3"), c.steps);
        EXPECT_EQ(world.w.runtime.service<AudioService>()->voices().size(), size_t(c.steps));
    }
}

TEST_F(PlayerScene, AtRestTheCameraSettlesJustAboveTheMoverHeight) {
    build();
    s().run(10);
    EXPECT_FLOAT_EQ(s().get<float>("bobTimer"), 1.5707964f);
    EXPECT_EQ(s().get<int>("moveSound"), 1);
    EXPECT_NEAR(s().camera->transform().localPosition().y, s().controller->height + 0.05f, 1e-3f);
    EXPECT_NEAR(s().camera->transform().localPosition().x, 0, 1e-6f);
}

TEST_F(PlayerScene, WalkingBobsTheCamera) {
    build();
    s().run(0.5);
    s().joystick->setAxes(0, 1);
    Vec3 low(10), high(-10);
    for (int i = 0; i < 240; ++i) {
        s().frame();
        const Vec3 at = s().camera->transform().localPosition() - Vec3(0, s().controller->height, 0);
        if (i < 120) continue;
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    // The camera eases toward the bob target at the frame time's fraction, so the sway it shows
    // is a few centimetres: about 9 sideways, 6 up and down.
    EXPECT_GT(high.x - low.x, 0.06f);
    EXPECT_GT(high.y - low.y, 0.04f);
    EXPECT_LT(high.y, 0.316f);
}

TEST_F(PlayerScene, RidesMovingPlatformsAndStepsOffToTheRoot) {
    build();
    GameObject* platform = s().box("Lift", {10, -0.45f, 0}, {4, 1, 4}, 0, "Moving");
    s().box("Plank", {-10, -0.45f, 0}, {4, 1, 4}, 0, "Untagged");
    struct Step {
        float x;
        GameObject* parent;
    };
    for (Step st : {Step{10, platform}, Step{0, nullptr}, Step{10, platform}, Step{-10, nullptr}}) {
        SCOPED_TRACE(st.x);
        s().place({st.x, 0.1f, 0});
        s().frame();
        Transform* parent = s().player->transform().parent();
        EXPECT_EQ(parent ? parent->gameObject() : nullptr, st.parent);
    }
    s().place({10, 0.1f, 0});
    s().frames(2);
    const float x = s().position().x;
    platform->transform().setPosition({11, -0.45f, 0});
    s().frame();
    EXPECT_NEAR(s().position().x, x + 1, 1e-4f);
}

} // namespace
} // namespace nh::test
