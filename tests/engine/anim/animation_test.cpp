// The clip player: the default clip, clips by name with their own speeds, one clip at a time,
// and how each wrap mode ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/animation.h"
#include "support/log_recorder.h"

namespace nh {
namespace {

// A clown-like figure: the player on the object, the clips moving its "Body".
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = clown->addComponent<Animation>();
        // Automatic playing is switched off so that nothing runs until a test asks for it. In the
        // list below, "Chase" and "Hit" differ from the names of their clips, "Walk" and "Strike",
        // and the tests play them by the list's name.
        player->playAutomatically = false;
        player->clips = {{"", test::slideClip("Idle", 1, "Body"), 1, WrapMode::Default},
                         {"IdleLadder", test::slideClip("Idle", 1, "Body"), 1, WrapMode::Default},
                         {"Chase", test::slideClip("Walk", 1, "Body"), 1, WrapMode::Default},
                         {"Hit", test::slideClip("Strike", 1, "Body", WrapMode::Once), 1, WrapMode::Default}};
    }
    // The list's clips are one second long and slide one unit, so x reads directly as the clip
    // time shown, and one frame of 0.1 s at speed 1 adds 0.1.
    float bodyX() const { return body->transform().localPosition().x; }

    // Must stay the first member: the objects below are created from it in their initialisers,
    // which run in declaration order. Body sits directly under Clown so that the path "Body"
    // resolves from the player's object.
    test::AnimWorld world;
    GameObject* clown = world.object("Clown");
    GameObject* body = world.object("Body", clown);
    Animation* player = nullptr;
};

TEST_F(AnimationTest, ParameterlessPlayPlaysTheDefaultClip) {
    player->clip = test::slideClip("Blow", 1, "Body", WrapMode::Once);
    EXPECT_TRUE(player->Play());
    // The default clip is not in the clips list, yet it is known by its own name once played.
    EXPECT_TRUE(player->IsPlaying("Blow"));
    EXPECT_EQ(player->playingClipName(), "Blow");
    world.step(5);
    EXPECT_NEAR(bodyX(), 0.5f, 1e-4);
}

TEST_F(AnimationTest, NothingToPlayIsRefused) {
    test::LogRecorder logs;
    EXPECT_FALSE(player->Play()); // no default clip
    EXPECT_FALSE(player->Play("Scream"));
    EXPECT_FALSE(player->isPlaying());
    // One warning for each refused Play. The count is taken before the two lookups below, so it
    // says nothing about whether they log.
    EXPECT_EQ(logs.count(LogLevel::Warning), 2);
    EXPECT_EQ(player->state("Scream"), nullptr);
    EXPECT_FALSE(player->setSpeed("Scream", 2));
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipWhenEnabled) {
    struct Case {
        bool automatic;
        bool playing;
    };
    for (auto [automatic, playing] : std::vector<Case>{{true, true}, {false, false}}) {
        GameObject* o = world.object(automatic ? "Auto" : "Manual");
        world.object("Body", o);
        auto* p = o->addComponent<Animation>();
        p->playAutomatically = automatic;
        p->clip = test::slideClip("Idle", 1, "Body");
        // The flag and the clip are set after addComponent, so the automatic start has to happen
        // during this step and not when the component is added.
        world.step();
        EXPECT_EQ(p->isPlaying(), playing) << automatic;
    }
}

TEST_F(AnimationTest, EachClipPlaysAtItsOwnSpeed) {
    // As the clown slows its idle clips at start.
    EXPECT_TRUE(player->setSpeed("Idle", 0.3f));
    (*player)["IdleLadder"]->speed = 0.3f;
    struct Case {
        const char* clip;
        float x; // after 0.5 s
    };
    // Half a second at speed 0.3 is 0.15 s of clip time. "Chase" keeps speed 1 and reaches 0.5,
    // which shows that the speeds are not shared between clips.
    for (auto [clip, x] : std::vector<Case>{{"Idle", 0.15f}, {"IdleLadder", 0.15f}, {"Chase", 0.5f}}) {
        // Stopping first makes each case measure five frames from time 0. With a length of 1, the
        // position and the normalized time are the same number.
        player->Stop();
        player->Play(clip);
        world.step(5);
        EXPECT_NEAR(bodyX(), x, 1e-4) << clip;
        EXPECT_NEAR(player->state(clip)->normalizedTime(), x, 1e-4) << clip;
    }
}

