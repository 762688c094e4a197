// Doors on the navigation mesh: a doorway baked apart is shut and opened at run time, paths and
// agents keep out of it while shut, a door obstacle shuts it while it stands closed, and the
// cache tells a bake with doorways from one without.
#include <gtest/gtest.h>

#include "core/game_object.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_fixtures.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/navigation_service.h"
#include "support/world.h"

namespace nh {
namespace {

using test::House;

// The door between rooms A and B (x 7.9..8.1, z 3..5), a little deeper than the wall.
const NavGeometry::Box kDoorway{{7.6f, 0, 3}, {8.4f, 2.4f, 5}};

NavGeometry houseWithDoorway() {
    NavGeometry g = House::geometry();
    g.doorways.push_back(kDoorway);
    return g;
}

TEST(NavDoorway, AShutDoorwayKeepsPathsOutUntilItOpens) {
    auto mesh = NavMesh::build(houseWithDoorway(), NavBuildSettings{});
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->findPath(House::roomA, House::roomB).status, NavPathStatus::Complete);

    EXPECT_GT(mesh->setDoorwayShut(kDoorway.min, kDoorway.max, true), 0);
    EXPECT_GT(mesh->shutDoorwayCount(), 0);
    const NavPath shut = mesh->findPath(House::roomA, House::roomB);
    EXPECT_EQ(shut.status, NavPathStatus::Partial) << "room B has no other way in";
    ASSERT_FALSE(shut.corners.empty());
    EXPECT_LT(shut.corners.back().x, 7.9f) << "it ends on room A's side of the door";
    // Shutting again changes nothing; the rest of the house is untouched.
    EXPECT_EQ(mesh->setDoorwayShut(kDoorway.min, kDoorway.max, true), 0);
    EXPECT_EQ(mesh->findPath(House::roomB, House::upstairsFar).status, NavPathStatus::Complete);

    EXPECT_GT(mesh->setDoorwayShut(kDoorway.min, kDoorway.max, false), 0);
    EXPECT_EQ(mesh->shutDoorwayCount(), 0);
    EXPECT_EQ(mesh->findPath(House::roomA, House::roomB).status, NavPathStatus::Complete);
}

TEST(NavDoorway, OnlyDoorwayPolygonsShut) {
    // Without a doorway baked apart, the box covers plain floor, which never shuts: a door
    // cannot close off a whole room by accident.
    auto mesh = NavMesh::build(House::geometry(), NavBuildSettings{});
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->setDoorwayShut(kDoorway.min, kDoorway.max, true), 0);
    EXPECT_EQ(mesh->findPath(House::roomA, House::roomB).status, NavPathStatus::Complete);
}

TEST(NavDoorway, TheCacheKeyNamesTheDoorways) {
    const NavBuildSettings s;
    const uint64_t plain = NavCache::inputHash(House::geometry(), s);
    const uint64_t withDoor = NavCache::inputHash(houseWithDoorway(), s);
    NavGeometry moved = houseWithDoorway();
    moved.doorways[0].max.z += 0.5f;
    EXPECT_NE(plain, withDoor);
    EXPECT_NE(withDoor, NavCache::inputHash(moved, s));
    EXPECT_EQ(withDoor, NavCache::inputHash(houseWithDoorway(), s));
}

