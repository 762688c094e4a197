/*
 * Loads scenes through the runtime and checks that the navigation service swaps its mesh with
 * them, bakes it once into a cache file and moves the agents over. The fixture supplies the two
 * inputs: a geometry source that counts its reads and a loader that places one enemy. The tests
 * then follow a load from the cache file to the mesh, the agents on it and the queries against it.
 */
#include "engine/nav/navigation_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_fixtures.h"
#include "support/world.h"

namespace nh {
namespace {

using test::House;

// Scene 1 is the house with an enemy in room A; scene 2 has the enemy and no walkable geometry.
class SceneNavigation : public ::testing::Test {
protected:
    // The cache path has to be set before the geometry source is registered, since its text is
    // passed along there. The folder is cleared first because a process id can come round again,
    // and a leftover file would spare the first load its bake.
    void SetUp() override {
        // One folder per test process: ctest runs the tests of this fixture side by side.
        cache =
            std::filesystem::path(::testing::TempDir()) / ("nav_scene_cache_" + std::to_string(::getpid()));
        std::filesystem::remove_all(cache);
        nav = world.runtime.addService(std::make_unique<NavigationService>());
        nav->setGeometrySource(
            [this](Runtime&, int index) {
                ++geometryReads;
                return index == 1 ? House::geometry() : NavGeometry{};
            },
            NavBuildSettings{}, cache.string());
        // The index is ignored, so scene 2 gets the same enemy and differs from scene 1 just in
        // its geometry.
        world.runtime.setSceneLoader([](Runtime& rt, int) {
            GameObject* enemy = rt.createDetached("Enemy");
            enemy->transform().setPosition(House::roomA);
            enemy->addComponent<NavMeshAgent>();
            return true;
        });
    }
    void TearDown() override { std::filesystem::remove_all(cache); }
    // Looked up afresh on each call, because a scene load replaces the enemy and a kept pointer
    // would dangle.
    NavMeshAgent* enemy() { return world.runtime.find("Enemy")->getComponent<NavMeshAgent>(); }

    test::World world;
    NavigationService* nav = nullptr;
    std::filesystem::path cache;
    int geometryReads = 0;
};

TEST_F(SceneNavigation, EachLoadBringsItsMeshThroughTheCache) {
    ASSERT_TRUE(world.runtime.loadSceneNow(1));
    ASSERT_NE(nav->mesh(), nullptr);
    EXPECT_TRUE(enemy()->isOnNavMesh());
    std::string file = (cache / "scene_1.navmesh").string();
    ASSERT_TRUE(std::filesystem::exists(file));
    // The hash is rebuilt from the same geometry and default settings the service was given, so
    // Loaded means the file matches its inputs.
    EXPECT_EQ(NavCache::load(file, NavCache::inputHash(House::geometry(), {}), {}).status,
              NavCacheStatus::Loaded);

    ASSERT_TRUE(enemy()->setDestination(House::upstairs));
    world.run(12);
    EXPECT_NEAR(enemy()->transform().position().y, House::kUpper, 0.05f);

    ASSERT_TRUE(world.runtime.loadSceneNow(2));
    EXPECT_EQ(nav->mesh(), nullptr);
    EXPECT_FALSE(enemy()->isOnNavMesh());
    // Still one agent: the new enemy counts even without a mesh, and the one from scene 1 has left
    // the list.
    EXPECT_EQ(nav->agentCount(), 1u);

    auto written = std::filesystem::last_write_time(file);
    ASSERT_TRUE(world.runtime.loadSceneNow(1));
    EXPECT_TRUE(enemy()->isOnNavMesh());
    EXPECT_EQ(std::filesystem::last_write_time(file), written); // read back, not baked again
    // Three loads, three reads: a cache hit saves the bake, not the reading of the geometry.
    EXPECT_EQ(geometryReads, 3);
}

// The second load replaces the mesh under an agent that stays alive. Being on the mesh is not
// enough, so the ghost must also walk from room B to room A on the new one.
TEST_F(SceneNavigation, AgentsThatOutliveTheSceneMoveToTheNewMesh) {
    ASSERT_TRUE(world.runtime.loadSceneNow(1));
    GameObject* ghost = world.object("Ghost");
    ghost->transform().setPosition(House::roomB);
    ghost->dontDestroyOnLoad();
    auto* a = ghost->addComponent<NavMeshAgent>();
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(world.runtime.loadSceneNow(1));
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->setDestination(House::roomA));
    world.run(8);
    EXPECT_LT(glm::distance(ghost->transform().position(), House::roomA), 0.1f);
}

TEST_F(SceneNavigation, QueriesAndDump) {
    // Before the first load there is no mesh, and a query must answer Invalid.
    EXPECT_EQ(nav->calculatePath(House::roomA, House::roomB).status, NavPathStatus::Invalid);
    ASSERT_TRUE(world.runtime.loadSceneNow(1));
    EXPECT_EQ(nav->calculatePath(House::roomA, House::upstairs).status, NavPathStatus::Complete);
    // The floor is 0.5 below the point, within the search distance of 1; from 1.5 up it no longer
    // is.
    EXPECT_TRUE(nav->samplePosition({3, 0.5f, 3}, 1).has_value());
    EXPECT_FALSE(nav->samplePosition({3, 1.5f, 3}, 1).has_value()); // floor below and above too far
    EXPECT_TRUE(nav->raycast({3, 0, 1.5f}, {12, 0, 1.5f}).hit);

    ValueRecord dump = nav->dumpState(world.runtime);
    // The pointer leads into dump and is valid as long as dump is; null means the name is missing.
    auto field = [&](const std::string& name) -> const Value* {
        for (auto& [k, v] : dump)
            if (k == name) return &v;
        return nullptr;
    };
    ASSERT_NE(field("agents"), nullptr);
    ASSERT_EQ(field("agents")->as<ValueArray>().size(), 1u);
    EXPECT_TRUE(field("mesh")->as<bool>());
}

} // namespace
} // namespace nh
