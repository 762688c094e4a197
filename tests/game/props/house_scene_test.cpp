// The game scene's house as the player and the girls need it: it loads, a character of the
// player's size walks through its doorways, up its stairs and down into the basement, navigation
// joins its storeys, and its ladders, moving platforms, items and drop spots follow the rules the
// player's code relies on.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "content/registry.h"
#include "content/scene_loader.h"
#include "content/scene_navigation.h"
#include "core/vision_target.h"
#include "engine/nav/navigation_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_service.h"
#include "game/devices/elevator.h"
#include "game/player/player_control.h"
#include "game/props/platform_mover.h"
#include "house_fixture.h"

namespace nh::test {
namespace {

TEST_F(HouseScene, ACharacterOfThePlayersSizeGetsEverywhereOnFoot) {
    struct Case {
        const char* what;
        Vec3 from, velocity;
        double seconds;
        // It must get past `beyond` along `axis` (in the direction it walks) and stand at floorY.
        int axis;
        float beyond;
        float floorY;
    };
    const Case cases[] = {
        {"front yard into the hall by the front door", {-12, 0.08f, 2.6f}, {kWalk, 0, 0}, 3, 0, -7.5f, 0.08f},
        {"hall along the corridor", {-6, 0.08f, 4.8f}, {kWalk, 0, 0}, 3, 0, 1.5f, 0.08f},
        {"up the stairs to the landing", {-4.3f, 0.08f, -4.1f}, {0, 0, kWalk}, 3, 2, 1.5f, 3.28f},
        {"along the upper corridor", {-6, 3.28f, 4.8f}, {kWalk, 0, 0}, 4, 0, 5, 3.28f},
        {"down the stairs into the basement", {2.1f, 0.08f, 3.6f}, {0, 0, -kWalk}, 3, 2, -1.5f, -2.92f},
        {"through the grate into the sewer", {7, -2.92f, -0.6f}, {0, 0, -kWalk}, 2, 2, -2.2f, -5.92f},
    };
    openEveryDoor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 end = walk(c.from, c.velocity, c.seconds);
        if (c.velocity[c.axis] > 0)
            EXPECT_GT(end[c.axis], c.beyond);
        else
            EXPECT_LT(end[c.axis], c.beyond);
        EXPECT_NEAR(end.y, c.floorY, 0.01f);
        // Only the basement hides the player from the girls.
        EXPECT_EQ(end.y < kHiddenBelow, c.floorY < -5);
    }
}

TEST_F(HouseScene, NavigationJoinsTheStoreysButNotTheRoof) {
    bake();
    struct Case {
        const char* what;
        Vec3 to;
        NavPathStatus status;
    };
    const Case cases[] = {
        {"the kitchen", {6, 0, 9}, NavPathStatus::Complete},
        {"the garden", {0, 0, 26}, NavPathStatus::Complete},
        {"the street", {-25, 0, 2.6f}, NavPathStatus::Complete},
        {"the landing", {-6, 3.2f, 2}, NavPathStatus::Complete},
        {"the basement hall", {0, -3, -2}, NavPathStatus::Complete},
        {"the upper corridor", {6, 3.2f, 4.8f}, NavPathStatus::Complete},
        {"the study", {6, 3.2f, 9}, NavPathStatus::Complete},
        {"the basement storage", {0, -3, 8}, NavPathStatus::Complete},
        // Only the ladder goes up there.
        {"the roof", {0, 6.4f, 4}, NavPathStatus::Partial},
    };
    const Vec3 livingRoom(-3, 0, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nav->calculatePath(livingRoom, c.to).status, c.status);
    }
}