// The house with a door leaf in the doorway and a girl in room A.
class DoorScene : public ::testing::Test {
protected:
    void SetUp() override {
        registerNavComponents();
        nav = world.runtime.addService(std::make_unique<NavigationService>());
        GameObject* leaf = world.runtime.createDetached("Door");
        leaf->transform().setPosition(Vec3(8, 1.2f, 4));
        obstacle = leaf->addComponent<NavMeshObstacle>();
        obstacle->doorway = true;
        obstacle->size = Vec3(0.8f, 2.4f, 2);
        // The bake reads the doorway from the obstacle, as the scene's geometry source does.
        NavGeometry g = House::geometry();
        g.doorways.push_back(obstacle->doorwayBox());
        ASSERT_TRUE(nav->bake(g, NavBuildSettings{}));
        world.runtime.bringToLife(leaf);
        GameObject* girl = world.object("Girl");
        girl->transform().setPosition(House::roomA);
        agent = girl->addComponent<NavMeshAgent>();
        agent->speed = 3;
        world.step();
    }
    test::World world;
    NavigationService* nav = nullptr;
    NavMeshObstacle* obstacle = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(DoorScene, AClosedDoorShutsItsDoorwayAndAnOpenedOneFreesIt) {
    EXPECT_TRUE(obstacle->shut());
    EXPECT_EQ(nav->calculatePath(House::roomA, House::roomB).status, NavPathStatus::Partial);

    // Swung open about its hinge.
    obstacle->transform().setEulerAngles(Vec3(0, 80, 0));
    world.step();
    EXPECT_FALSE(obstacle->shut());
    EXPECT_EQ(nav->calculatePath(House::roomA, House::roomB).status, NavPathStatus::Complete);

    // Pushed nearly shut again: within its closed angle, it shuts.
    obstacle->transform().setEulerAngles(Vec3(0, 5, 0));
    world.step();
    EXPECT_TRUE(obstacle->shut());

    // Switched off, it no longer closes anything.
    obstacle->setEnabled(false);
    world.step();
    EXPECT_EQ(nav->calculatePath(House::roomA, House::roomB).status, NavPathStatus::Complete);
}

TEST_F(DoorScene, AGirlDoesNotWalkThroughAClosedDoor) {
    // Open at first: she sets off for room B through the doorway.
    obstacle->transform().setEulerAngles(Vec3(0, 80, 0));
    world.step();
    agent->setDestination(House::roomB);
    world.run(1.0);
    // The door closes in front of her.
    obstacle->transform().setEulerAngles(Vec3(0, 0, 0));
    float furthest = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        world.step();
        furthest = std::max(furthest, agent->transform().position().x);
    }
    EXPECT_LT(furthest, 7.9f) << "she stays on her side of the closed door";
    // She stops at the end of her partial path, as agents do. The door opens again, and sent on
    // (as her patrol does at each waypoint), she goes through.
    EXPECT_FALSE(agent->hasPath());
    obstacle->transform().setEulerAngles(Vec3(0, 80, 0));
    world.step();
    EXPECT_FALSE(obstacle->shut());
    EXPECT_EQ(nav->calculatePath(agent->transform().position(), House::roomB).status,
              NavPathStatus::Complete);
    EXPECT_TRUE(agent->setDestination(House::roomB));
    world.run(8.0);
    EXPECT_GT(agent->transform().position().x, 8.1f);
}

// A door that swings open on "Toggle", as the game's doors do.
struct SwingingDoor : Behaviour {
    int toggles = 0;
    bool open = false;
    void Toggle() {
        ++toggles;
        open = !open;
    }
    void Update() override {
        const float target = open ? 90.0f : 0.0f;
        const float now = transform().eulerAngles().y;
        transform().setEulerAngles(Vec3(0, now + (target - now) * 0.2f, 0));
    }
    static void Describe(ComponentInfo<SwingingDoor>& c) { c.message("Toggle", &SwingingDoor::Toggle); }
};

TEST_F(DoorScene, AGirlPushesOpenADoorThatAgentsMayOpen) {
    registerComponent<SwingingDoor>("NavTestSwingingDoor");
    obstacle->pushMessage = "Toggle";
    auto* door = obstacle->gameObject()->addComponent<SwingingDoor>();
    world.step();
    EXPECT_FALSE(obstacle->shut()) << "its doorway stays open to paths";
    EXPECT_EQ(nav->calculatePath(House::roomA, House::roomB).status, NavPathStatus::Complete);
    world.run(1.0);
    EXPECT_EQ(door->toggles, 0) << "nobody near";
    agent->setDestination(House::roomB);
    world.run(8.0);
    EXPECT_EQ(door->toggles, 1) << "pushed once as she came";
    EXPECT_TRUE(door->open);
    EXPECT_GT(agent->transform().position().x, 8.1f) << "and through";
}

} // namespace
} // namespace nh
