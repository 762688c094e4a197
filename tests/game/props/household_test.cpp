// The fixtures the player flips: a switch's part easing to its pose and its bulb following, the
// blinds' slats and the parent's collider, the clock against a fixed local time, the pendulum.
#include "game/props/household.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "content/scene_loader.h"
#include "core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/register_physics.h"
#include "engine/platform/platform.h"
#include "game/props/props_components.h"
#include "support/world.h"

namespace nh::test {
namespace {

// Each test gets a fresh runtime with physics in it and builds its scene from JSON text. Tests
// that loop over cases make a local World instead, so that one case's objects can't be found by
// the next.
struct PropScene : ::testing::Test {
    World world;
    // Declared after world because its initializer uses world.runtime; members are initialized in
    // declaration order.
    PhysicsService* physics = world.runtime.addService(std::make_unique<PhysicsService>());

    // Component types are registered before parsing, since the JSON refers to them by name. A
    // failed load returns from here before anything is brought to life, but the calling test's
    // body still goes on.
    void load(const std::string& text) {
        registerPhysicsComponents();
        registerPropsComponents();
        content::SceneLoader loader(world.runtime, ::testing::TempDir());
        content::LoadErrors errors;
        ASSERT_TRUE(loader.loadText(text, "fixture.json", errors)) << errors.text();
        // Walks a copy of the root list, so the loop stays valid if an object coming to life adds
        // or removes roots.
        for (auto* r : std::vector<GameObject*>(world.runtime.roots())) world.runtime.bringToLife(r);
    }
    GameObject* object(const std::string& path) { return world.runtime.findByPath(path); }
    // The clock set through Platform belongs to no single world, so it is cleared here to keep one
    // test's fixed time out of the next.
    void TearDown() override { Platform::setClock(nullptr); }
};

// Push has a bulb and two marker poses, z 0.02 and z -0.01; Flip has neither and starts off. Wall
// and Push give no position, so the test can compare the part's world z with the markers' local z.
constexpr const char* kSwitches = R"({"objects": [
    {"name": "Bulb", "active": false},
    {"name": "Wall", "children": [
        {"name": "Push", "components": [{"type": "LightSwitch", "fields": {"type": "Push", "bulbLight": "/Bulb"}}],
         "children": [{"name": "Move"}, {"name": "Open", "position": [0, 0, 0.02]}, {"name": "Closed", "position": [0, 0, -0.01]}]},
        {"name": "Flip", "components": [{"type": "LightSwitch", "fields": {"type": "Toggle", "isOn": false}}],
         "children": [{"name": "Move"}]}]}
]})";

TEST_F(PropScene, SwitchesMoveTheirPartAndLightTheirBulb) {
    load(kSwitches);
    GameObject* bulb = object("/Bulb");
    GameObject* push = object("/Wall/Push");
    ASSERT_TRUE(bulb && push);
    world.step();
    // Open and Closed are moved beside the switch, the part stays its child.
    EXPECT_TRUE(object("/Wall/Open") && object("/Wall/Closed") && object("/Wall/Push/Move"));
    // The first frame must not light the bulb by itself; only a press may.
    EXPECT_FALSE(bulb->activeSelf());
    // Rate 5 at 60 frames: after a second the part is within 1% of the way to its target.
    push->sendMessage("PushButton");
    // Checked without a step between: the bulb changes while the message is handled, and only the
    // part takes time to follow.
    EXPECT_TRUE(bulb->activeSelf());
    world.run(1);
    // The poses are 0.03 apart, so 1% of the way is 0.0003, inside the tolerance of 0.0005.
    EXPECT_NEAR(object("/Wall/Push/Move")->transform().position().z, 0.02f, 0.0005f);
    push->sendMessage("PushButton");
    EXPECT_FALSE(bulb->activeSelf());
    world.run(1);
    EXPECT_NEAR(object("/Wall/Push/Move")->transform().position().z, -0.01f, 0.0005f);

    // No bulb: the toggle still flips and turns its part 60 degrees about x; the part now sits
    // beside the switch.
    GameObject* flip = object("/Wall/Flip");
    // This path can only mean Flip's part, because Push's part is still under /Wall/Push.
    GameObject* move = object("/Wall/Move");
    ASSERT_TRUE(flip && move);
    flip->sendMessage("PushButton");
    world.run(2);
    EXPECT_TRUE(flip->getComponent<LightSwitch>()->isOn);
    // Turning (0, 0, 1) by an angle a about x gives (0, -sin a, cos a), so atan2(-y, z) recovers
    // a. At 60 degrees the vector is (0, -0.866, 0.5).
    const Vec3 x = move->transform().rotation() * Vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(-x.y, x.z)), 60, 0.5f);
}

