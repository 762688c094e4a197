// The closing sequences on their timelines: the car that fails to start and explodes, the toilet
// ending back to the intro, and the spoken exchange line by line.
#include "game/flow/endings.h"

#include <gtest/gtest.h>

#include "content/registry.h"
#include "core/runtime.h"
#include "engine/audio/audio_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/flow/captions.h"
#include "game/flow/fade_controller.h"
#include "support/world.h"

namespace nh::test {
namespace {

// The length of one step of the world, used as the margin around each expected moment.
constexpr double frameTime = 1.0 / 60.0;

// Holds a world whose scene loader only records what is asked for, as pairs of scene index and
// time. The endings can thus run to their last action without a real scene replacing the objects
// under test.
struct EndingsTest : ::testing::Test {
    World world;
    AudioService* audio = nullptr;
    SoundManager* sounds = nullptr;
    std::vector<std::pair<int, double>> loads;

    void SetUp() override {
        content::registerAllComponents();
        // The runtime owns the service; this pointer is kept just for looking at its voices.
        audio = world.runtime.addService(std::make_unique<AudioService>());
        world.runtime.setSceneLoader([this](Runtime& rt, int index) {
            loads.emplace_back(index, rt.time());
            return true;
        });
        GameObject* sm = world.object("SoundManager");
        sm->addComponent<AudioSource>()->playOnAwake = false;
        sounds = sm->addComponent<SoundManager>();
        // The clip names are what playing() searches for, so they must match the strings in the
        // tests.
        sounds->carNotStart.clip = AudioClip::tone("carNotStart", 100, 2.0, 0.5f, 1000);
        sounds->explosion.clip = AudioClip::tone("explosion", 100, 3.0, 0.5f, 1000);
    }
    // Counts instead of answering yes or no, so a sound started twice would show up as 2.
    int playing(const std::string& clip) const {
        int n = 0;
        for (const VoiceInfo& v : audio->voices()) n += v.clipName == clip;
        return n;
    }
    double now() const { return world.runtime.time(); }
    // Steps until t seconds after start, or until a scene load is recorded. The small tolerance
    // keeps rounding in the summed time from costing an extra frame. Stopping at the load means
    // that a later target returns at once and the recorded time is that of the first load.
    void until(double start, double t) {
        while (now() < start + t - 1e-9 && loads.empty()) world.step();
    }
};

TEST_F(EndingsTest, TheCarFailsToStartExplodesAndTheMenuComesAt31Seconds) {
    GameObject* car = world.object("Car");
    GameObject* message = world.object("EndMessage");
    message->addComponent<Text>();
    message->setActive(false);
    GameObject* ending = world.object("endCarExplosion");
    ending->setActive(false);
    std::vector<GameObject*> effects;
    auto* sequence = ending->addComponent<endCarExplosion>();
    // One effect more than the sequence uses, so the test can see that the fifth stays off.
    for (int i = 0; i < 5; ++i) {
        effects.push_back(world.object("Effect" + std::to_string(i), ending));
        effects.back()->setActive(false);
        sequence->particles.push_back(Ref<GameObject>(effects.back()));
    }
    sequence->car = Ref<GameObject>(car);
    sequence->message = Ref<GameObject>(message);

    world.step();
    ending->setActive(true);
    world.step();
    // The step above both started the sequence and moved the clock on by one frame, so the start
    // lies one frame back.
    const double t0 = now() - frameTime; // it started on this frame
    // From here the moments are checked one frame before and one frame after: the failed start at
    // 12 s, the explosion 13 s later at 25, the message at 26.5 and the menu at 31.
    until(t0, 12 - frameTime);
    EXPECT_EQ(playing("carNotStart"), 0);
    until(t0, 12 + frameTime);
    EXPECT_EQ(playing("carNotStart"), 1);
    until(t0, 25 - frameTime);
    EXPECT_EQ(playing("explosion"), 0);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_FALSE(effects[0]->activeSelf());
    until(t0, 25 + frameTime);
    EXPECT_EQ(playing("explosion"), 1);
    EXPECT_TRUE(effects[0]->activeSelf());
    EXPECT_FALSE(effects[1]->activeSelf());
    EXPECT_TRUE(car->activeSelf());
    // The fade begins with the explosion, so the panel is already slightly visible one frame
    // later.
    EXPECT_GT(FadeController::fadePanel()->color.a, 0);
    // The effects a quarter of a second apart; the car gone from the first quarter on.
    until(t0, 25.25 + frameTime);
    EXPECT_TRUE(effects[1]->activeSelf());
    EXPECT_FALSE(car->activeSelf());
    until(t0, 25.75 + frameTime);
    EXPECT_TRUE(effects[3]->activeSelf());
    EXPECT_FALSE(effects[4]->activeSelf()) << "only the first four are used";
    until(t0, 26.5 - frameTime);
    EXPECT_FALSE(message->activeSelf());
    until(t0, 26.5 + frameTime);
    // "The End" while the three-second fade is still under way.
    EXPECT_TRUE(message->activeSelf());
    EXPECT_EQ(message->getComponent<Text>()->text, "The End");
    // Half of the three-second fade is over at 26.5 s, so the panel cannot be opaque yet.
    EXPECT_LT(FadeController::fadePanel()->color.a, 1);
    until(t0, 31 - frameTime);
    EXPECT_TRUE(loads.empty());
    until(t0, 31 + 2 * frameTime);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, 1);
    EXPECT_NEAR(loads[0].second - t0, 31, 2 * frameTime);
}

TEST_F(EndingsTest, TheCarEndingWithTooFewEffectsStillCloses) {
    GameObject* ending = world.object("endCarExplosion");
    auto* sequence = ending->addComponent<endCarExplosion>();
    // One effect instead of four, and neither car nor message is set. The sequence must get past
    // the missing ones and still reach the load.
    sequence->particles.push_back(Ref<GameObject>(world.object("OnlyOne")));
    world.step();
    // A second more than the 31 the sequence takes; the wait ends early once the load is recorded.
    until(now(), 32);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, 1);
}

