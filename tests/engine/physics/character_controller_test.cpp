// The character controller in a running scene: it moves its transform, rides what it is parented
// to, and leaves the world when disabled.
#include "engine/physics/character_controller.h"

#include <cmath>
#include <limits>

#include "engine/physics/physics.h"
#include "physics_scene.h"
#include "support/log_recorder.h"

namespace nh::test {
namespace {

using CharacterScene = PhysicsScene;

// Half a second at 4 m/s gives z = 2, still clear of the wall. Another second would reach 6, so
// the wall must stop it: its near face is at 3 - 0.1 = 2.9, less the radius 0.5 and the skin 0.08,
// which leaves 2.32.
TEST_F(CharacterScene, MoveCarriesTheTransformAndStopsAtWalls) {
    floor();
    box("Wall", {0, 1, 3}, {4, 2, 0.2f});
    GameObject* p = player({0, 0, 0});
    auto* walker = p->addComponent<Walker>();
    walker->velocity = {0, 0, 4};
    world.run(0.5);
    EXPECT_NEAR(p->transform().position().z, 2, 0.05f);
    EXPECT_NEAR(p->getComponent<CharacterController>()->velocity().z, 4, 1e-3f);
    world.run(1.0);
    auto* cc = p->getComponent<CharacterController>();
    EXPECT_NEAR(p->transform().position().z, 2.9f - 0.58f, 3e-3f);
    EXPECT_NEAR(p->transform().position().y, 0.08f, 3e-3f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(hasFlag(cc->collisionFlags(), CollisionFlags::Sides));
}

// Writes the transform directly instead of calling Move. The controller must take up the new
// place, fall from y = 1 to the floor there, and not pull the object back to where it last stood.
TEST_F(CharacterScene, TeleportsWithItsTransform) {
    floor();
    GameObject* p = player({0, 0, 0});
    p->addComponent<Walker>();
    world.run(0.2);
    p->transform().setPosition({5, 1, 5});
    world.run(1.0);
    EXPECT_NEAR(p->transform().position().x, 5, 1e-4f);
    EXPECT_NEAR(p->transform().position().y, 0.08f, 3e-3f);
    // Its collider went along: a ray finds it there.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({5, 1, 0}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.gameObject(), p);
}

// Platforms move in their own Update, before or after the rider's: either way the rider stays put
// on them, grounded, without sinking in or lifting off.
TEST_F(CharacterScene, RidesAPlatformItIsParentedTo) {
    // The sine starts at zero, so the platform begins at its base without a jump.
    struct Lift : Behaviour {
        Vec3 base{0}, amplitude{0};
        float t = 0;
        void Update() override {
            t += Runtime::current().deltaTime();
            transform().setPosition(base + amplitude * std::sin(t * 2));
        }
    };
    struct Case {
        Vec3 amplitude;
        bool liftFirst;
    };
    const Case cases[] = {
        {{0, 1.5f, 0}, true}, {{0, 1.5f, 0}, false}, {{3, 0, 2}, true}, {{3, 0, 2}, false}, {{2, 1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amplitude.x << "," << c.amplitude.y << " first " << c.liftFirst);
        GameObject* platform = box("Platform", {0, 2, 0}, {4, 0.5f, 4});
        Lift* lift = nullptr;
        if (c.liftFirst) lift = platform->addComponent<Lift>();
        // The platform's top is at 2 + 0.5 / 2 = 2.25, and the skin of 0.08 keeps the feet above
        // it. Starting at the resting height means that any later change in the local position is
        // an error in riding.
        GameObject* p = player({0, 2.25f + 0.08f, 0}, platform);
        auto* walker = p->addComponent<Walker>();
        // Added after the walker here, which turns the order of the two Updates around.
        if (!c.liftFirst) lift = platform->addComponent<Lift>();
        lift->base = {0, 2, 0};
        lift->amplitude = c.amplitude;
        const Vec3 onPlatform = p->transform().localPosition();
        const Vec3 start = p->transform().position();
        world.run(4.0);
        // Guards against a platform that never moved. After 4 s the sine is sin(8), about 0.99, so
        // the rider should be almost a full amplitude from its start.
        EXPECT_GT(glm::length(p->transform().position() - start), 0.5f * glm::length(c.amplitude));
        EXPECT_NEAR(glm::length(p->transform().localPosition() - onPlatform), 0, 2e-3f);
        int airborne = 0;
        for (bool g : walker->grounded) airborne += g ? 0 : 1;
        EXPECT_EQ(airborne, 0);
        // Destruction waits for the end of a frame, so the step clears this platform before the
        // next row puts one in the same place.
        world.runtime.destroy(platform);
        world.step();
    }
}

// No walker is added, so nothing but the test moves the player and its position can be compared
// exactly. The rays follow setEnabled without a step between them: the collider must leave and
// return at once, not on the next frame.
TEST_F(CharacterScene, DisabledItLeavesTheWorldAndDoesNotMove) {
    floor();
    GameObject* p = player({0, 0, 5});
    auto* cc = p->getComponent<CharacterController>();
    world.step();
    EXPECT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 10));
    cc->setEnabled(false);
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 10));
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(p->transform().position(), Vec3(0, 0, 5));
    cc->setEnabled(true);
    EXPECT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 10));
}

TEST_F(CharacterScene, NonFiniteMovesAreRefused) {
    floor();
    GameObject* p = player({0, 0, 0});
    world.step();
    // Starts recording after the step, so the count covers the refused move alone.
    LogRecorder log;
    auto* cc = p->getComponent<CharacterController>();
    // A NaN that got through would spread to the transform, and further moves could not bring it
    // back.
    cc->Move({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_EQ(p->transform().position(), Vec3(0));
}

} // namespace
} // namespace nh::test