TEST_F(PropScene, BlindsTurnTheirSlatsAndFreeTheWindow) {
    struct Case {
        const char* type;
        bool open;
        Vec3 afterPush; // the slats' target after one press
    };
    // Both slat types are pressed from both states, since the target depends on the type and on
    // the state the press leads to.
    const Case cases[] = {
        {"Horizontal", false, {0, 100, 0}},
        {"Horizontal", true, {0, 180, 0}},
        {"Vertical", false, {0, 0, 10}},
        {"Vertical", true, {0, 0, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.open ? " open" : " closed"));
        World w;
        w.runtime.addService(std::make_unique<PhysicsService>());
        registerPhysicsComponents();
        registerPropsComponents();
        content::SceneLoader loader(w.runtime, ::testing::TempDir());
        content::LoadErrors errors;
        // The case's type and state are spliced into the JSON. The slats are listed by full path,
        // and the Blinds object sits under the Window whose collider it switches.
        const std::string text =
            std::string(R"({"objects": [{"name": "Window", "components": [{"type": "BoxCollider"}],
            "children": [{"name": "Blinds", "components": [{"type": "Blinds", "fields": {"type": ")") +
            c.type + R"(", "open": )" + (c.open ? "true" : "false") +
            R"(, "slat": ["/Window/Blinds/A", "/Window/Blinds/B"]}}],
                "children": [{"name": "A"}, {"name": "B"}]}]}]})";
        ASSERT_TRUE(loader.loadText(text, "fixture.json", errors)) << errors.text();
        for (auto* r : std::vector<GameObject*>(w.runtime.roots())) w.runtime.bringToLife(r);
        w.step();
        GameObject* blinds = w.runtime.findByPath("/Window/Blinds");
        blinds->sendMessage("PushButton");
        EXPECT_EQ(blinds->getComponent<Blinds>()->open, !c.open);
        // The collider ends up enabled exactly when the blinds started open: a press on closed
        // blinds opens them and turns it off, a press on open ones closes them and turns it on.
        EXPECT_EQ(w.runtime.findByPath("/Window")->getComponent<BoxCollider>()->enabled(), c.open);
        // Rate 1: after 8 s a slat is within 0.04% of its target.
        w.run(8);
        const Vec3 want = c.afterPush;
        const Quat got = w.runtime.findByPath("/Window/Blinds/B")->transform().localRotation();
        const Quat expected = math::euler(want);
        // q and -q are the same rotation, hence the absolute value. The dot product is the cosine
        // of half the angle between the two, so 0.99999 allows about half a degree.
        EXPECT_GT(std::abs(glm::dot(got, expected)), 0.99999f);
    }
}

