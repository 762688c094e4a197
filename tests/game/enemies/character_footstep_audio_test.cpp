// Footsteps by animation state: labels, restarts, silence, pauses.
#include "game/enemies/character_footstep_audio.h"

#include "enemy_fixture.h"

namespace nh::test {
namespace {

struct StepScene : ::testing::Test {
    EnemyWorld world{{40, 0.08f, -40}};
    Girl* girl = nullptr;
    void SetUp() override {
        girl = &world.addGirl({.withFollow = false, .withPatrol = false});
        girl->los->setEnabled(false); // the test plays the states itself
        girl->anim->states.push_back(AnimatorState{"Scream", nullptr, 1, true});
        world.frame();
    }
    void play(const char* state) {
        girl->anim->Play(state);
        world.frame();
    }
    std::string clip() const {
        auto* src = girl->obj->getComponent<AudioSource>();
        return src->isPlaying() && src->clip ? src->clip->name : "";
    }
};

TEST_F(StepScene, EachStateHasItsStepsAndOtherStatesChangeNothing) {
    struct Case {
        const char* state;
        const char* label;
        const char* clip; // sounding in the frame after the change
    };
    const Case cases[] = {
        {"Chase", "Walk", "walk1"}, {"Run", "Run", "run1"},    {"Idle", "Idle", ""},
        {"Run", "Run", "run1"},     {"Scream", "Run", "run1"}, {"Chase", "Walk", "walk1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        play(c.state);
        EXPECT_EQ(girl->steps->label(), c.label);
        EXPECT_EQ(clip(), c.clip);
    }
}

TEST_F(StepScene, TheLoopPlaysEachClipForItsLengthAndStayingNeverRestartsIt) {
    play("Chase");
    EXPECT_EQ(clip(), "walk1");
    world.run(0.51);
    EXPECT_EQ(clip(), "walk2");
    world.run(0.5);
    EXPECT_EQ(clip(), "walk1");
    // Playing the same state again is no change of label.
    world.run(0.25);
    play("Chase");
    EXPECT_EQ(clip(), "walk1");
    world.run(0.3);
    EXPECT_EQ(clip(), "walk2");
}

TEST_F(StepScene, APauseSilencesThenResumesTheLastLabelEvenInAnotherState) {
    play("Run");
    girl->steps->PauseFootstepsForSeconds(2);
    world.frame();
    EXPECT_EQ(clip(), "");
    EXPECT_TRUE(girl->steps->paused());
    play("Hit"); // unwatched: the label stays "Run"
    world.run(1.0);
    // A second pause replaces the first.
    girl->steps->PauseFootstepsForSeconds(2);
    world.run(1.5);
    EXPECT_EQ(clip(), "");
    world.run(0.55);
    EXPECT_FALSE(girl->steps->paused());
    EXPECT_EQ(clip(), "run1");
    // The next idle state stops them.
    play("Idle");
    EXPECT_EQ(clip(), "");
}

TEST_F(StepScene, StopKeepsTheLabelAndEmptyListsPlayNothing) {
    play("Chase");
    girl->steps->StopAllSounds();
    world.frame();
    EXPECT_EQ(clip(), "");
    EXPECT_EQ(girl->steps->label(), "Walk");
    play("Chase");
    EXPECT_EQ(clip(), ""); // same label: no restart
    girl->steps->runClips.clear();
    play("Run");
    world.run(0.5);
    EXPECT_EQ(clip(), "");
    EXPECT_TRUE(girl->steps->stepping());
}

} // namespace
} // namespace nh::test
