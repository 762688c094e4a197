// The fixtures that turn when used and wind down: timings and angles after a press and after n
// seconds, the balloon's stop at y = 0 and the book's spreads.
#include "game/props/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/scene_loader.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_service.h"
#include "game/openables/openables_components.h"
#include "game/player/functions.h"
#include "game/props/props_components.h"
#include "support/world.h"

namespace nh::test {
namespace {

// Drives the props through the messages a press sends, then advances the world's clock and reads
// back angles, heights, volumes and active flags. Most scenes come from a short JSON text that is
// parsed, brought to life and stepped once, so components have already had a frame before the
// first press. The audio service is added with the world, ahead of any object that could play
// through it. Angles are read from local rotation in degrees and wrap at 180, so tests that
// difference two readings of a spinning object fold the result.
struct Fixtures : ::testing::Test {
    World world;
    AudioService* audio = world.runtime.addService(std::make_unique<AudioService>());

    void load(const std::string& text) {
        registerPropsComponents();
        registerAudioComponents();
        content::SceneLoader loader(world.runtime, ::testing::TempDir());
        content::LoadErrors errors;
        ASSERT_TRUE(loader.loadText(text, "fixture.json", errors)) << errors.text();
        // The loop runs over a copy of the root list, so an object that adds or removes roots as
        // it wakes cannot upset the iteration.
        for (auto* r : std::vector<GameObject*>(world.runtime.roots())) world.runtime.bringToLife(r);
        world.step();
    }
    GameObject* object(const std::string& path) { return world.runtime.findByPath(path); }
    // The turn of `o` about its local axis, from its forward (z) or up (y) vector.
    static float turnAbout(GameObject* o, char axis) {
        const Quat q = o->transform().localRotation();
        // Follows where the local x axis lands in the xy plane. The forward vector would not do
        // here, since a turn about z leaves it unchanged.
        if (axis == 'z') {
            const Vec3 r = q * Vec3(1, 0, 0);
            return glm::degrees(std::atan2(r.y, r.x));
        }
        if (axis == 'y') {
            const Vec3 f = q * Vec3(0, 0, 1);
            return glm::degrees(std::atan2(f.x, f.z));
        }
        // Any other letter means x. A turn of t about x takes forward to (0, -sin t, cos t), so y
        // is negated to give +t.
        const Vec3 f = q * Vec3(0, 0, 1);
        return glm::degrees(std::atan2(-f.y, f.z));
    }
};

TEST_F(Fixtures, TheFanCyclesItsLevelsAndIgnoresASecondPullWithinASecond) {
    load(R"({"objects": [{"name": "Fan", "position": [0, 3, 0], "components": [
        {"type": "CeilingFan", "fields": {"blades": "/Fan/Blades", "setting": 0}}], "children": [{"name": "Blades"}]}]})");
    GameObject* fan = object("/Fan");
    auto* f = fan->getComponent<CeilingFan>();
    struct Step {
        double wait; // seconds before the press
        int setting; // after it
    };
    // Level 0 wraps to 3 and each accepted press then steps down by one. The press at 0.5 s is
    // ignored, yet the one 0.6 s later counts, being 1.1 s after the first: an ignored press does
    // not restart the one-second wait.
    const Step steps[] = {{0, 3}, {0.5, 3}, {0.6, 2}, {1.1, 1}, {1.1, 0}, {1.1, 3}};
    for (const Step& s : steps) {
        world.run(s.wait);
        fan->sendMessage("PushButton");
        EXPECT_EQ(f->setting, s.setting) << "after " << world.runtime.time() << " s";
    }
    // Pulled down while the cord is held, back up after.
    world.run(0.9);
    EXPECT_LT(fan->transform().position().y, 2.8f);
    // Long enough both for the fan to return to its height and for the blades to reach full speed
    // before they are measured.
    world.run(8);
    EXPECT_NEAR(fan->transform().position().y, 3, 0.01f);
    // At level 3 the blades turn at 300 degrees a second once up to speed.
    const float a = turnAbout(object("/Fan/Blades"), 'z');
    world.run(0.1);
    float d = turnAbout(object("/Fan/Blades"), 'z') - a;
    // Crossing 180 makes the raw difference negative: from 170 to -160 gives -330, and adding 360
    // restores the 30 degrees turned in 0.1 s.
    if (d < 0) d += 360;
    EXPECT_NEAR(d, 30, 0.5f);
}

TEST_F(Fixtures, TheGlobeSpinsDownOverFiveSeconds) {
    load(R"({"objects": [{"name": "Globe", "components": [{"type": "Globe"}]}]})");
    GameObject* g = object("/Globe");
    g->sendMessage("PushButton");
    world.run(5.05);
    const float a = turnAbout(g, 'z');
    world.run(0.5);
    EXPECT_NEAR(turnAbout(g, 'z'), a, 1e-3f) << "still after five seconds";
    g->sendMessage("PushButton");
    // The first reading is taken a step after the press, so the difference below spans one whole
    // frame of spinning at close to top speed: 200 degrees a second, or about -3.33 degrees in
    // 1/60 s.
    world.step();
    const float b = turnAbout(g, 'z');
    world.step();
    EXPECT_NEAR(std::remainder(turnAbout(g, 'z') - b, 360.0f), -40 * 5 / 60.0f, 0.2f);
}

