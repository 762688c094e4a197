// Sight: the cone and its boundaries, the line of sight, and the alertness states with their
// times, the memory of a lost target, and the follower's trap on coming back from confused.
#include "game/enemies/enemy_los.h"

#include "enemy_fixture.h"

namespace nh::test {
namespace {

// A girl at (0, 0, 5) looking down -z from her eye at 1.5 m, and a bare object to look at.
struct ConeScene : ::testing::Test {
    EnemyWorld world{{30, 0.08f, 30}};
    Girl* girl = nullptr;
    GameObject* thing = nullptr;
    void SetUp() override {
        girl = &world.addGirl();
        thing = world.pw->w.object("Thing");
        world.frame();
    }
    // Bearing in degrees off her gaze, horizontal distance from the eye, height over the eye.
    void place(float bearing, float distance, float rise) {
        const float a = bearing * math::Deg2Rad;
        thing->transform().setPosition(Vec3(0, 1.5f, 5) + Vec3(std::sin(a), 0, -std::cos(a)) * distance +
                                       Vec3(0, rise, 0));
    }
};

TEST_F(ConeScene, TheConeIsOpenAtNeitherEdgeAndTouchSeesAllRound) {
    struct Case {
        float bearing, distance, rise;
        bool seen;
    };
    const Case cases[] = {
        {0, 5, -1.4f, true},     // straight ahead, the feet of someone standing
        {14.9f, 5, 0, true},     // just inside half the vision angle
        {15.1f, 5, 0, false},    // just outside it
        {-14.9f, 8, 0, true},    // the other side
        {0, 9.99f, 0, true},     // just within range
        {0, 10, 0, false},       // at the range: not in it
        {0, 4, 0.99f, true},     // a little below the watch height over the eye
        {0, 4, 1.01f, false},    // above it
        {180, 0.9f, 0, true},    // behind her, but within touch range of the eye
        {180, 1.1f, 0, false},   // behind her and out of touch
        {90, 0.5f, 0.75f, true}, // beside her, close: 3D distance 0.9 from the eye
        {0, 0.8f, 1.2f, false},  // close overhead, higher than the watch height and out of touch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bearing << " deg, " << c.distance << " m, rise " << c.rise);
        place(c.bearing, c.distance, c.rise);
        EXPECT_EQ(girl->los->CanSeeObject(thing, 0, 0), c.seen);
    }
    // Offsets widen the cone and the range.
    place(20, 5, 0);
    EXPECT_FALSE(girl->los->CanSeeObject(thing, 0, 0));
    EXPECT_TRUE(girl->los->CanSeeObject(thing, 0, 12));
    place(0, 11, 0);
    EXPECT_TRUE(girl->los->CanSeeObject(thing, 2, 0));
    // Without the angle: what is in range and below the watch height, whatever the bearing.
    place(120, 5, 0);
    EXPECT_TRUE(girl->los->CouldSeeObject(thing, 0));
    EXPECT_FALSE(girl->los->CanSeeObject(thing, 0, 0));
    // An inactive object is never seen.
    place(0, 5, 0);
    thing->setActive(false);
    EXPECT_FALSE(girl->los->CanSeeObject(thing, 0, 0));
}

TEST_F(ConeScene, WallsHideTheTargetAndItsOwnCollidersDoNot) {
    place(0, 6, -1.4f);
    EXPECT_TRUE(girl->los->CanSeeObject(thing, 0, 0));
    // A wall at eye height between them.
    GameObject* wall = world.wall({0, 1.5f, 2}, {3, 3, 0.2f});
    world.frame();
    EXPECT_FALSE(girl->los->CanSeeObject(thing, 0, 0));
    // A wall on a layer outside the vision mask does not block.
    wall->layer = 9;
    girl->los->vision_mask = ~(1 << 9);
    world.frame();
    EXPECT_TRUE(girl->los->CanSeeObject(thing, 0, 0));
    wall->layer = 0;
    girl->los->vision_mask = -1;
    world.frame();
    EXPECT_FALSE(girl->los->CanSeeObject(thing, 0, 0));
    // A collider below the target, in front of the wall: hitting it is seeing the target.
    GameObject* coat = world.pw->w.object("Coat", thing);
    coat->transform().setPosition({0, 1.5f, 3});
    coat->addComponent<BoxCollider>()->size = {1, 1, 0.2f};
    world.frame();
    EXPECT_TRUE(girl->los->CanSeeObject(thing, 0, 0));
    // Someone else's collider is an obstacle.
    coat->transform().setParent(nullptr);
    world.frame();
    EXPECT_FALSE(girl->los->CanSeeObject(thing, 0, 0));
}

TEST_F(ConeScene, OnlyVisibleMarkersCanBeSeen) {
    auto* marker = thing->addComponent<VisionTarget>();
    place(0, 5, 0);
    EXPECT_TRUE(girl->los->CanSeeVisionTarget(marker, 0, 0));
    marker->visible = false;
    EXPECT_FALSE(girl->los->CanSeeVisionTarget(marker, 0, 0));
    EXPECT_FALSE(girl->los->CanSeeVisionTarget(nullptr, 0, 0));
    // Touch is measured from her feet, not her eye, and sees through anything.
    thing->transform().setPosition({0, 0.5f, 5.8f});
    EXPECT_TRUE(girl->los->CanTouchObject(thing));
    thing->transform().setPosition({0, 1.5f, 5.8f});
    EXPECT_FALSE(girl->los->CanTouchObject(thing));
}

// A girl five metres from the player, looking at the player.
struct StateScene : ::testing::Test {
    std::unique_ptr<EnemyWorld> world;
    Girl* girl = nullptr;
    void build(GirlOptions o = {}, Vec3 playerAt = {0, 0.08f, 0}) {
        world.reset();
        world = std::make_unique<EnemyWorld>(playerAt);
        girl = &world->addGirl(o);
    }
    // Frames until the girl's state is `s`; the seconds that took, or -1 after `limit`.
    double until(EnemyLOSState s, double limit = 20) {
        const double start = world->now();
        while (world->now() - start < limit) {
            world->frame();
            if (girl->state() == s) return world->now() - start;
        }
        return -1;
    }
};

TEST_F(StateScene, SeeingAlertsAndAVisibleTargetIsChasedAfterTheDetectTime) {
    build();
    girl->mover->move_speed = 0;
    world->frame();
    EXPECT_EQ(girl->state(), EnemyLOSState::Alert);
    EXPECT_EQ(world->seen, std::vector<std::string>{"Girl1"});
    EXPECT_EQ(girl->animState(), "Idle");
    EXPECT_FALSE(girl->patrol->enabled());
    const double t = until(EnemyLOSState::Chase);
    EXPECT_GT(t, 1.0 - 1e-6);
    EXPECT_LT(t, 1.0 + 2 * world->pw->w.dt);
    EXPECT_EQ(world->detected, std::vector<std::string>{"Girl1"});
    EXPECT_EQ(girl->animState(), "Run");
    EXPECT_TRUE(girl->follow->enabled());
    EXPECT_EQ(girl->follow->target.get(), world->player());
}

TEST_F(StateScene, AnAlertWithoutSightEndsInPatrolAfterTheAlertedTime) {
    build();
    world->frame();
    ASSERT_EQ(girl->state(), EnemyLOSState::Alert);
    world->marker()->visible = false;
    const double t = until(EnemyLOSState::Patrol);
    EXPECT_GT(t, 3.0 - 2 * world->pw->w.dt);
    EXPECT_LT(t, 3.0 + 2 * world->pw->w.dt);
    EXPECT_EQ(girl->animState(), "Chase");
    EXPECT_EQ(girl->los->seenCharacter(), nullptr);
    EXPECT_TRUE(girl->patrol->enabled());
    EXPECT_TRUE(world->detected.empty());
}

TEST_F(StateScene, AChaseWithoutSightGivesUpAfterTheFollowTimeFromItsStart) {
    build({}, {0, 0.08f, 0});
    girl->mover->move_speed = 0; // she never reaches where she last saw the player
    girl->follow->memory_duration = 0;
    ASSERT_GT(until(EnemyLOSState::Chase), 0);
    world->run(2);
    world->marker()->visible = false;
    const double t = until(EnemyLOSState::Patrol);
    // Ten seconds from the start of the chase, not from the loss of sight.
    EXPECT_NEAR(t, 8.0, 3 * world->pw->w.dt);
    EXPECT_FALSE(girl->follow->enabled());
}

TEST_F(StateScene, WithoutMemoryShePlodsToTheLastSeenPlaceAndIsConfusedThere) {
    build({.at = {0, 0, 6}}, {0, 0.08f, 0});
    girl->follow->memory_duration = 0.1f; // switched off
    ASSERT_GT(until(EnemyLOSState::Chase), 0);
    world->frames(3);
    // The player slips away unseen; she goes to where the player stood.
    world->marker()->visible = false;
    world->pw->controller->setEnabled(false);
    world->pw->place({8, 0.08f, 0});
    const double t = until(EnemyLOSState::Confused);
    EXPECT_GT(t, 2.0); // about 5.5 m at 2 m/s, slowing over the last metre
    EXPECT_LT(t, 5.0);
    EXPECT_LT(glm::length(girl->obj->transform().position() - Vec3(0, 0.08f, 0)), 0.5f);
    EXPECT_EQ(girl->animState(), "Idle");
    EXPECT_FALSE(girl->follow->enabled());
    // Confused, she gives up after the alerted time.
    const double back = until(EnemyLOSState::Patrol);
    EXPECT_NEAR(back, 3.0, 2 * world->pw->w.dt);
}

TEST_F(StateScene, MemoryTracksTheRealPlayerForAWhileThenConfuses) {
    build({.at = {0, 0, 9}}, {0, 0.08f, 0});
    girl->mover->move_speed = 0.3f; // slow: she must not reach the player
    ASSERT_GT(until(EnemyLOSState::Chase), 0);
    world->frames(3);
    world->marker()->visible = false;
    world->pw->controller->setEnabled(false);
    world->run(1);
    // Moved while unseen, within her memory: she heads for where the player is now.
    world->pw->place({3, 0.08f, 0});
    world->run(1);
    EXPECT_EQ(girl->state(), EnemyLOSState::Chase);
    EXPECT_NEAR(girl->mover->GetMoveTarget().x, 3, 1e-4f);
    const double t = until(EnemyLOSState::Confused);
    EXPECT_NEAR(t, 2.0, 3 * world->pw->w.dt); // four seconds after sight was lost
    EXPECT_EQ(girl->animState(), "Idle");
}

TEST_F(StateScene, ComingBackFromConfusedKeepsChasingWhenTheFollowerStepsFirst) {
    build({.at = {0, 0, 9}, .followFirst = true}, {0, 0.08f, 0});
    girl->mover->move_speed = 0;
    ASSERT_GT(until(EnemyLOSState::Chase), 0);
    world->marker()->visible = false;
    ASSERT_GT(until(EnemyLOSState::Confused), 0); // her memory ran out
    world->frames(10);
    world->marker()->visible = true;
    ASSERT_GT(until(EnemyLOSState::Chase, 0.1), 0);
    // She stays on the hunt instead of flipping back to confused every frame.
    for (int i = 0; i < 60; ++i) {
        world->frame();
        ASSERT_EQ(girl->state(), EnemyLOSState::Chase) << "frame " << i;
    }
    EXPECT_EQ(girl->follow->target.get(), world->player());
}

TEST_F(StateScene, ConfusedSeesAgainOrReturnsToPatrol) {
    build({.at = {0, 0, 6}}, {0, 0.08f, 0});
    girl->follow->memory_duration = 0;
    ASSERT_GT(until(EnemyLOSState::Chase), 0);
    world->frames(3);
    world->marker()->visible = false;
    world->pw->controller->setEnabled(false);
    world->pw->place({0, 0.08f, -20});
    ASSERT_GT(until(EnemyLOSState::Confused), 0);
    // Facing away, she still sees the player once within range in her cone: put the player there.
    const Vec3 at = girl->obj->transform().position() + girl->obj->transform().forward() * 3.0f;
    world->pw->place({at.x, 0.08f, at.z});
    world->marker()->visible = true;
    world->frame();
    EXPECT_EQ(girl->state(), EnemyLOSState::Chase);
    EXPECT_EQ(girl->animState(), "Run");
}

TEST_F(StateScene, TwoMarkersInSightRaiseTwoSightingsAndTheLaterIsTheTarget) {
    build();
    girl->mover->move_speed = 0;
    GameObject* other = world->pw->w.object("Doll");
    other->transform().setPosition({0.3f, 0.08f, 1});
    other->addComponent<VisionTarget>();
    world->frame();
    EXPECT_EQ(world->seen.size(), 2u);
    EXPECT_EQ(girl->los->seenCharacter()->gameObject(), other);
}

TEST_F(StateScene, HiddenBelowTheWatchHeightThePlayerIsNeverSeen) {
    // The player goes down past -4.9; the height watch hides the marker.
    build({.at = {0, -5.2f, 5}, .yaw = 0}, {0, -4.5f, 0});
    world->pw->box("Basement", {0, -5.7f, 0}, {40, 1, 40});
    world->frame();
    world->pw->place({0, -5.12f, 0});
    world->frame();
    // Now she looks straight at the player, four metres off.
    girl->obj->transform().setRotation(math::euler(0, 180, 0));
    girl->mover->FaceToward({0, 0, -10}, 1);
    for (int i = 0; i < 120; ++i) {
        world->frame();
        ASSERT_EQ(girl->state(), EnemyLOSState::Patrol);
    }
    EXPECT_FALSE(world->marker()->visible);
    EXPECT_TRUE(world->seen.empty());
}

TEST_F(StateScene, AnInvisibleMarkerIsNotNoticedByTouchButStillReportsTouches) {
    build({.at = {0, 0, 0.8f}, .yaw = 0});
    world->frame(); // the height watch shows the player in the first frame
    world->seen.clear();
    girl->los->ChangeState(EnemyLOSState::Patrol);
    world->marker()->visible = false;
    world->frames(30);
    EXPECT_EQ(girl->state(), EnemyLOSState::Patrol);
    EXPECT_TRUE(world->seen.empty());
    // Visible again, touch notices the player behind her back.
    world->marker()->visible = true;
    world->frame();
    EXPECT_EQ(girl->state(), EnemyLOSState::Alert);
    world->marker()->visible = false;
    world->touched.clear();
    world->frame();
    EXPECT_FALSE(world->touched.empty());
}

} // namespace
} // namespace nh::test