TEST_F(EndingsTest, TheToiletEndingHidesTheCarAndGoesToTheIntroAt7Point75Seconds) {
    GameObject* car = world.object("Car");
    GameObject* ending = world.object("endToilet");
    ending->setActive(false);
    ending->addComponent<endToilet>()->endCar = Ref<GameObject>(car);
    world.step();
    ending->setActive(true);
    world.step();
    const double t0 = now() - frameTime;
    // The car goes on the first frame, not at the end of the wait.
    EXPECT_FALSE(car->activeSelf());
    until(t0, 7.75 - frameTime);
    EXPECT_TRUE(loads.empty());
    until(t0, 7.75 + 2 * frameTime);
    ASSERT_EQ(loads.size(), 1u);
    // Index 0 is the intro, where the car ending above asks for 1, the menu.
    EXPECT_EQ(loads[0].first, 0);
    EXPECT_NEAR(loads[0].second - t0, 7.75, 2 * frameTime);
}

TEST_F(EndingsTest, TheDiscussionPlaysItsLinesOneAfterAnother) {
    GameObject* o = world.object("EndDiscussion");
    o->setActive(false);
    auto* source = o->addComponent<AudioSource>();
    source->playOnAwake = false;
    auto* talk = o->addComponent<EndDiscussion>();
    talk->audioSource = Ref<AudioSource>(source);
    talk->introClips = {AudioClip::tone("lineA", 100, 1.0, 0.5f, 1000),
                        AudioClip::tone("lineB", 100, 2.0, 0.5f, 1000)};
    // Captions belong to the clips by position: the first text is shown with lineA, the second
    // with lineB.
    talk->captions = {"Everybody in.", "Drive!"};
    world.step();
    o->setActive(true);
    world.step();
    const double t0 = now() - frameTime;
    // The first line waits 1.5 s and lasts 1.0, so it ends at 2.5. With the 0.3 s pause lineB
    // starts at 2.8 and, lasting 2.0, ends at 4.8.
    until(t0, 1.5 - frameTime);
    EXPECT_FALSE(source->isPlaying());
    until(t0, 1.5 + frameTime);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip->name, "lineA");
    EXPECT_EQ(Captions::Current(), "Everybody in.");
    // The second line 0.3 s after the first has ended.
    until(t0, 2.7);
    EXPECT_FALSE(source->isPlaying());
    until(t0, 2.8 + frameTime);
    EXPECT_EQ(source->clip->name, "lineB");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Captions::Current(), "Drive!");
    until(t0, 5.2);
    EXPECT_FALSE(source->isPlaying());
    until(t0, 8);
    // The source keeps its last clip after playing it, so the name would change if another line
    // had followed.
    EXPECT_EQ(source->clip->name, "lineB") << "nothing follows the last line";
    EXPECT_EQ(Captions::Current(), "");
}

TEST_F(EndingsTest, AnEmptyDiscussionEndsSilently) {
    GameObject* o = world.object("EndDiscussion");
    auto* source = o->addComponent<AudioSource>();
    source->playOnAwake = false;
    o->addComponent<EndDiscussion>()->audioSource = Ref<AudioSource>(source);
    world.step();
    // Well past the 1.5 s before a first line, so a sound would have been heard by now.
    until(now(), 3);
    EXPECT_FALSE(source->isPlaying());
    // No routine is left running, so the empty list ended the sequence instead of leaving it
    // waiting.
    EXPECT_EQ(world.runtime.runningRoutineCount(), 0u);
}

} // namespace
} // namespace nh::test