TEST_F(AnimationTest, OneClipAtATimeAndPlayingAgainDoesNotRewind) {
    player->Play("Chase");
    world.step(3);
    // The clown asks for its clip every frame.
    for (int i = 0; i < 3; ++i) {
        player->Play("Chase");
        world.step();
    }
    // Three frames, then three more with a Play before each, give 0.6. If Play rewound the running
    // clip, x would be 0.1.
    EXPECT_NEAR(bodyX(), 0.6f, 1e-4);
    player->Play("Idle");
    EXPECT_TRUE(player->IsPlaying("Idle"));
    EXPECT_FALSE(player->IsPlaying("Chase"));
    world.step(2);
    EXPECT_NEAR(bodyX(), 0.2f, 1e-4); // from the beginning
}

TEST_F(AnimationTest, WrapModesAtTheEnd) {
    struct Case {
        WrapMode mode;
        int frames;
        bool playing;
        float x;
    };
    // After 1.5 s a Once clip has stopped with the body left at 1, a loop is at 0.5, and ping-pong
    // is on its way back at 2 - 1.5 = 0.5. Loop and ping-pong agree there, so the 12-frame case
    // tells them apart: ping-pong shows 0.8 where a loop would show 0.2.
    for (auto c : std::vector<Case>{{WrapMode::Once, 15, false, 1},
                                    {WrapMode::Once, 9, true, 0.9f},
                                    {WrapMode::Loop, 15, true, 0.5f},
                                    {WrapMode::ClampForever, 15, true, 1},
                                    {WrapMode::PingPong, 15, true, 0.5f},
                                    {WrapMode::PingPong, 12, true, 0.8f}}) {
        player->Stop();
        // The mode set on the state takes precedence over the clip's own Loop. It stays set
        // between cases, so each case writes its own.
        player->state("Chase")->wrapMode = c.mode;
        player->Play("Chase");
        world.step(c.frames);
        EXPECT_EQ(player->isPlaying(), c.playing) << int(c.mode) << " " << c.frames;
        EXPECT_NEAR(bodyX(), c.x, 1e-4) << int(c.mode) << " " << c.frames;
    }
}

TEST_F(AnimationTest, FinishedOnceClipStartsAgainWhenPlayed) {
    auto* counter = clown->addComponent<test::EventCounter>();
    // The event sits on the clip's last moment. It must be sent exactly once, although playback
    // runs past the end and then stops.
    player->state("Hit")->clip->addEvent(1, "End");
    player->Play("Hit");
    world.step(15);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(counter->ends, 1);
    player->Play("Hit");
    // A finished clip does not count as still playing, so this Play starts from 0 and two frames
    // give 0.2.
    world.step(2);
    EXPECT_TRUE(player->IsPlaying("Hit"));
    EXPECT_NEAR(bodyX(), 0.2f, 1e-4);
}

TEST_F(AnimationTest, SpeedsSurviveAChangedClipList) {
    player->setSpeed("Chase", 2);
    player->clips.push_back({"Climb", test::slideClip("Climb", 1, "Body"), 1, WrapMode::Default});
    // The clips vector was changed directly, with no call to tell the player, yet the new entry is
    // found. The speed of 2 set earlier must not fall back to the 1 in Chase's list entry.
    ASSERT_NE(player->state("Climb"), nullptr);
    EXPECT_FLOAT_EQ(player->state("Chase")->speed, 2);
}

TEST_F(AnimationTest, DisabledPlayerStopsAndHoldsItsPose) {
    player->Play("Chase");
    world.step(3);
    player->setEnabled(false);
    // Had the player gone on, these frames would bring x to 0.6; it must stay at the 0.3 reached
    // before disabling.
    world.step(3);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(bodyX(), 0.3f, 1e-4);
}

TEST_F(AnimationTest, DumpShowsTheClipPlaying) {
    player->Play("Chase");
    world.step(4);
    ValueRecord r = player->type().dumpState(player);
    // The record holds the clip's name and then its time. With a clip of length 1, the 0.4 would
    // be the same in seconds and normalized. After Stop the name is empty.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].second.as<std::string>(), "Chase");
    EXPECT_NEAR(r[1].second.as<double>(), 0.4, 1e-5);
    player->Stop();
    EXPECT_EQ(player->type().dumpState(player)[0].second.as<std::string>(), "");
}

} // namespace
} // namespace nh
