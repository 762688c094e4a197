// Clips put onto a small figure: parts found by relative path, missing parts skipped, the
// object itself by an empty path, unchanged poses left unwritten; events sent as playback
// passes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/clip_sampling.h"

namespace nh {
namespace {

class ClipSampling : public ::testing::Test {
protected:
    test::AnimWorld world;
    GameObject* figure = world.object("Figure");
    GameObject* body = world.object("Body", figure);
    GameObject* leftLeg = world.object("LeftLeg", body);
    GameObject* rightLeg = world.object("RightLeg", body);
};

TEST_F(ClipSampling, MidpointPoseLandsOnTheNamedParts) {
    auto clip = test::slideClip("Slide", 2, "Body/LeftLeg");
    clip->addEulerKey("Body/RightLeg", 0, {-40, 0, 0});
    clip->addEulerKey("Body/RightLeg", 2, {40, 0, 0});
    applyClip(*clip, 1, figure->transform());
    EXPECT_NEAR(leftLeg->transform().localPosition().x, 1, 1e-5);
    EXPECT_NEAR(test::angleBetween(leftLeg->transform().localRotation(), math::euler(0, 45, 0)), 0, 1e-2);
    EXPECT_NEAR(test::angleBetween(rightLeg->transform().localRotation(), Quat(1, 0, 0, 0)), 0, 1e-2);
    EXPECT_EQ(body->transform().localPosition(), Vec3(0)); // no curve, untouched
}

TEST_F(ClipSampling, MissingPathIsSkippedAndTheRestStillApplies) {
    AnimationClip clip;
    clip.addPositionKey("Body/Tail", 0, {9, 9, 9});
    clip.addPositionKey("Nothing/At/All", 0, {9, 9, 9});
    clip.addPositionKey("Body/RightLeg", 0, {0, 1, 0});
    applyClip(clip, 0, figure->transform());
    EXPECT_EQ(rightLeg->transform().localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(figure->transform().find("Body")->childCount(), 2u);
}

TEST_F(ClipSampling, EmptyPathMovesTheAnimatedObjectItself) {
    AnimationClip clip;
    clip.addPositionKey("", 0, {0, 0.5f, 0});
    applyClip(clip, 0, body->transform());
    EXPECT_EQ(body->transform().localPosition(), Vec3(0, 0.5f, 0));
}

TEST_F(ClipSampling, UnchangedPoseIsNotWrittenAgain) {
    AnimationClip clip;
    clip.addPositionKey("Body", 0, {0, 1, 0});
    clip.addEulerKey("Body", 0, {0, 30, 0});
    applyClip(clip, 0, figure->transform());
    unsigned version = body->transform().version();
    applyClip(clip, 0, figure->transform());
    EXPECT_EQ(body->transform().version(), version);
}

TEST_F(ClipSampling, EventsPassedByPlayback) {
    // Steps at 0 and 0.5, an end at the clip's last moment; length 1.
    AnimationClip clip;
    clip.length = 1;
    clip.addEvent(0, "Step");
    clip.addEvent(0.5f, "Step");
    clip.addEvent(1, "End");
    auto* counter = figure->addComponent<test::EventCounter>();
    struct Case {
        double from, to;
        bool loops;
        int steps, ends;
    };
    for (auto c : std::vector<Case>{
             {0, 0.1, false, 1, 0},   // the event at the start counts
             {0.1, 0.5, false, 0, 0}, // one exactly at the end of a step waits
             {0.5, 0.9, false, 1, 0},
             {0.9, 1.4, false, 0, 1}, // the end of a clip that stops
             {1.0, 1.4, false, 0, 0}, // already past it
             {0.9, 1.2, true, 1, 1},  // a loop's end is the next cycle's start
             {0.2, 2.2, true, 4, 2},  // two cycles
             {0.2, 0.2, true, 0, 0},
             {0.6, 0.3, true, 0, 0}, // backwards: none
         }) {
        counter->steps = counter->ends = 0;
        sendClipEvents(clip, c.from, c.to, c.loops, *figure);
        EXPECT_EQ(counter->steps, c.steps) << c.from << " to " << c.to << (c.loops ? " looping" : "");
        EXPECT_EQ(counter->ends, c.ends) << c.from << " to " << c.to << (c.loops ? " looping" : "");
    }
}

TEST_F(ClipSampling, HugeStepOverATinyLoopSendsAFewEventsNotThousands) {
    AnimationClip clip;
    clip.length = 0.001f;
    clip.addEvent(0, "Step");
    auto* counter = figure->addComponent<test::EventCounter>();
    sendClipEvents(clip, 0.0005, 10, true, *figure);
    EXPECT_GE(counter->steps, 1);
    EXPECT_LE(counter->steps, 3);
}

} // namespace
} // namespace nh
