// Game time as frames advance it: scale, pause, the longest frame, the fixed clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/time.h"
#include "support/world.h"

namespace nh {
namespace {

TEST(Time, FramesAdvanceTheClocks) {
    struct Case {
        double frame;
        float timeScale;
        int frames;
        double time, delta, unscaledTime;
    };
    // Delta is the frame, cut to at most 1/3 s, times the scale. For a 1 s frame at scale 0.5 that
    // is 1/6, and three frames make 0.5, while unscaled time adds the full 3.0.
    for (const auto& c : std::vector<Case>{
             {0.1, 1, 5, 0.5, 0.1, 0.5},
             {0.1, 2, 5, 1.0, 0.2, 0.5},
             {0.1, 0, 5, 0, 0, 0.5},         // paused: unscaled time runs on
             {1.0, 1, 3, 1.0, 1.0 / 3, 3.0}, // a long frame counts as a third of a second
             {1.0, 0.5f, 3, 0.5, 1.0 / 6, 3.0},
             {0, 1, 4, 0, 0, 0},
         }) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " scale " + std::to_string(c.timeScale));
        // A new world for each row, so its clocks and frame count start from zero.
        test::World w;
        w.dt = c.frame;
        w.runtime.setTimeScale(c.timeScale);
        w.step(c.frames);
        EXPECT_NEAR(w.runtime.time(), c.time, 1e-6);
        EXPECT_NEAR(w.runtime.deltaTime(), c.delta, 1e-6);
        EXPECT_NEAR(w.runtime.unscaledTime(), c.unscaledTime, 1e-6);
        EXPECT_NEAR(w.runtime.unscaledDeltaTime(), c.frame, 1e-6);
        EXPECT_EQ(w.runtime.frameCount(), unsigned(c.frames));
    }
}

TEST(Time, BadFrameTimesCountAsNothing) {
    test::World w;
    // Both bad values go to the same world, so the clocks must still be at zero after the second.
    // The frames themselves are counted.
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        w.runtime.step(bad);
        EXPECT_EQ(w.runtime.time(), 0.0);
        EXPECT_EQ(w.runtime.unscaledTime(), 0.0);
    }
    EXPECT_EQ(w.runtime.frameCount(), 2u);
}

TEST(Time, SettingsOutOfRangeAreRefused) {
    test::World w;
    // A negative scale becomes 0, which pauses the game instead of running it backwards. A fixed
    // step of zero or less is ignored, and the former value stays.
    w.runtime.setTimeScale(-2);
    EXPECT_EQ(w.runtime.timeScale(), 0.0f);
    w.runtime.setFixedDeltaTime(0);
    w.runtime.setFixedDeltaTime(-1);
    EXPECT_FLOAT_EQ(w.runtime.fixedDeltaTime(), 0.02f) << "the default fixed step stays";
    EXPECT_FLOAT_EQ(w.runtime.maximumDeltaTime(), 1.0f / 3);
}

// Reads the clocks from inside its steps.
class ClockReader : public Behaviour {
public:
    // Copies of the clock values at the moment of the call, since the clocks move on before the
    // test looks at them.
    struct Reading {
        float delta;
        double time;
        bool fixed;
    };
    std::vector<Reading> fixed, update;
    void FixedUpdate() override {
        fixed.push_back({Time::deltaTime(), Time::timeAsDouble(), Time::inFixedStep()});
    }
    void Update() override {
        update.push_back({Time::deltaTime(), Time::timeAsDouble(), Time::inFixedStep()});
    }
};

TEST(Time, FixedStepsSeeTheFixedClock) {
    test::World w;
    w.dt = 0.05;
    auto* r = w.object("R")->addComponent<ClockReader>();
    w.step(2);
    // Two frames of 0.05 s make 0.1 s, which is five steps of 0.02 s. The fifth falls right on the
    // end of the second frame, so rounding must not lose it.
    ASSERT_EQ(r->fixed.size(), 5u);
    for (size_t i = 0; i < r->fixed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(r->fixed[i].delta, 0.02f);
        // The fixed clock has already advanced when FixedUpdate runs: the first step reads 0.02,
        // not 0.
        EXPECT_NEAR(r->fixed[i].time, 0.02 * double(i + 1), 1e-6);
        EXPECT_TRUE(r->fixed[i].fixed);
    }
    ASSERT_EQ(r->update.size(), 2u);
    EXPECT_FLOAT_EQ(r->update[1].delta, 0.05f);
    EXPECT_NEAR(r->update[1].time, 0.1, 1e-9);
    // Update comes after the fixed steps of its frame and must see the frame clock again, not the
    // fixed one.
    EXPECT_FALSE(r->update[1].fixed);
}

TEST(Time, StaticsReadTheCurrentRuntime) {
    test::World w;
    w.dt = 0.1;
    // These calls name no runtime, so they must reach the one belonging to w. Three frames of 0.1
    // s at half speed then give 0.15 s of game time.
    Time::setTimeScale(0.5f);
    Time::setFixedDeltaTime(0.01f);
    w.step(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_NEAR(Time::time(), 0.15f, 1e-6f);
    EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(Time::unscaledTime(), 0.3f, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-6f);
    EXPECT_EQ(Time::frameCount(), 3u);
    EXPECT_FALSE(Time::inFixedStep());
}

} // namespace
} // namespace nh