TEST_F(Fixtures, OneCrankPlaysTheGramophoneForAboutTwentySeconds) {
    load(
        R"({"objects": [{"name": "Gramophone", "components": [{"type": "AudioSource"}, {"type": "Gramophone"}],
        "children": [{"name": "Record"}, {"name": "Top"}, {"name": "Arm", "children": [{"name": "Crank",
            "components": [{"type": "GramophoneHandle"}]}]}]}]})");
    auto* g = object("/Gramophone")->getComponent<Gramophone>();
    auto* music = object("/Gramophone")->getComponent<AudioSource>();
    // The push goes to the crank, while the state is read from the gramophone two levels above it.
    object("/Gramophone/Arm/Crank")->sendMessage("PushButton");
    struct Row {
        double t;
        bool on;
        float volumeMax;
    };
    // On about 3 s after the push, silent until its speed passes 4 (about 7 s), off about 23 s.
    const Row rows[] = {{2.8, false, 0}, {3.3, true, 0},  {6.8, true, 0},
                        {8.0, true, 1},  {22.8, true, 1}, {23.4, false, 1}};
    double at = 0;
    for (const Row& r : rows) {
        // Row times count from the push, so only the gap since the previous row is run: 2.8 s,
        // then 0.5 s, then 3.5 s.
        world.run(r.t - at);
        at = r.t;
        EXPECT_EQ(g->isOn, r.on) << "at " << r.t;
        // An upper bound only. A limit of 0 demands silence, while a limit of 1 accepts any point
        // of the fade.
        EXPECT_LE(g->volume(), r.volumeMax) << "at " << r.t;
        EXPECT_FLOAT_EQ(music->volume, g->volume());
    }
    world.run(20);
    EXPECT_FLOAT_EQ(g->volume(), 0);
}

TEST_F(Fixtures, TheOvenKnobTurnsSeventyFiveDegreesAndHissesUntilItIsBackOff) {
    load(
        R"({"objects": [{"name": "Knob", "components": [{"type": "OvenKnob"}], "children": [{"name": "Sound"}]}]})");
    GameObject* knob = object("/Knob");
    GameObject* hiss = object("/Knob/Sound");
    EXPECT_FALSE(hiss->activeSelf());
    knob->sendMessage("PushButton");
    EXPECT_TRUE(hiss->activeSelf());
    world.run(2);
    EXPECT_NEAR(turnAbout(knob, 'y'), 75, 1.0f);
    knob->sendMessage("PushButton"); // off: back it turns, hissing until it stops
    world.run(0.5);
    knob->sendMessage("PushButton"); // on again while turning: reverses for a fresh 1.5 s
    EXPECT_TRUE(hiss->activeSelf());
    world.run(0.5);
    knob->sendMessage("PushButton");
    // The last press starts another 1.5 s turn. At 1.0 s the knob is still moving and at 1.6 s it
    // has stopped, which ties the end of the hiss to the end of the turn and not to the press.
    world.run(1.0);
    EXPECT_TRUE(hiss->activeSelf()) << "still turning";
    world.run(0.6);
    EXPECT_FALSE(hiss->activeSelf());
}

TEST_F(Fixtures, TheToyMobileSpinsTenSecondsAndItsMusicTogglesPerPress) {
    load(R"({"objects": [{"name": "Mobile", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": false, "loop": true}}, {"type": "ToyMobile"}]}]})");
    GameObject* m = object("/Mobile");
    auto* src = m->getComponent<AudioSource>();
    // The clip is generated in memory, so the test needs no sound file. The source loops, so the
    // silence after the second press comes from that press and not from the clip running out.
    src->clip = AudioClip::tone("melody", 440, 1.0, 0.5f, 1000);
    m->sendMessage("PushButton");
    EXPECT_TRUE(src->isPlaying());
    world.run(5);
    m->sendMessage("PushButton");
    EXPECT_FALSE(src->isPlaying());
    // This is 14.5 s after the first press but 9.5 s after the second, so full speed here shows
    // that a press restarts the ten seconds even when it turns the music off.
    world.run(9.5);
    const float a = turnAbout(m, 'z');
    world.step();
    EXPECT_NEAR(std::remainder(turnAbout(m, 'z') - a, 360.0f), -40 / 60.0f, 0.05f) << "full speed at 9.5 s";
    world.run(3);
    const float b = turnAbout(m, 'z');
    world.step();
    EXPECT_NEAR(turnAbout(m, 'z'), b, 1e-4f) << "still two seconds after the ten";
}

