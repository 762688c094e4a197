/*
 * Runs NavMeshAgent components in a stepped world and checks that object and agent follow one
 * another. The fixture registers the service and bakes the house before a test adds an agent; two
 * plain tests at the end start without a mesh or without a service. A test typically sets a
 * destination, steps frames and compares the transform with the goal. A walk counts as over when
 * no path is pending and none is held.
 */
#include "engine/nav/nav_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_fixtures.h"
#include "engine/nav/navigation_service.h"
#include "support/world.h"

namespace nh {
namespace {

using test::House;

// Height is left out, so a point on the other floor right above the goal is 0 away; tests that
// care about the floor check y as well.
float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class AgentInHouse : public ::testing::Test {
protected:
    void SetUp() override {
        nav = world.runtime.addService(std::make_unique<NavigationService>());
        ASSERT_TRUE(nav->bake(House::geometry(), NavBuildSettings{}));
    }
    // The position is set before the component is added, so the agent starts out at p and not at
    // the origin.
    NavMeshAgent* agentAt(const Vec3& p, const std::string& name = "Enemy") {
        GameObject* o = world.object(name);
        o->transform().setPosition(p);
        return o->addComponent<NavMeshAgent>();
    }
    // Both halves are needed: a fresh request is pending before it has a path, and hasPath alone
    // would take that for an arrival.
    static bool arrived(const NavMeshAgent* a) { return !a->pathPending() && !a->hasPath(); }
    // Steps frames until the agent has arrived; the game time it took, or -1.
    float walk(NavMeshAgent* a, float seconds = 30) {
        double start = world.runtime.time();
        while (world.runtime.time() - start < seconds) {
            world.step();
            if (arrived(a)) return float(world.runtime.time() - start);
        }
        return -1;
    }

    test::World world;
    // Points at the service the world's runtime owns, so it must not be deleted here.
    NavigationService* nav = nullptr;
};

TEST_F(AgentInHouse, CarriesItsObjectUpTheStair) {
    NavMeshAgent* a = agentAt(House::roomA);
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->setDestination(House::upstairs));
    world.run(1);
    EXPECT_EQ(a->transform().position(), a->nextPosition());
    EXPECT_GT(glm::distance(a->transform().position(), House::roomA), 2);
    ASSERT_GE(walk(a), 0);
    EXPECT_LT(flatDistance(a->transform().position(), House::upstairs), 0.1f);
    EXPECT_NEAR(a->transform().position().y, House::kUpper, 0.05f);
}

TEST_F(AgentInHouse, TurnsTowardsItsWayNoFasterThanItsAngularSpeed) {
    struct Case {
        float angularSpeed;
    };
    for (auto [angularSpeed] : std::vector<Case>{{90}, {360}}) {
        NavMeshAgent* a = agentAt({2, 0, 4});
        a->angularSpeed = angularSpeed;
        a->transform().setEulerAngles({0, 180, 0}); // facing -Z; the way is +X
        ASSERT_TRUE(a->setDestination({7, 0, 4}));
        float yaw = 180;
        for (int frame = 0; frame < 30; ++frame) {
            world.step();
            float now = a->transform().eulerAngles().y;
            // The remainder wraps the turn into -180 to 180, so going from 179 to -179 counts as 2
            // degrees and not 358. The extra 0.5 leaves room for rounding.
            EXPECT_LE(std::abs(std::remainder(now - yaw, 360.0f)), angularSpeed * float(world.dt) + 0.5f);
            yaw = now;
        }
        // The quarter turn takes 1 s at 90 degrees per second, so the slower case needs this extra
        // time before its facing can be compared with its velocity.
        world.run(1);
        Vec3 v = a->velocity();
        ASSERT_GT(glm::length(v), 1);
        EXPECT_GT(glm::dot(a->transform().forward(), glm::normalize(v)), 0.95f) << angularSpeed;
        Destroy(a->gameObject());
        world.step();
    }
}

TEST_F(AgentInHouse, FieldChangesTakeEffectWhileWalking) {
    NavMeshAgent* a = agentAt({0.6f, 0, 4});
    a->acceleration = 50;
    ASSERT_TRUE(a->setDestination({15, 0, 4}));
    world.run(0.5);
    // At an acceleration of 50, going from 1 to 3 m/s takes 0.04 s, so 0.25 s is enough to settle.
    // The metres covered in the following second then equal the speed.
    for (float speed : {1.0f, 3.0f}) {
        a->speed = speed;
        world.run(0.25);
        float x0 = a->transform().position().x;
        world.run(1);
        EXPECT_NEAR(a->transform().position().x - x0, speed, 0.1f * speed + 0.05f) << speed;
    }
}

TEST_F(AgentInHouse, StopsAndResumes) {
    NavMeshAgent* a = agentAt(House::roomA);
    ASSERT_TRUE(a->setDestination(House::roomB));
    world.run(1);
    a->setStopped(true);
    world.run(1);
    Vec3 held = a->transform().position();
    world.run(1);
    EXPECT_LT(glm::distance(a->transform().position(), held), 0.01f);
    EXPECT_TRUE(a->isStopped());
    EXPECT_TRUE(a->hasPath());
    a->setStopped(false);
    ASSERT_GE(walk(a), 0);
    EXPECT_LT(flatDistance(a->transform().position(), House::roomB), 0.1f);
}

TEST_F(AgentInHouse, MovingTheObjectTeleportsTheAgent) {
    NavMeshAgent* a = agentAt(House::roomA);
    ASSERT_TRUE(a->setDestination(House::roomB));
    world.run(0.5);
    a->transform().setPosition(House::upstairsFar); // game code puts it elsewhere
    // This step has to take the moved transform as the agent's new place; writing the agent's old
    // position back would undo the move.
    world.step();
    EXPECT_LT(glm::distance(a->nextPosition(), House::upstairsFar), 0.2f);
    EXPECT_NEAR(a->transform().position().y, House::kUpper, 0.05f);
    ASSERT_GE(walk(a), 0); // still bound for room B, now down the stair
    EXPECT_LT(flatDistance(a->transform().position(), House::roomB), 0.1f);
    EXPECT_NEAR(a->transform().position().y, 0, 0.05f);

    ASSERT_TRUE(a->warp(House::roomA));
    EXPECT_LT(glm::distance(a->transform().position(), House::roomA), 0.05f);
    EXPECT_FALSE(a->warp({300, 0, 300}));
}

TEST_F(AgentInHouse, DisabledAgentsLeaveTheCrowdAndComeBackWhereTheyStand) {
    NavMeshAgent* a = agentAt(House::roomA);
    a->setEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(nav->crowd()->agentCount(), 0u);
    a->transform().setPosition(House::upstairs);
    a->setEnabled(true);
    ASSERT_TRUE(a->isOnNavMesh());
    // No frame is stepped after enabling, so the agent must pick up the transform's new position
    // inside setEnabled.
    EXPECT_LT(glm::distance(a->nextPosition(), House::upstairs), 0.05f);
    a->gameObject()->setActive(false);
    EXPECT_FALSE(a->isOnNavMesh());
    a->gameObject()->setActive(true);
    EXPECT_TRUE(a->isOnNavMesh());
    Destroy(a->gameObject());
    world.step();
    EXPECT_EQ(nav->crowd()->agentCount(), 0u);
    EXPECT_EQ(nav->agentCount(), 0u);
}

TEST_F(AgentInHouse, PausedGameHoldsAgents) {
    NavMeshAgent* a = agentAt(House::roomA);
    ASSERT_TRUE(a->setDestination(House::roomB));
    world.run(0.5);
    world.runtime.setTimeScale(0);
    Vec3 held = a->transform().position();
    world.run(1);
    EXPECT_EQ(a->transform().position(), held);
    world.runtime.setTimeScale(1);
    ASSERT_GE(walk(a), 0);
}

TEST(AgentWithoutMesh, KeepsItsDestinationUntilAMeshComes) {
    test::World world;
    auto* nav = world.runtime.addService(std::make_unique<NavigationService>());
    GameObject* o = world.object("Enemy");
    o->transform().setPosition(House::roomA);
    auto* a = o->addComponent<NavMeshAgent>();
    // The call reports failure for want of a mesh, yet the goal is kept: after the bake below the
    // agent walks there without a second call.
    EXPECT_FALSE(a->setDestination(House::roomB));
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    world.run(1);
    EXPECT_EQ(o->transform().position(), House::roomA);

    ASSERT_TRUE(nav->bake(House::geometry(), NavBuildSettings{}));
    EXPECT_TRUE(a->isOnNavMesh());
    world.run(8);
    EXPECT_LT(flatDistance(o->transform().position(), House::roomB), 0.1f);
}

TEST(AgentWithoutService, StandsStill) {
    test::World world;
    GameObject* o = world.object("Enemy");
    auto* a = o->addComponent<NavMeshAgent>();
    EXPECT_FALSE(a->setDestination({1, 0, 1}));
    EXPECT_FALSE(a->warp({1, 0, 1}));
    world.run(1);
    EXPECT_EQ(o->transform().position(), Vec3(0));
    EXPECT_FALSE(a->hasPath());
}

} // namespace
} // namespace nh
