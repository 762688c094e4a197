// The moving platform: where it is along its timeline, the waits at both ends, and a character
// standing on it as its child being carried along.
#include "game/props/platform_mover.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "content/scene_loader.h"
#include "core/describe.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/register_physics.h"
#include "game/props/props_components.h"
#include "support/world.h"

namespace nh::test {
namespace {

// Out 4 units at 2 units a second (2 s), 1 s at each end: one round trip takes 6 s.
constexpr const char* kPlatformScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
    {"name": "Platform", "tag": "Moving", "position": [0, 0.1, 0],
     "components": [
        {"type": "BoxCollider", "fields": {"size": [3, 0.2, 3]}},
        {"type": "PlatformMover", "fields": {"pointA": [0, 0.1, 0], "pointB": [4, 0.1, 0], "speed": 2, "pause": 1}}]}
]})";

// Builds a scene from JSON into `world` and brings it to life.
void loadScene(World& world, const std::string& text) {
    registerPhysicsComponents();
    registerPropsComponents();
    content::SceneLoader loader(world.runtime, ::testing::TempDir());
    content::LoadErrors errors;
    ASSERT_TRUE(loader.loadText(text, "fixture.json", errors)) << errors.text();
    for (auto* r : std::vector<GameObject*>(world.runtime.roots())) world.runtime.bringToLife(r);
}

struct PlatformScene : ::testing::Test {
    World world;
    PhysicsService* physics = world.runtime.addService(std::make_unique<PhysicsService>());

    void load(const std::string& text) { loadScene(world, text); }
    GameObject* object(const std::string& path) { return world.runtime.findByPath(path); }
};

// Rows at whole frames of 1/60 s, so each time is reached exactly by stepping.
TEST_F(PlatformScene, FollowsItsTimelineWithWaitsAtBothEnds) {
    load(kPlatformScene);
    GameObject* platform = object("/Platform");
    ASSERT_TRUE(platform);
    struct Row {
        double t;
        float x;
    };
    const Row rows[] = {
        {0.5, 1},  // on the way out
        {2.0, 4},  // at B
        {2.5, 4},  // waiting at B
        {3.0, 4},  // the wait ends
        {4.0, 2},  // half way back
        {5.0, 0},  // at A
        {5.75, 0}, // waiting at A
        {7.0, 2},  // the second round trip
        {14.5, 4}, // waiting at B on the third
    };
    double at = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "t = " << r.t);
        world.run(r.t - at);
        at = r.t;
        const Vec3 p = platform->transform().position();
        EXPECT_NEAR(p.x, r.x, 1e-3f);
        EXPECT_NEAR(p.y, 0.1f, 1e-5f);
        EXPECT_NEAR(p.z, 0, 1e-5f);
    }
}

TEST_F(PlatformScene, PositionsAreLocalToTheParent) {
    load(R"({"objects": [{"name": "Base", "position": [10, 5, 0], "rotation": [0, 90, 0], "children": [
        {"name": "Lift", "components": [
            {"type": "PlatformMover", "fields": {"pointA": [0, 0, 0], "pointB": [0, 3, 4], "speed": 1, "pause": 0}}]}]}]})");
    GameObject* lift = object("/Base/Lift");
    ASSERT_TRUE(lift);
    world.step();
    EXPECT_NEAR(glm::length(lift->transform().localPosition()), 1.0f / 60, 1e-4f);
    // Half of the 5 s trip: half way up and along the parent's z, which points along world x.
    world.run(2.5 - 1.0 / 60);
    const Vec3 p = lift->transform().position();
    EXPECT_NEAR(p.x, 12, 2e-3f);
    EXPECT_NEAR(p.y, 6.5f, 2e-3f);
    EXPECT_NEAR(p.z, 0, 2e-3f);
}

TEST(PlatformMover, PlatformsThatCannotTravelStayAtPointA) {
    struct Case {
        const char* what;
        Vec3 b;
        float speed;
        float pause;
        double t;
        Vec3 expected;
    };
    const Case cases[] = {
        {"no speed", {4, 0, 0}, 0, 1, 1, {0, 0, 0}},
        {"a negative speed", {4, 0, 0}, -2, 1, 1, {0, 0, 0}},
        {"both points the same", {0, 0, 0}, 2, 1, 1, {0, 0, 0}},
        {"a negative pause counts as none", {4, 0, 0}, 2, -1, 3, {2, 0, 0}},
        {"before the start", {4, 0, 0}, 2, 1, -1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformMover m;
        m.pointB = c.b;
        m.speed = c.speed;
        m.pause = c.pause;
        const Vec3 p = m.positionAt(c.t);
        EXPECT_NEAR(glm::length(p - c.expected), 0, 1e-5f);
    }
}

// Stands its character still under gravity, the way the player stands when the stick is at rest.
struct Stander : Behaviour {
    float fall = 0;
    int airborne = 0;
    void Update() override {
        auto* cc = getComponent<CharacterController>();
        const float dt = Runtime::current().deltaTime();
        fall = cc->isGrounded() ? -1.0f : fall - 9.81f * dt;
        cc->Move(Vec3(0, fall * dt, 0));
        if (!cc->isGrounded()) ++airborne;
    }
};

TEST(PlatformRider, ACharacterParentedToItRidesAlong) {
    struct Case {
        const char* what;
        Vec3 pointB;
    };
    const Case cases[] = {{"sideways", {4, 0.1f, 0}}, {"up", {0, 3.1f, 0}}, {"up and along", {3, 2.1f, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.runtime.addService(std::make_unique<PhysicsService>());
        char b[64];
        std::snprintf(b, sizeof b, "[%g, %g, %g]", c.pointB.x, c.pointB.y, c.pointB.z);
        // The rider's feet rest a skin width above the platform's top, as the mover leaves them.
        loadScene(world, std::string(R"({"objects": [
            {"name": "Platform", "tag": "Moving", "position": [0, 0.1, 0],
             "components": [
                {"type": "BoxCollider", "fields": {"size": [3, 0.2, 3]}},
                {"type": "PlatformMover", "fields": {"pointA": [0, 0.1, 0], "pointB": )") +
                             b + R"(, "speed": 2, "pause": 1}}],
             "children": [{"name": "Rider", "position": [0.5, 0.18, 0],
                "components": [{"type": "CharacterController",
                                "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2}}]}]}
        ]})");
        GameObject* platform = world.runtime.findByPath("/Platform");
        GameObject* rider = world.runtime.findByPath("/Platform/Rider");
        ASSERT_TRUE(platform && rider);
        auto* stander = rider->addComponent<Stander>();
        world.run(0.5); // settles on the platform at the start of its trip
        const Vec3 onPlatform = rider->transform().localPosition();
        stander->airborne = 0;
        for (double t : {1.5, 2.5, 4.0, 6.5}) {
            SCOPED_TRACE(testing::Message() << "t = " << t);
            world.run(t - world.runtime.unscaledTime());
            EXPECT_NEAR(glm::length(rider->transform().localPosition() - onPlatform), 0, 2e-3f);
            const Vec3 expected = platform->transform().position() + onPlatform;
            EXPECT_NEAR(glm::length(rider->transform().position() - expected), 0, 2e-3f);
            if (t == 2.5) { // waiting at B: carried the whole way
                EXPECT_NEAR(glm::length(rider->transform().position() - (c.pointB + onPlatform)), 0, 2e-3f);
            }
        }
        EXPECT_EQ(stander->airborne, 0);
    }
}

} // namespace
} // namespace nh::test