// Supplies a box whose state the tests set directly, so what watches it can be checked without
// opening anything. The object stays inactive until the component's type is set, so it never
// becomes active with the wrong one.
struct Watched : Fixtures {
    Interact* box = nullptr;
    void SetUp() override {
        registerOpenablesComponents();
        GameObject* o = world.object("Box");
        o->setActive(false);
        box = o->addComponent<Interact>();
        box->type = Interact::Type::Button;
        o->setActive(true);
    }
};

TEST_F(Watched, TheBalloonRisesWhileItsBoxIsOpenAndStopsAtGroundLevel) {
    GameObject* b = world.object("Balloon");
    b->setActive(false);
    b->transform().setPosition(Vec3(1, -2, 0));
    // The box is assigned while the balloon is inactive, so the link is in place once it starts
    // updating.
    b->addComponent<Balloon>()->inside = box;
    b->setActive(true);
    world.run(1);
    EXPECT_FLOAT_EQ(b->transform().position().y, -2) << "closed";
    box->state = Interact::State::Open;
    world.run(1);
    EXPECT_NEAR(b->transform().position().y, -1.2f, 0.02f);
    world.run(3);
    EXPECT_GE(b->transform().position().y, 0);
    // At 0.8 units a second the climb from -2 takes 2.5 s, and the stop comes on the first frame
    // at or above 0. The overshoot is therefore at most one frame's rise, 0.8 / 60 or about 0.013.
    EXPECT_LT(b->transform().position().y, 0.8f / 60 + 1e-4f);
    const float top = b->transform().position().y;
    world.run(2);
    EXPECT_FLOAT_EQ(b->transform().position().y, top);
}

TEST_F(Watched, TheMusicBoxSoundsOnlyWhileItsChestIsOpen) {
    GameObject* m = world.object("MusicBox");
    m->setActive(false);
    auto* src = m->addComponent<AudioSource>();
    m->addComponent<MusicBox>()->interaction = box;
    m->setActive(true);
    // Each state is given a single step to show in the volume, so the change has to be immediate
    // and not a fade.
    world.step();
    EXPECT_FLOAT_EQ(src->volume, 0);
    box->state = Interact::State::Open;
    world.step();
    EXPECT_FLOAT_EQ(src->volume, 1);
    box->state = Interact::State::Closed;
    world.step();
    EXPECT_FLOAT_EQ(src->volume, 0);
}

TEST_F(Fixtures, TheBookTurnsItsTwoSpreadsAndResets) {
    load(
        R"({"objects": [{"name": "Item", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "Book", "fields": {"pages": ["/Item/Book/Page1", "/Item/Book/Page2"]}}],
        "children": [{"name": "Book", "children": [{"name": "Text"}, {"name": "Page1"}, {"name": "Page2"}]}]}]})");
    GameObject* item = object("/Item");
    auto* book = item->getComponent<Book>();
    // This flag is static and outlives a single test, so it is cleared before page sounds are
    // counted.
    Functions::audioOff = false;
    book->sound = AudioClip::tone("page", 900, 0.2, 0.5f, 1000);
    auto turns = [&] {
        int n = 0;
        // Counts the voices currently listed, not turns made. The total adds up because the world
        // is not stepped between the turns below.
        for (const VoiceInfo& v : audio->voices()) n += v.clipName == "page";
        return n;
    };
    item->sendMessage("Read");
    EXPECT_FALSE(object("/Item/Book/Text")->activeSelf());
    struct Step {
        int dir, page, sounds;
    };
    // Pages run from -1, nothing turned, to 1, both spreads turned. Turning back at -1 or forward
    // at 1 leaves the page alone and makes no sound, so the count stays at 0 and at 2 there.
    const Step steps[] = {{-1, -1, 0}, {1, 0, 1}, {1, 1, 2}, {1, 1, 2}, {-1, 0, 3}, {1, 1, 4}};
    for (const Step& s : steps) {
        item->sendMessage("TurnPage", s.dir);
        EXPECT_EQ(book->currentPage(), s.page);
        EXPECT_EQ(turns(), s.sounds);
    }
    // Gives the last turns time to finish, since the page number changes at once but the leaves
    // swing over several frames.
    world.run(1.3);
    EXPECT_NEAR(turnAbout(object("/Item/Book/Page1"), 'z'), 170, 0.01f);
    EXPECT_NEAR(turnAbout(object("/Item/Book/Page2"), 'z'), 170, 0.01f);
    EXPECT_NEAR(object("/Item/Book")->transform().localPosition().x, 0.1f, 0.02f);
    // No step follows, so the reset must put the leaves, the text and the book's position back at
    // once instead of animating them.
    item->sendMessage("Reset");
    EXPECT_EQ(book->currentPage(), -1);
    EXPECT_TRUE(object("/Item/Book/Text")->activeSelf());
    EXPECT_NEAR(turnAbout(object("/Item/Book/Page1"), 'z'), 0, 0.01f);
    EXPECT_EQ(object("/Item/Book")->transform().localPosition(), Vec3(0));
}

} // namespace
} // namespace nh::test
