// Trigger enter and exit as components receive them: a walking character, a falling body, and
// colliders leaving the world while inside a trigger.
#include "engine/physics/collider.h"

#include "engine/physics/sphere_collider.h"
#include "physics_scene.h"

namespace nh::test {
namespace {

using Strings = std::vector<std::string>;

struct TriggerScene : PhysicsScene {
    GameObject* zone = nullptr;
    Recorder* zoneLog = nullptr;
    TriggerScene() {
        floor();
        zone = box("Zone", {0, 1, 4}, {4, 2, 2}, 0, true); // spans z 3..5
        zoneLog = zone->addComponent<Recorder>();
    }
};

TEST_F(TriggerScene, CharacterWalkingThrough) {
    GameObject* p = player({0, 0, 0});
    auto* log = p->addComponent<Recorder>();
    auto* walker = p->addComponent<Walker>();
    walker->velocity = {0, 0, 2};
    world.run(1.0);
    EXPECT_TRUE(zoneLog->events.empty()); // still short of it: its front at z 2.5
    world.run(1.5);
    EXPECT_EQ(zoneLog->events, Strings{"enter Player"});
    EXPECT_EQ(log->events, Strings{"enter Zone"});
    world.run(2.0);
    EXPECT_EQ(zoneLog->events, (Strings{"enter Player", "exit Player"}));
    EXPECT_EQ(log->events, (Strings{"enter Zone", "exit Zone"}));
}

TEST_F(TriggerScene, BodyFallingThrough) {
    GameObject* ball = world.object("Ball");
    ball->transform().setPosition({0, 8, 4});
    ball->addComponent<SphereCollider>()->radius = 0.25f;
    ball->addComponent<Rigidbody>();
    auto* high = box("High", {0, 5, 4}, {2, 1, 2}, 0, true)->addComponent<Recorder>();
    world.run(3.0);
    EXPECT_EQ(high->events, (Strings{"enter Ball", "exit Ball"}));
    // It fell on through the zone by the floor and rests on the floor, inside it.
    EXPECT_EQ(zoneLog->events, (Strings{"enter Ball"}));
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

TEST_F(TriggerScene, WallsOverlappingATriggerSendNothing) {
    box("Wall", {0, 1, 4}, {0.2f, 2, 6});
    world.run(0.5);
    EXPECT_TRUE(zoneLog->events.empty());
}

TEST_F(TriggerScene, LeavingTheWorldInsideATriggerExits) {
    enum class How { DisableController, DeactivatePlayer, DestroyPlayer, DisableTrigger };
    struct Case {
        How how;
        Strings zoneSees;
        Strings playerSees;
    };
    const Case cases[] = {
        // The player's own components hear of it while its object is still active.
        {How::DisableController, {"enter Player", "exit Player"}, {"enter Zone", "exit Zone"}},
        {How::DeactivatePlayer, {"enter Player", "exit Player"}, {"enter Zone"}},
        {How::DestroyPlayer, {"enter Player", "exit Player"}, {"enter Zone"}},
        {How::DisableTrigger, {"enter Player", "exit Player"}, {"enter Zone", "exit Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.how));
        zoneLog->events.clear();
        zone->getComponent<BoxCollider>()->setEnabled(true);
        GameObject* p = player({0, 0, 4});
        auto* log = p->addComponent<Recorder>();
        world.run(0.1);
        ASSERT_EQ(zoneLog->events, Strings{"enter Player"});
        switch (c.how) {
        case How::DisableController:
            p->getComponent<CharacterController>()->setEnabled(false);
            break;
        case How::DeactivatePlayer:
            p->setActive(false);
            break;
        case How::DestroyPlayer:
            world.runtime.destroy(p);
            break;
        case How::DisableTrigger:
            zone->getComponent<BoxCollider>()->setEnabled(false);
            break;
        }
        Strings playerSaw = log->events;
        world.run(0.1); // the destruction happens at the end of a frame
        EXPECT_EQ(zoneLog->events, c.zoneSees);
        if (c.how != How::DestroyPlayer)
            EXPECT_EQ(log->events, c.playerSees);
        else
            EXPECT_EQ(playerSaw, c.playerSees);
        if (c.how != How::DestroyPlayer) world.runtime.destroy(p);
        world.step();
    }
}

TEST_F(TriggerScene, ReenablingInsideEntersAgain) {
    GameObject* p = player({0, 0, 4});
    world.run(0.1);
    auto* cc = p->getComponent<CharacterController>();
    cc->setEnabled(false);
    cc->setEnabled(true);
    world.run(0.1);
    EXPECT_EQ(zoneLog->events, (Strings{"enter Player", "exit Player", "enter Player"}));
}

// A handler that switches the other side off mid-delivery sees a consistent story.
TEST_F(TriggerScene, HandlerDisablingTheOtherCollider) {
    struct Trap : Behaviour {
        void OnTriggerEnter(Collider& other) override { other.setEnabled(false); }
    };
    zone->addComponent<Trap>();
    GameObject* p = player({0, 0, 4});
    auto* log = p->addComponent<Recorder>();
    world.run(0.2);
    EXPECT_EQ(zoneLog->events, (Strings{"enter Player", "exit Player"}));
    EXPECT_EQ(log->events, (Strings{"enter Zone", "exit Zone"}));
}

} // namespace
} // namespace nh::test
