// The narrated intro on a small fixture: once per installation, its clips in order with their
// waits, the girl of the twelfth clip, the skip button and the closing steps.
#include "game/flow/intro_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "content/registry.h"
#include "content/scene_loader.h"
#include "core/settings.h"
#include "engine/audio/audio_service.h"
#include "engine/tween/tween_service.h"
#include "game/flow/captions.h"
#include "support/world.h"

namespace {

using namespace nh;

// Holds a settings file and a world as separate members, so a test can replace the world and keep
// what was stored, which is how a restart of the game is played out.
class IntroManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::registerAllComponents();
        // The process id in the name keeps test processes running at the same time from sharing a
        // file, and removing it first makes each test begin as a new installation.
        path = (std::filesystem::path(::testing::TempDir()) /
                ("nh_intro_" + std::to_string(::getpid()) + ".txt"))
                   .string();
        std::filesystem::remove(path);
        settings = std::make_unique<Settings>(path);
        Settings::setCurrent(settings.get());
        newWorld();
    }
    void TearDown() override {
        // The current pointer is not owning, so it is cleared before the settings object it points
        // to is destroyed with the fixture.
        Settings::setCurrent(nullptr);
        world.reset();
        std::filesystem::remove(path);
    }

    // A fresh run of the game on the same stored settings; scene 1 is an empty stand-in.
    void newWorld() {
        // Destroys the old world before the new one is built. Assigning alone would construct the
        // new world while the old one still existed.
        world.reset();
        world = std::make_unique<test::World>();
        world->runtime.addService(std::make_unique<AudioService>());
        world->runtime.addService(std::make_unique<TweenService>());
        // Whatever the index, the same small scene is built, so tests tell that the menu was
        // reached from the scene index: -1 before any load, 1 afterwards.
        world->runtime.setSceneLoader([](Runtime& rt, int) {
            rt.createDetached("MenuStandIn");
            return true;
        });
    }

    // The intro's scene: `clips` clips of the given lengths (clip i lasts lengths[i % n]).
    IntroManager* makeIntro(int clips, std::vector<double> lengths = {1.0}) {
        Runtime& rt = world->runtime;
        GameObject* canvas = rt.createObject("Canvas");
        GameObject* fade = rt.createObject("FadeImage", &canvas->transform());
        auto* image = fade->addComponent<Image>();
        image->color = Color{0, 0, 0, 1};
        GameObject* skip = rt.createObject("SkipButton", &canvas->transform());
        skip->setActive(false);
        GameObject* girl = rt.createObject("Girl");
        girl->transform().setPosition(Vec3(6, 0, 1.5));
        GameObject* manager = rt.createObject("IntroManager");
        // The manager stays inactive while its components are added and its references filled in.
        // Activating it at the end lets the intro start with everything in place rather than with
        // empty fields.
        manager->setActive(false);
        auto* source = manager->addComponent<AudioSource>();
        source->playOnAwake = false;
        auto* intro = manager->addComponent<IntroManager>();
        intro->fadeImage = Ref<Image>(image);
        intro->audioSource = Ref<AudioSource>(source);
        intro->girl = Ref<Transform>(&girl->transform());
        intro->but = Ref<GameObject>(skip);
        for (int i = 0; i < clips; ++i) {
            std::string name = "clip" + std::to_string(i);
            intro->introClips.push_back(
                AudioClip::tone(name, 100, lengths[size_t(i) % lengths.size()], 0.5f, 1000));
            intro->captions.push_back("Line " + std::to_string(i) + ".");
        }
        manager->setActive(true);
        return intro;
    }
    GameObject* at(const std::string& p) { return world->runtime.findByPath(p); }
    // Gives an empty string when nothing sounds, so the silent wait between two clips can be
    // compared just like a clip name.
    std::string clipPlaying() {
        auto* s = at("/IntroManager")->getComponent<AudioSource>();
        return s->isPlaying() && s->clip ? s->clip->name : "";
    }
    int scene() { return world->runtime.sceneIndex(); }

    std::string path;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<test::World> world;
};

// The flag must reach the disk before the first clip plays, so that quitting halfway still counts
// as having seen the intro. After that the test follows the clock through three clips, each
// followed by a wait of 0.3 s, and on to the menu.
TEST_F(IntroManagerTest, TheFirstStartStoresTheFlagThenPlaysTheClipsInOrder) {
    makeIntro(3, {1.0, 2.0});
    world->step();
    EXPECT_TRUE(settings->hasKey("intro_already_played"));
    EXPECT_FALSE(settings->dirty()) << "saved before the intro plays";
    // A second settings object reads the file afresh, which proves the flag was written and not
    // merely held in memory.
    Settings onDisk(path);
    ASSERT_TRUE(onDisk.load());
    EXPECT_EQ(onDisk.getInt("intro_already_played"), 1);

    EXPECT_TRUE(at("/Canvas/SkipButton")->activeSelf());
    EXPECT_FALSE(at("/Girl")->activeSelf());
    EXPECT_EQ(clipPlaying(), "clip0");
    EXPECT_EQ(Captions::Current(), "Line 0.");
    auto* image = at("/Canvas/FadeImage")->getComponent<Image>();
    // Clip 0 lasts 1 s and its wait 1.3 s; clip 1 lasts 2 s, clip 2 1 s.
    world->run(1.1);
    EXPECT_EQ(clipPlaying(), "") << "between clip 0's end and its wait's end";
    EXPECT_GT(image->color.a, 0.05) << "three seconds to emerge from black";
    EXPECT_LT(image->color.a, 0.9);
    // The clock is now at 1.4 s. Clip 0 and its wait ended at 1.3 s, so clip 1 has just begun.
    world->run(0.3);
    EXPECT_EQ(clipPlaying(), "clip1");
    EXPECT_EQ(Captions::Current(), "Line 1.");
    // Clip 1 began at 1.3 s and takes 2.3 s with its wait, so clip 2 begins at 3.6 s; this run
    // reaches 3.7 s.
    world->run(2.3);
    EXPECT_EQ(clipPlaying(), "clip2");
    EXPECT_EQ(image->color.a, 0) << "clear after three seconds";
    // After clip 2's wait: the image turns black in 0.15 s, and the menu comes 0.2 s later.
    world->run(1.3);
    EXPECT_FALSE(at("/Canvas/SkipButton")->activeSelf());
    // The closing steps began at about 4.9 s. At 5.08 s the image has been black since 5.05 s, and
    // the load is due at 5.1 s, so both delays count from the same moment.
    world->run(0.08);
    EXPECT_EQ(image->color.a, 1);
    EXPECT_EQ(scene(), -1);
    world->run(0.1);
    EXPECT_EQ(scene(), 1);
    EXPECT_FALSE(at("/Girl")) << "fewer than twelve clips: the girl never came";
}

