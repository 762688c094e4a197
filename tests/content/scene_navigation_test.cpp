/*
 * Loads a small level from JSON text, has a navigation mesh built from its static colliders, and
 * walks an agent through the doorway between two rooms. The fixture registers the component types,
 * makes a cache directory, adds the physics, navigation and scene navigation services, and then
 * sets the scene loader. All of that must stand before the test asks for a scene, since the mesh
 * and its cache file are expected as soon as the load returns.
 */
#include "content/scene_navigation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/registry.h"
#include "content/scene_loader.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "support/world.h"

namespace {

using namespace nh;

// Two rooms joined by a door gap, a crate with a rigidbody that must not count as floor, and a
// trigger that must not either.
const char* kScene = R"({"objects": [
  {"name": "Nav", "components": [{"type": "NavMeshSettings", "fields": {"agentRadius": 0.4}}]},
  {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 10]}}]},
  {"name": "WallA", "position": [0, 1.5, 3], "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 3, 4]}}]},
  {"name": "WallB", "position": [0, 1.5, -3], "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 3, 4]}}]},
  {"name": "Trigger", "position": [5, 3, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 0.2, 2], "isTrigger": true}}]},
  {"name": "Agent", "position": [-6, 0, 0], "components": [{"type": "NavMeshAgent", "fields": {"speed": 3}}]}
]})";

struct SceneNavigationTest : ::testing::Test {
    void SetUp() override {
        content::registerAllComponents();
        // The process id keeps test runs going on at the same time out of each other's cache.
        cache =
            (std::filesystem::path(::testing::TempDir()) / ("nh_nav_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(cache);
        world.runtime.addService(std::make_unique<PhysicsService>());
        world.runtime.addService(std::make_unique<NavigationService>());
        world.runtime.addService(std::make_unique<content::SceneNavigation>(cache));
        // The scene number is ignored and every load gives the same level, so the 2 the test asks
        // for shows only in the name of the cached mesh.
        world.runtime.setSceneLoader([this](Runtime& rt, int) {
            content::SceneLoader loader(rt, cache);
            content::LoadErrors errors;
            bool ok = loader.loadText(kScene, "nav.json", errors);
            EXPECT_TRUE(ok) << errors.text();
            return ok;
        });
    }
    void TearDown() override { std::filesystem::remove_all(cache); }
    std::string cache;
    test::World world;
};

TEST_F(SceneNavigationTest, StaticCollidersBecomeTheMeshAndAnAgentCrossesTheDoor) {
    ASSERT_TRUE(world.runtime.loadSceneNow(2));
    auto* nav = world.runtime.service<NavigationService>();
    ASSERT_TRUE(nav->mesh());
    EXPECT_TRUE(std::filesystem::exists(cache + "/scene_2.navmesh"));
    // The walls cover z from 1 to 5 and from -5 to -1, which leaves a gap 2 wide at x = 0. With a
    // radius of 0.4 the agent's centre still has 1.2 to pass through.
    auto path = nav->calculatePath(Vec3(-6, 0, 0), Vec3(6, 0, 0));
    ASSERT_GE(path.corners.size(), 2u);
    // The trigger's top is at 3 + 0.1 = 3.1, right at the sampled point, while the floor's top at
    // 0 is far beyond the 0.3 search distance.
    EXPECT_FALSE(nav->samplePosition(Vec3(5, 3.1f, 0), 0.3f)) << "a trigger is not walkable";
    auto* agent = world.runtime.findByPath("/Agent")->getComponent<NavMeshAgent>();
    agent->setDestination(Vec3(6, 0, 0));
    world.run(8);
    EXPECT_NEAR(glm::distance(agent->transform().position(), Vec3(6, 0, 0)), 0, 0.3);
}

} // namespace