TEST_F(PropScene, TheClockShowsTheLocalTimeWithASweep) {
    load(R"({"objects": [{"name": "Clock", "components": [{"type": "Clock"}],
        "children": [{"name": "H"}, {"name": "M"}, {"name": "S"}]}]})");
    // 15:42:07.5 local time, whatever the machine's zone.
    std::time_t now = std::time(nullptr);
    // Starting from today's local date leaves only the time of day to fill in before mktime
    // converts it back.
    std::tm local = *std::localtime(&now);
    local.tm_hour = 15;
    local.tm_min = 42;
    local.tm_sec = 7;
    // A negative value makes mktime work out whether daylight saving applies at 15:42, instead of
    // keeping the flag of the moment the test runs.
    local.tm_isdst = -1;
    const auto at =
        std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(500);
    Platform::setClock([at] { return at; });
    world.step();
    // Reads a hand's turn about y from where its z axis points, brought into 0 to 360. A hand at
    // 270 points along -x, atan2 gives -90, and adding 360 restores 270.
    auto angle = [&](const char* hand) {
        const Quat q = object(std::string("/Clock/") + hand)->transform().localRotation();
        const Vec3 f = q * Vec3(0, 0, 1);
        float a = glm::degrees(std::atan2(f.x, f.z));
        return a < 0 ? a + 360 : a;
    };
    // That is 56527.5 s since midnight. The hour hand turns 30 degrees an hour, 471.06 in all or
    // 111.06 past the top; the minute hand turns 6 a minute and ends at 252.75.
    const double seconds = 15 * 3600 + 42 * 60 + 7.5;
    EXPECT_NEAR(angle("H"), std::fmod(seconds / 3600 * 30, 360), 0.01);
    EXPECT_NEAR(angle("M"), std::fmod(seconds / 60 * 6, 360), 0.01);
    EXPECT_NEAR(angle("S"), 45, 0.01); // 7.5 s: half way between two marks
}

