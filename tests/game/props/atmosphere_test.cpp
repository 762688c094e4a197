// The night's effects: the storm's one flash per cycle on a seeded generator and the thunder
// after it, the street lights' one-in-ten rule, the flicker's bounds and the grain's setting, and
// the shower of drops that land.
#include "game/props/atmosphere.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/scene_loader.h"
#include "core/random.h"
#include "core/settings.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/register_physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/player/functions.h"
#include "game/props/props_components.h"
#include "support/world.h"

namespace nh::test {
namespace {

// Checks the weather and light effects by stepping a small world and reading ambient colour,
// scales, tints, voices and object counts. Random is seeded wherever a result hangs on its draws,
// which lets the storm test replay them and keeps the counts repeatable. Ambient colour, the
// current settings and the audio switch are global, so tests set them up and put back what they
// changed. The shower tests load their scene from text, with drop and splash templates written to
// a folder first. A flash is recognised by an ambient colour of exactly full white.
bool white() {
    return RenderSettings::ambient() == Color{1, 1, 1, 1};
}

TEST(Rain, OneFlashPerCycleThenTheThunder) {
    registerPropsComponents();
    RenderSettings::resetDefaults();
    World world;
    AudioService* audio = world.runtime.addService(std::make_unique<AudioService>());
    GameObject* cam = world.object("Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    cam->addComponent<AudioSource>()->playOnAwake = false;
    Functions::audioOff = false;

    // The same seed gives the routine's draws: flash unit first, then the pause.
    Random::seed(1234);
    // These two draws must keep the routine's order and ranges. The seed is then set again so that
    // Rain gets the same values; another draw in between would shift the expected times.
    const float light1 = Random::range(0.1f, 0.3f);
    const float storm1 = Random::range(120.0f, 400.0f);
    Random::seed(1234);
    auto* rain = world.object("Rain")->addComponent<Rain>();
    rain->thunderSound = {AudioClip::tone("thunder", 60, 1.0, 0.5f, 1000)};
    const Color before = RenderSettings::ambient();
    world.step();

    // With draws of 0.2 and 200 the flash is due at 200.4 s. The checks then look at about 200.35
    // (dark), 200.45 (white), 200.65 (old colour, no thunder yet) and 200.85 s (thunder).
    const double flash = storm1 + 2 * light1;
    world.run(flash - 0.05);
    EXPECT_FALSE(white()) << "no flash before " << flash << " s";
    world.run(0.1);
    EXPECT_TRUE(white()) << "white at " << world.runtime.time();
    world.run(light1);
    EXPECT_EQ(RenderSettings::ambient(), before);
    auto thunder = [&] {
        int n = 0;
        for (const VoiceInfo& v : audio->voices()) n += v.clipName == "thunder";
        return n;
    };
    EXPECT_EQ(thunder(), 0);
    // The thunder trails the end of the flash, so one more flash unit has to pass before its voice
    // appears.
    world.run(light1);
    EXPECT_EQ(thunder(), 1);
    // The next flash is at least two minutes away.
    world.run(119);
    EXPECT_FALSE(white());
    RenderSettings::resetDefaults();
}

TEST(StreetLight, OneInTenIsMissing) {
    // Of the ten possible draws, 0 to 9, just the 0 removes the light.
    EXPECT_TRUE(StreetLight::missing(0));
    for (int d = 1; d < 10; ++d) EXPECT_FALSE(StreetLight::missing(d));
    registerPropsComponents();
    World world;
    Random::seed(77);
    int gone = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        GameObject* o = world.object("Light");
        o->addComponent<StreetLight>();
        Ref<GameObject> light(o, o->lifetime().token()); // weakly: a removed light is freed
        world.step();
        gone += !light;
    }
    // About 200 of the 2000 lights should go, and 160 to 240 are accepted. Chance alone spreads
    // the count by about 13, so the margin is three times that.
    EXPECT_NEAR(double(gone) / n, 0.1, 0.02);
}

TEST(FlickeringLight, ChangesEveryTenthToFifthOfASecondWithinItsBounds) {
    registerPropsComponents();
    World world;
    Random::seed(5);
    GameObject* glow = world.object("Glow");
    auto* r = glow->addComponent<MeshRenderer>();
    glow->addComponent<FlickeringLight>();
    world.step();
    const Vec3 start = glow->transform().localScale();
    // Nothing changes in the first 0.2 s.
    world.run(0.15);
    EXPECT_EQ(glow->transform().localScale(), start);
    float lastChange = 0;
    Vec3 last = start;
    float minGap = 1e9f, maxGap = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        world.step();
        const Vec3 s = glow->transform().localScale();
        const Color tint = r->material()->getColor("_TintColor");
        if (s != last) {
            const float now = float(world.runtime.time());
            // Zero stands for no change seen yet. The first change just sets the mark, so the
            // opening wait is not measured as a gap.
            if (lastChange > 0) {
                minGap = std::min(minGap, now - lastChange);
                maxGap = std::max(maxGap, now - lastChange);
            }
            lastChange = now;
            last = s;
        }
        // Before the first change the glow still has its starting scale and tint, which need not
        // lie within the flicker's bounds.
        if (lastChange > 0) {
            EXPECT_GE(s.x, 0.97f - 1e-5f);
            EXPECT_LE(s.x, 1.0f + 1e-5f);
            EXPECT_GE(tint.a, 0.225f - 1e-5f);
            EXPECT_LE(tint.a, 0.25f + 1e-5f);
            EXPECT_FLOAT_EQ(tint.r, 0.5f);
        }
    }
    // A change is noticed at the end of a step, so a gap can look longer or shorter than it was.
    // One and a half steps are 0.025 s, which accepts 0.075 to 0.225 s.
    EXPECT_GE(minGap, 0.1f - 1.5f / 60);
    EXPECT_LE(maxGap, 0.2f + 1.5f / 60);
}

TEST(FlickeringLight, TheBulbsLightDimsWithItsGlow) {
    // The light on the glow's holder, on the glow itself, or none at all.
    struct Case {
        const char* what;
        bool onHolder, onGlow;
    };
    for (const Case& c :
         {Case{"on the holder", true, false}, Case{"on the glow", false, true}, Case{"none", false, false}}) {
        SCOPED_TRACE(c.what);
        registerPropsComponents();
        World world;
        Random::seed(7);
        GameObject* holder = world.object("Holder");
        GameObject* glow = world.object("Glow", holder);
        glow->addComponent<MeshRenderer>();
        Light* light = nullptr;
        if (c.onHolder) light = holder->addComponent<Light>();
        if (c.onGlow) light = glow->addComponent<Light>();
        // The intensity is set before the flicker's first step, and the bounds below are shares of
        // this value.
        if (light) light->intensity = 2;
        auto* flicker = glow->addComponent<FlickeringLight>();
        world.step();
        float lo = 1e9f, hi = 0;
        for (int i = 0; i < 60 * 5; ++i) {
            world.step();
            // Without a light the world still steps for five seconds, which shows that the flicker
            // copes with having nothing to dim.
            if (!light) continue;
            lo = std::min(lo, light->intensity);
            hi = std::max(hi, light->intensity);
        }
        if (!light) {
            EXPECT_TRUE(flicker->isActiveAndEnabled());
            continue;
        }
        // The halo's tint of 0.9 to 1 swings the light from 60 % to all of its own intensity.
        EXPECT_GE(lo, 2 * 0.6f - 1e-4f);
        // For an intensity of 2 the allowed range is 1.2 to 2.0. A light that never moved would
        // pass both limits, hence the spread checked next.
        EXPECT_LE(hi, 2.0f + 1e-4f);
        EXPECT_GT(hi - lo, 0.2f) << "it does flicker";
    }
}

TEST(Grain, JumpsItsOffsetUnlessTheSettingTurnsItOff) {
    registerPropsComponents();
    Settings settings;
    Settings::setCurrent(&settings);
    World world;
    GameObject* on = world.object("Grain");
    auto* r = on->addComponent<MeshRenderer>();
    on->addComponent<Grain>();
    world.step(30);
    const Vec2 a = r->material()->getTextureOffset("_MainTex");
    world.step(30);
    EXPECT_NE(r->material()->getTextureOffset("_MainTex"), a);

    // A stored 0 switches the whole object off, not just its component.
    settings.setInt(Grain::GRAIN_PREF_KEY, 0);
    GameObject* off = world.object("Grain off");
    off->addComponent<MeshRenderer>();
    off->addComponent<Grain>();
    world.step();
    EXPECT_FALSE(off->activeSelf());
    // The current settings point at a local of this test, so the pointer is cleared before that
    // local goes away.
    Settings::setCurrent(nullptr);
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {

TEST(Ripple, GrowsToItsSizeFadingAndIsGoneTheFrameAfter) {
    registerPropsComponents();
    World world;
    GameObject* o = world.object("Ripple");
    // The ripple is inactive while speed and size are set, so it starts with these values and not
    // with its defaults.
    o->setActive(false);
    auto* r = o->addComponent<MeshRenderer>();
    auto* ripple = o->addComponent<Ripple>();
    ripple->speed = 2;
    ripple->size = 3;
    o->setActive(true);
    // The scale is zero as soon as the object is active, before any step, so the ring never shows
    // at full size first.
    EXPECT_EQ(o->transform().localScale(), Vec3(0));
    world.step(15); // a quarter of a second
    // At speed 2 growth takes half a second, or 30 steps. After 15 the scale is half of 3, and the
    // alpha is 0.1 on its way to 0.
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(r->material()->getColor("_TintColor").a, 0.1f, 1e-5f);
    world.step(15);
    EXPECT_NEAR(o->transform().localScale().x, 3, 1e-4f);
    EXPECT_NEAR(r->material()->getColor("_TintColor").a, 0, 1e-5f);
    Ref<GameObject> ring(o, o->lifetime().token()); // weakly: the ring is freed once gone
    EXPECT_TRUE(ring);
    // The fully grown, invisible ring lasts until this step, which removes it.
    world.step();
    EXPECT_FALSE(ring);
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {

// A shower over a floor: each drop lands and splashes; over a hole the drops that never land are
// taken away after their lifetime, and no more than the cap ever fall at once.
struct Shower : ::testing::Test {
    World world;
    // One folder per test: ctest runs them side by side, and each removes its own at the end.
    std::string dir = ::testing::TempDir() + "rain_shower_templates_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();

    void SetUp() override {
        world.runtime.addService(std::make_unique<PhysicsService>());
        // The loader finds components by the type names in the JSON, so they must be registered
        // before load runs.
        registerPhysicsComponents();
        registerPropsComponents();
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/Drop.json") << R"({"name": "Drop", "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.02}}, {"type": "Rigidbody", "fields": {"mass": 0.01}},
            {"type": "Raindrop", "fields": {"splashPrefab": {"template": "Splash"}}}]})";
        // The splash has no components and so nothing that would remove it. Each one stays among
        // the roots, and counting them counts the landings.
        std::ofstream(dir + "/Splash.json") << R"({"name": "Splash"})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    RainShower* load(bool floor, int maxDrops, float lifetime, float rate) {
        content::SceneLoader loader(world.runtime, dir);
        content::LoadErrors errors;
        std::string text = R"({"objects": [{"name": "Shower", "position": [0, 5, 0], "components": [
            {"type": "RainShower", "fields": {"drop": {"template": "Drop"}, "area": [4, 0, 4], "rate": )" +
                           std::to_string(rate) + R"(, "maxDrops": )" + std::to_string(maxDrops) +
                           R"(, "lifetime": )" + std::to_string(lifetime) + "}}]}";
        // The shower object is already closed at this point, so the floor can follow as a second
        // entry before the list itself is closed.
        if (floor)
            text += R"(, {"name": "Floor", "position": [0, -0.1, 0],
                "components": [{"type": "BoxCollider", "fields": {"size": [10, 0.2, 10]}}]})";
        text += "]}";
        EXPECT_TRUE(loader.loadText(text, "fixture.json", errors)) << errors.text();
        // The loop runs over a copy, because waking an object may add roots and upset an iteration
        // over the live list.
        for (auto* r : std::vector<GameObject*>(world.runtime.roots())) world.runtime.bringToLife(r);
        return world.runtime.findByPath("/Shower")->getComponent<RainShower>();
    }
    int roots(const std::string& prefix) {
        int n = 0;
        // rfind from position 0 is a starts-with test, so a suffix on a copy's name does no harm.
        // Objects already destroyed but still listed are left out.
        for (GameObject* r : world.runtime.roots()) n += !r->destroyed() && r->name.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(Shower, EveryDropOverTheFloorSplashes) {
    Random::seed(11);
    RainShower* shower = load(true, 16, 3, 10);
    int most = 0;
    for (int i = 0; i < 180; ++i) { // three seconds
        world.step();
        most = std::max(most, shower->falling());
    }
    // Ten a second for three seconds; the last may still be on its way down.
    EXPECT_GE(roots("Splash"), 28);
    // Ten a second for three seconds makes 30 drops. Landed and falling ones together may not
    // exceed that, so a drop that splashed twice would be noticed.
    EXPECT_LE(roots("Splash") + shower->falling(), 30);
    EXPECT_LE(most, 16);
    for (GameObject* r : world.runtime.roots())
        if (r->name.rfind("Drop", 0) == 0 && !r->destroyed()) {
            // The floor's top is at 0, as its centre is at -0.1 and it is 0.2 thick. A drop below
            // -0.1 would have sunk past the middle.
            EXPECT_GT(r->transform().position().y, -0.1f);
        }
}

TEST_F(Shower, DropsThatFindNothingAreTakenAwayAndCapped) {
    Random::seed(12);
    // At 20 drops a second living one second each, about 20 would fall at once, so the cap of 5 is
    // what limits them.
    RainShower* shower = load(false, 5, 1, 20);
    int most = 0;
    for (int i = 0; i < 240; ++i) { // four seconds
        world.step();
        most = std::max(most, shower->falling());
        ASSERT_EQ(roots("Drop"), shower->falling()) << "every drop let fall is watched";
    }
    EXPECT_EQ(most, 5);
    EXPECT_EQ(roots("Splash"), 0);
    // A drop left to fall for two seconds would be far below this.
    for (GameObject* r : world.runtime.roots())
        if (r->name.rfind("Drop", 0) == 0 && !r->destroyed()) {
            EXPECT_GT(r->transform().position().y, -100);
        }
}

TEST_F(Shower, WithoutARateNothingFalls) {
    for (float rate : {0.0f, -3.0f}) {
        RainShower* shower = load(true, 16, 3, rate);
        world.step(60);
        EXPECT_EQ(shower->falling(), 0);
        // The old shower is removed, with a step to complete it, so that the next pass finds its
        // own one under the same path.
        world.runtime.destroy(world.runtime.findByPath("/Shower"));
        world.step();
    }
}

} // namespace
} // namespace nh::test