TEST_F(HouseScene, LaddersAreThinNumberedBoxesOnTheLadderLayer) {
    auto* control = player->getComponent<PlayerControl>();
    int ladders = 0;
    for (GameObject* o : world.runtime.allObjects()) {
        auto* box = o->getComponent<BoxCollider>();
        if (o->layer != 8 || !box) continue;
        SCOPED_TRACE(o->path());
        ++ladders;
        const std::string& name = o->name;
        ASSERT_GE(name.size(), 2u);
        ASSERT_TRUE(std::isdigit((unsigned char)name[0]) && std::isdigit((unsigned char)name[1]));
        EXPECT_LT(size_t((name[0] - '0') * 10 + (name[1] - '0')), control->surfaceSound.size());
        const Vec3 size = box->size * o->transform().localScale();
        EXPECT_LE(std::min(size.x, size.z), 0.2f);
        EXPECT_FALSE(box->isTrigger);
    }
    EXPECT_GE(ladders, 1);
}

TEST_F(HouseScene, EverythingThePlayerPressesCanBeAimedAt) {
    // The aim reads the tag of the object whose collider it hits: a pressable thing whose
    // collider sits on another object (a parent, a child) can never be pressed.
    int pressable = 0;
    for (GameObject* o : world.runtime.allObjects()) {
        if (!o->compareTag("Interact") && !o->compareTag("Item") && !o->compareTag("Hint")) continue;
        SCOPED_TRACE(o->path());
        ++pressable;
        const Collider* c = o->getComponent<Collider>();
        ASSERT_TRUE(c) << "nothing for the crosshair to hit";
        EXPECT_FALSE(c->isTrigger);
    }
    EXPECT_GT(pressable, 50);
}

TEST_F(HouseScene, MovingPlatformsCarryRidersWithoutScalingThem) {
    int platforms = 0;
    for (GameObject* o : world.runtime.findAllWithTag("Moving")) {
        SCOPED_TRACE(o->path());
        ++platforms;
        EXPECT_TRUE(o->getComponent<PlatformMover>() || o->getComponentInParent<Elevator>());
        auto* box = o->getComponent<BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isTrigger);
        // A rider becomes the platform's child: a scaled platform would scale the player.
        EXPECT_EQ(o->transform().lossyScale(), Vec3(1));
    }
    // The elevator's car will be the house's one platform.
    EXPECT_LE(platforms, 1);
}

TEST_F(HouseScene, ItemsAndDropSpotsCanBeAimedAt) {
    for (const char* tag : {"Item", "Hint"}) {
        SCOPED_TRACE(tag);
        // Drop spots and the items the keypad and the bell hand over start hidden.
        std::vector<GameObject*> tagged;
        for (GameObject* o : world.runtime.allObjects(true))
            if (o->compareTag(tag)) tagged.push_back(o);
        EXPECT_GE(tagged.size(), 2u);
        for (GameObject* o : tagged) {
            SCOPED_TRACE(o->path());
            // The aim ray sees layers 0 and 1 and passes through triggers.
            EXPECT_EQ(o->layer, 0);
            auto* box = o->getComponent<BoxCollider>();
            ASSERT_TRUE(box);
            EXPECT_FALSE(box->isTrigger);
        }
    }
}

TEST_F(HouseScene, ThePlayerCarriesItsRig) {
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->transform().localRotation(), Quat(1, 0, 0, 0));
    auto* cc = player->getComponent<CharacterController>();
    ASSERT_TRUE(cc);
    EXPECT_EQ(cc->height, 2);
    EXPECT_FLOAT_EQ(cc->radius, 0.4f);
    EXPECT_FLOAT_EQ(cc->stepOffset, 0.3f);
    EXPECT_EQ(cc->slopeLimit, 45);
    EXPECT_TRUE(player->getComponent<VisionTarget>());
    GameObject* camera = world.runtime.findByPath("/Player/cameraPapa/Main Camera");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->tag, "MainCamera");
    EXPECT_TRUE(world.runtime.findByPath("/Player/cameraPapa/Main Camera/Fade"));
    EXPECT_TRUE(world.runtime.findByPath("/Player/Feet"));
    auto* control = player->getComponent<PlayerControl>();
    ASSERT_GE(control->enemies.size(), 5u);
    for (auto& girl : control->enemies) {
        ASSERT_TRUE(girl);
        EXPECT_FALSE(girl->activeSelf()) << girl->path();
    }
}

} // namespace
} // namespace nh::test
