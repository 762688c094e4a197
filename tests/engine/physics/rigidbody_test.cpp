// Rigidbodies in a running scene: falling, resting, colliding, and being driven by the game.
#include "engine/physics/rigidbody.h"

#include <limits>

#include "physics_scene.h"
#include "support/log_recorder.h"

namespace nh::test {
namespace {

// Runs crates, which are unit boxes with a Rigidbody, through whole scenes and checks what game
// code sees: transforms, velocities and collision callbacks. Changes go in through the component
// or the transform, and running the world carries them into the simulation and the result back to
// the transform. Recorder components capture the callbacks on both sides of a collision.
struct BodyScene : PhysicsScene {
    GameObject* crate(const Vec3& at) {
        GameObject* o = box("Crate", at, Vec3(1));
        o->addComponent<Rigidbody>();
        return o;
    }
};

TEST_F(BodyScene, FallsOntoABoxAndRests) {
    auto* floorLog = floor()->addComponent<Recorder>();
    GameObject* c = crate({0, 3, 0});
    auto* crateLog = c->addComponent<Recorder>();
    world.run(3.0);
    EXPECT_NEAR(c->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(c->getComponent<Rigidbody>()->velocity()), 0.05f);
    // One entry only: resting on the floor must not repeat the callback.
    EXPECT_EQ(crateLog->events, std::vector<std::string>{"hit Floor"});
    EXPECT_EQ(floorLog->events, std::vector<std::string>{"hit Crate"});
    // Each side sees the normal pointing at itself, and the other's collider.
    ASSERT_FALSE(crateLog->collisions[0].contacts.empty());
    EXPECT_NEAR(crateLog->collisions[0].contacts[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(floorLog->collisions[0].contacts[0].normal.y, -1, 1e-3f);
    EXPECT_EQ(crateLog->collisions[0].gameObject()->name, "Floor");
    EXPECT_EQ(floorLog->collisions[0].rigidbody(), c->getComponent<Rigidbody>());
    // The crate sees its own motion relative to the floor, so its fall of 2.5 m at about 7 m/s
    // shows as a negative y.
    EXPECT_LT(crateLog->collisions[0].relativeVelocity.y, -5);
}

TEST_F(BodyScene, GravityForcesAndKinematicMoves) {
    GameObject* c = crate({0, 3, 0});
    auto* rb = c->getComponent<Rigidbody>();
    rb->useGravity = false;
    world.run(1.0);
    EXPECT_NEAR(c->transform().position().y, 3, 1e-3f);
    rb->setVelocity({1, 0, 0});
    world.run(1.0);
    EXPECT_NEAR(c->transform().position().x, 1, 0.03f);
    // Made kinematic, it goes where it is moved and nowhere else.
    rb->isKinematic = true;
    // This step lets the kinematic flag reach the body before the move is asked for.
    world.step();
    rb->movePosition({0, 5, 0});
    world.run(0.1);
    EXPECT_NEAR(c->transform().position().y, 5, 1e-4f);
    // The crate had drifted to about x = 1; the move sets the whole position, so x returns to 0 as
    // well.
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4f);
    rb->useGravity = true;
    world.run(0.5);
    EXPECT_NEAR(c->transform().position().y, 5, 1e-4f);
}

TEST_F(BodyScene, TeleportedByItsTransform) {
    floor();
    GameObject* c = crate({0, 0.5f, 0});
    world.run(0.5);
    c->transform().setPosition({4, 3, 0});
    // Moved by its transform, the crate stays dynamic: it falls again from y = 3 and rests on the
    // floor at its new x.
    world.run(2.0);
    EXPECT_NEAR(c->transform().position().x, 4, 0.01f);
    EXPECT_NEAR(c->transform().position().y, 0.5f, 0.02f);
}

TEST_F(BodyScene, RemovingTheRigidbodyLeavesAStaticCollider) {
    GameObject* c = crate({0, 3, 0});
    world.run(0.2);
    world.runtime.destroy(c->getComponent<Rigidbody>());
    world.step();
    float y = c->transform().position().y;
    world.run(1.0);
    // The comparison is exact because a static collider must not move at all, not even by a
    // rounding error.
    EXPECT_EQ(c->transform().position().y, y);
}

TEST_F(BodyScene, NonFiniteForcesAreRefused) {
    GameObject* c = crate({0, 3, 0});
    world.step();
    LogRecorder log;
    auto* rb = c->getComponent<Rigidbody>();
    rb->addForce({0, std::numeric_limits<float>::infinity(), 0});
    rb->setVelocity({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    // Each refused call logs its own warning, and the crate must still fall with finite
    // coordinates afterwards.
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    world.run(0.5);
    EXPECT_TRUE(math::finite(c->transform().position()));
}

} // namespace
} // namespace nh::test