TEST_F(IntroManagerTest, DuringTheTwelfthClipTheGirlCrossesToMinusEightInSeventeenSeconds) {
    IntroManager* intro = makeIntro(13, {0.5});
    world->step();
    // Eleven clips of 0.5 s and their 0.3 s waits.
    world->run(11 * 0.8 - 0.05);
    // At 8.75 s the eleventh wait, which ends at 8.8 s, is still running. The next 0.1 s crosses
    // that edge and brings the girl in with clip index 11.
    EXPECT_FALSE(at("/Girl")->activeSelf());
    world->run(0.1);
    EXPECT_EQ(intro->clipIndex(), 11);
    EXPECT_TRUE(at("/Girl")->activeSelf());
    // Clip 12 is short: the intro closes while she is still on her way; the scene change takes her.
    world->run(0.8);
    // About 0.85 s into a crossing of 14 units in 17 s, she must have left 6 but be far from -8.
    // Only x may change; y and z keep their starting values.
    Vec3 p = at("/Girl")->transform().position();
    EXPECT_LT(p.x, 6);
    EXPECT_GT(p.x, -8);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, 1.5);
    // The thirteenth clip began at 9.6 s and its wait ends at 10.4 s. The load follows 0.2 s
    // later, at 10.6 s, just inside this run.
    world->run(1.0);
    EXPECT_EQ(scene(), 1);
}

TEST_F(IntroManagerTest, AGirlClipLongEnoughLetsHerReachMinusEight) {
    std::vector<double> lengths(12, 0.2);
    lengths[11] = 17.5;
    makeIntro(12, lengths);
    world->step();
    // Eleven clips of 0.2 s with 0.3 s waits take 5.5 s, then 17.1 s covers her 17 s crossing. Her
    // clip lasts 17.5 s, so the menu has not yet replaced the scene and she can still be found.
    world->run(11 * 0.5 + 17.1);
    EXPECT_NEAR(at("/Girl")->transform().position().x, -8, 1e-3);
    EXPECT_EQ(scene(), -1);
}

TEST_F(IntroManagerTest, AnEmptyClipListGoesStraightToTheClosingSteps) {
    makeIntro(0);
    world->step();
    EXPECT_FALSE(at("/Canvas/SkipButton")->activeSelf()) << "shown and hidden at once";
    // With no clips the closing steps begin on the first frame: nothing is loaded at 0.15 s, and
    // the menu is there by 0.25 s.
    world->run(0.15);
    EXPECT_EQ(scene(), -1);
    world->run(0.1);
    EXPECT_EQ(scene(), 1);
}

// Skipping and quitting must leave the same stored flag. Fourteen clips of 1.3 s each with their
// waits last over 18 s, so 3 s is well inside the intro, and a single step after the skip is
// enough to reach the menu.
TEST_F(IntroManagerTest, SkippingLoadsTheMenuAtOnceAndTheIntroNeverPlaysAgain) {
    struct Case {
        const char* name;
        bool skip; // else the game is quit in the middle of the intro
    };
    for (const Case& c : {Case{"skipped", true}, Case{"quit", false}}) {
        // Each case begins as a new installation; without this the flag stored by the first case
        // would stop the second one's intro.
        std::filesystem::remove(path);
        settings = std::make_unique<Settings>(path);
        Settings::setCurrent(settings.get());
        newWorld();
        IntroManager* intro = makeIntro(14, {1.0});
        world->step();
        world->run(3.0);
        if (c.skip) {
            intro->Skip();
            world->step();
            EXPECT_EQ(scene(), 1) << c.name;
        }

        // The next start of the game, with what was stored.
        newWorld();
        settings = std::make_unique<Settings>(path);
        Settings::setCurrent(settings.get());
        // Reads the flag from the file into a new object, so only what was really saved can affect
        // the second start.
        ASSERT_TRUE(settings->load());
        makeIntro(14, {1.0});
        world->step();
        EXPECT_EQ(scene(), 1) << c.name << ": straight to the menu";
        EXPECT_FALSE(at("/Girl")) << c.name;
    }
}

TEST_F(IntroManagerTest, ASecondStartPlaysNothing) {
    // Set in memory only, which is enough because the intro reads the current settings object.
    settings->setInt("intro_already_played", 1);
    makeIntro(3);
    world->step();
    EXPECT_EQ(scene(), 1);
    EXPECT_TRUE(world->runtime.service<AudioService>()->voices().empty()) << "nothing played before the menu";
}

} // namespace
