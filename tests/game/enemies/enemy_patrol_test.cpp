// Patrol orders and the guard's post, and the mover: its bounded turn, its two ways of moving.
#include "game/enemies/enemy_patrol.h"

#include "enemy_fixture.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/navigation_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"

namespace nh::test {
namespace {

struct PatrolScene : ::testing::Test {
    std::unique_ptr<EnemyWorld> world;
    Girl* girl = nullptr;
    // A girl at A = (0, 0, 20) walking to B and C, the player far off and hidden.
    void build(Sightline::EnemyPatrolType type, float yaw = 180) {
        world.reset();
        world = std::make_unique<EnemyWorld>(Vec3{40, 0.08f, -40});
        girl = &world->addGirl({.at = {0, 0, 20}, .yaw = yaw});
        girl->patrol->type = type;
        girl->patrol->wait_time = 0.2f;
        girl->mover->move_speed = 4;
        for (Vec3 p : {Vec3(4, 0, 20), Vec3(4, 0, 24)}) {
            GameObject* point = world->pw->w.object("Point");
            point->transform().setPosition(p);
            girl->patrol->patrol_targets.push_back(Ref<GameObject>(point));
        }
        girl->patrol->patrol_targets.insert(girl->patrol->patrol_targets.begin() + 1, Ref<GameObject>());
    }
    // The points walked to, in order, until `count` have been reached.
    std::vector<int> visits(size_t count) {
        std::vector<int> out{girl->patrol->currentPath()};
        while (out.size() < count && world->now() < 60) {
            world->frame();
            if (girl->patrol->currentPath() != out.back()) out.push_back(girl->patrol->currentPath());
        }
        return out;
    }
};

TEST_F(PatrolScene, LoopGoesRoundAndRewindGoesBackAndForth) {
    struct Case {
        Sightline::EnemyPatrolType type;
        std::vector<int> order;
    };
    using T = Sightline::EnemyPatrolType;
    for (const Case& c : {Case{T::Loop, {1, 2, 0, 1, 2}}, Case{T::Rewind, {1, 2, 1, 0, 1, 2}}}) {
        build(c.type);
        world->frame();
        // The empty entry is skipped: her own place, then the two points.
        ASSERT_EQ(girl->patrol->pathList().size(), 3u);
        EXPECT_EQ(visits(c.order.size()), c.order);
    }
}

TEST_F(PatrolScene, SheWalksInChaseAndStandsInIdleAtEachPoint) {
    build(Sightline::EnemyPatrolType::Loop);
    world->frame();
    EXPECT_EQ(girl->animState(), "Chase");
    while (girl->obj->transform().position().x < 3.95f && world->now() < 10) world->frame();
    world->frame();
    EXPECT_EQ(girl->animState(), "Idle");
    world->run(0.3);
    EXPECT_EQ(girl->animState(), "Chase");
    EXPECT_EQ(girl->patrol->currentPath(), 2);
}

TEST_F(PatrolScene, TheGuardStaysAtHerPostAndTurnsFromPointToPoint) {
    build(Sightline::EnemyPatrolType::FacingOnly, 0);
    world->frame();
    // Her own place is not on a guard's route.
    ASSERT_EQ(girl->patrol->pathList().size(), 2u);
    EXPECT_EQ(girl->patrol->currentPath(), 1);
    EXPECT_EQ(visits(4), (std::vector<int>{1, 0, 1, 0}));
    world->frame(); // the frame she moves on she walks a step's worth, then stands again
    EXPECT_LT(glm::length(girl->obj->transform().position() - Vec3(0, 0, 20)), 0.01f);
    EXPECT_EQ(girl->animState(), "Idle");
    // Pushed off her post, she walks back to it.
    girl->obj->transform().setPosition({0, 0, 22});
    world->run(1.5);
    EXPECT_LT(glm::length(girl->obj->transform().position() - Vec3(0, 0, 20)), 0.5f);
}

TEST_F(PatrolScene, AnAlertedPatrolOnlyTurnsToRandomPoints) {
    build(Sightline::EnemyPatrolType::Loop);
    girl->patrol->alerted = true;
    girl->patrol->rand_facing = {-1, 0, 20};
    const Vec3 at = girl->obj->transform().position();
    world->run(3);
    EXPECT_LT(glm::length(girl->obj->transform().position() - at), 0.2f);
}

struct MoverScene : ::testing::Test {
    EnemyWorld world{{40, 0.08f, -40}};
};

TEST_F(MoverScene, TurnsAtMostItsRateAndFacesExactlyAtTheEnd) {
    Girl& g = world.addGirl({.at = {0, 0, 0}, .yaw = 0, .withFollow = false, .withPatrol = false});
    g.los->setEnabled(false);
    world.frame();
    g.mover->FaceToward({-10, 0, 0}, 1); // a quarter turn to the left
    const float dt = float(world.pw->w.dt);
    for (int i = 0; i < 10; ++i) {
        const Quat before = g.obj->transform().rotation();
        world.frame();
        const float turned = glm::degrees(
            2 * std::acos(std::min(1.0f, std::fabs(glm::dot(before, g.obj->transform().rotation())))));
        EXPECT_NEAR(turned, 120 * dt, 1e-2f);
        EXPECT_NEAR(g.mover->GetRotationVelocity(), 120 * dt, 1e-3f);
    }
    // Twice the rate with a multiplier of 2.
    g.mover->FaceToward({0, 0, -10}, 2);
    world.frame();
    EXPECT_NEAR(g.mover->GetRotationVelocity(), 240 * dt, 1e-3f);
    world.run(2);
    EXPECT_NEAR(glm::dot(g.obj->transform().forward(), Vec3(0, 0, -1)), 1, 1e-4f);
    EXPECT_EQ(g.mover->GetRotationVelocity(), 0); // within 0.1 of the turn: nothing to do
    // A point closer than 0.1 horizontally is no direction to face.
    const Quat now = g.obj->transform().rotation();
    g.mover->FaceToward(g.obj->transform().position() + Vec3(0.05f, 3, 0), 1);
    world.frame();
    EXPECT_EQ(g.obj->transform().rotation(), now);
}

TEST_F(MoverScene, WalksAtItsSpeedAndSlowsOverTheLastMetre) {
    Girl& g = world.addGirl({.at = {0, 0, 0}, .yaw = 0, .withFollow = false, .withPatrol = false});
    g.los->setEnabled(false);
    world.frame();
    g.mover->MoveTo({0, 0, 10}, 1);
    world.run(1);
    EXPECT_NEAR(g.obj->transform().position().z, 2, 0.1f);
    EXPECT_NEAR(glm::length(g.mover->GetMove()), 2, 1e-3f);
    world.run(8);
    EXPECT_GT(g.obj->transform().position().z, 9.9f);
    EXPECT_LT(glm::length(g.mover->GetMove()), 0.2f);
    EXPECT_EQ(g.mover->GetMoveTarget(), Vec3(0, 0, 10));
}

TEST_F(MoverScene, MovesItsRigidBodyOnTheFixedStep) {
    Girl& g = world.addGirl({.at = {0, 1, 0}, .yaw = 0, .withFollow = false, .withPatrol = false});
    g.los->setEnabled(false);
    g.obj->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    auto* body = g.obj->addComponent<Rigidbody>();
    body->isKinematic = true;
    g.mover->Awake(); // the body came after the mover: fetch it again (listed once all the same)
    world.frame();
    g.mover->MoveTo({6, 1, 0}, 1.5f);
    world.run(1);
    EXPECT_NEAR(g.obj->transform().position().x, 3, 0.15f);
    EXPECT_EQ(Sightline::Enemy::GetAll().size(), 1u);
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {

TEST_F(MoverScene, WithPathfindingTheAgentWalksAndTurnsHerRoundAWall) {
    auto* nav = world.pw->w.runtime.addService(std::make_unique<NavigationService>());
    NavGeometry g;
    g.addQuad({-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20});
    g.addBox({-3, 0, 4}, {3, 2, 4.4f}); // a wall across her way
    ASSERT_TRUE(nav->bake(g, NavBuildSettings{}));
    Girl& girl = world.addGirl({.at = {0, 0, 0}, .yaw = 0, .withFollow = false, .withPatrol = false});
    girl.los->setEnabled(false);
    girl.obj->addComponent<NavMeshAgent>();
    girl.mover->use_pathfind = true;
    girl.mover->Awake(); // the agent came after the mover
    world.frame();
    girl.mover->MoveTo({0, 0, 8}, 1);
    world.run(0.5);
    ASSERT_TRUE(girl.mover->agent()->hasPath());
    EXPECT_NEAR(girl.mover->agent()->speed, 2, 1e-5f);
    // She heads for a corner of the path, not straight through the wall.
    EXPECT_GT(std::fabs(girl.mover->GetMoveTarget().x), 2.5f);
    // While the agent has a path, the mover leaves the turning to it.
    girl.mover->FaceToward({-20, 0, 0}, 1);
    for (int i = 0; i < 30; ++i) {
        world.frame();
        if (!girl.mover->agent()->hasPath()) break;
        EXPECT_EQ(girl.mover->GetRotationVelocity(), 0);
    }
    world.run(8);
    EXPECT_LT(glm::length(girl.obj->transform().position() - Vec3(0, 0, 8)), 0.3f);
}

} // namespace
} // namespace nh::test