TEST_F(PropScene, ThePendulumSwingsItsParent) {
    load(
        R"({"objects": [{"name": "Case", "children": [{"name": "Bob", "components": [{"type": "Pendulum"}]}]}]})");
    world.run(0.75);
    // The expected angle uses the runtime's own time, since run stops on a whole frame and not at
    // an exact moment.
    const double t = world.runtime.time();
    const Vec3 f = object("/Case")->transform().localRotation() * Vec3(0, 0, 1);
    float a = glm::degrees(std::atan2(f.x, f.z));
    // The swing is centred on 180, where atan2 jumps to -180. At t = 0.75 the angle is 180 + 5 sin
    // 1.5, about 184.99, which atan2 reports as -175.01.
    if (a < 0) a += 360;
    EXPECT_NEAR(a, 180 + 5 * std::sin(2 * t), 0.01);
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {

// A drop on the ground leaves a splash only; one on the water a splash and a ring. The drop is
// pushed down hard enough to cross the whole surface within one step, at whatever force the seed
// draws.
TEST_F(PropScene, ADropSplashesAndRingsOnlyTheWater) {
    for (uint64_t seed : {1u, 2u, 7u, 42u, 1234u})
        for (const char* tag : {"Untagged", "Water"}) {
            SCOPED_TRACE(::testing::Message() << tag << " seed " << seed);
            // Seeded before the scene exists, so whatever the drop draws is the same on each run
            // of this case.
            Random::seed(seed);
            World w;
            w.runtime.addService(std::make_unique<PhysicsService>());
            registerPhysicsComponents();
            registerPropsComponents();
            content::SceneLoader loader(w.runtime, ::testing::TempDir());
            content::LoadErrors errors;
            // The surface is 1 thick and centred at y -0.5, so its top is at 0 and the drop starts
            // 2 above it. Only the surface's tag differs between the two cases.
            const std::string text = std::string(R"({"objects": [
            {"name": "Ring", "active": false}, {"name": "Splash", "active": false},
            {"name": "Surface", "tag": ")") +
                                     tag + R"(", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]},
            {"name": "Drop", "position": [0, 2, 0], "components": [
                {"type": "SphereCollider", "fields": {"radius": 0.02}}, {"type": "Rigidbody", "fields": {"mass": 0.01}},
                {"type": "Raindrop", "fields": {"ripplePrefab": "/Ring", "splashPrefab": "/Splash"}}]}]})";
            ASSERT_TRUE(loader.loadText(text, "fixture.json", errors)) << errors.text();
            for (auto* r : std::vector<GameObject*>(w.runtime.roots())) w.runtime.bringToLife(r);
            w.run(2);
            // The templates stay; their copies are the other roots of their name.
            int rings = -1, splashes = -1;
            std::string names;
            for (GameObject* r : w.runtime.roots()) {
                // A destroyed root can still be in the list and must not be counted as a copy.
                if (r->destroyed()) continue;
                names += r->name + " ";
                // rfind from position 0 tests for a prefix, so a copy counts even if its name has
                // something added after the template's.
                rings += r->name.rfind("Ring", 0) == 0;
                splashes += r->name.rfind("Splash", 0) == 0;
            }
            SCOPED_TRACE(names);
            EXPECT_EQ(w.runtime.findByPath("/Drop"), nullptr) << "the drop ends at its first hit";
            EXPECT_EQ(splashes, 1);
            EXPECT_EQ(rings, std::string(tag) == "Water" ? 1 : 0);
        }
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {

// The beam fits the space before it: 1 in the open, the distance less 0.1 to a surface.
TEST_F(PropScene, TheFridgeBeamFitsTheSpaceInFrontOfIt) {
    for (bool shelf : {false, true}) {
        SCOPED_TRACE(shelf ? "a shelf 0.5 above" : "open space");
        World w;
        w.runtime.addService(std::make_unique<PhysicsService>());
        registerPhysicsComponents();
        registerPropsComponents();
        content::SceneLoader loader(w.runtime, ::testing::TempDir());
        content::LoadErrors errors;
        // The objects array is left open here so that the shelf can be appended; it is closed
        // below in both cases.
        std::string text = R"({"objects": [{"name": "Beam", "components": [{"type": "FridgeLight"}]})";
        if (shelf)
            text += R"(, {"name": "Shelf", "position": [0, 0.55, 0],
                "components": [{"type": "BoxCollider", "fields": {"size": [1, 0.1, 1]}}]})";
        text += "]}";
        ASSERT_TRUE(loader.loadText(text, "fixture.json", errors)) << errors.text();
        for (auto* r : std::vector<GameObject*>(w.runtime.roots())) w.runtime.bringToLife(r);
        w.step(2);
        auto* beam = w.runtime.findByPath("/Beam");
        // The shelf is 0.1 thick and centred at 0.55, so its underside is at 0.5 and the beam may
        // be 0.4 long.
        EXPECT_NEAR(beam->getComponent<FridgeLight>()->maxLength(), shelf ? 0.4f : 1.0f, 1e-3f);
        EXPECT_EQ(beam->transform().localScale(), Vec3(0)) << "dark until its first flicker";
        w.run(0.25);
        const float want = shelf ? 0.4f : 1.0f;
        const float y = beam->transform().localScale().y;
        // The flicker may shorten the lit beam by up to 3%: 0.97 to 1 in the open, 0.388 to 0.4
        // under the shelf.
        EXPECT_GE(y, want * 0.97f - 1e-4f);
        EXPECT_LE(y, want + 1e-4f);
    }
}

TEST_F(PropScene, TheFishSwimsNearWhereItStarted) {
    // The start is away from the origin, so a fish that swam around the origin would break the
    // bounds below.
    load(R"({"objects": [{"name": "Fish", "position": [2, 1, 3], "components": [{"type": "Fish"}]}]})");
    GameObject* fish = object("/Fish");
    for (int i = 0; i < 600; ++i) {
        world.step();
        const Vec3 d = fish->transform().position() - Vec3(2, 1, 3);
        // Checked on each of the 600 frames, 10 s in all, with 0.02 of slack on every axis.
        ASSERT_LE(std::abs(d.x), 0.5f + 0.02f);
        ASSERT_LE(std::abs(d.y), 0.25f + 0.02f);
        ASSERT_LE(std::abs(d.z), 1.0f + 0.02f);
    }
    // A fish that never moved would pass all the bounds above, so it must also have left its
    // start.
    EXPECT_GT(glm::length(fish->transform().position() - Vec3(2, 1, 3)), 1e-3f) << "it moves";
}

} // namespace
} // namespace nh::test
