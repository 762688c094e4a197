// Cost of navigation: baking meshes, straightened path queries and crowd updates.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/engine/nav/nav_fixtures.h"
#include "content/registry.h"
#include "content/scene_loader.h"
#include "content/scene_navigation.h"
#include "core/runtime.h"
#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_service.h"

namespace {

using nh::test::House;
using nh::test::ObstacleFloor;

void BM_NavmeshBake(benchmark::State& state) {
    nh::NavGeometry g = ObstacleFloor::geometry();
    nh::NavBuildSettings s = ObstacleFloor::settings();
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = nh::NavMesh::build(g, s);
        if (!mesh) {
            state.SkipWithError("bake failed");
            return;
        }
        polygons = mesh->polygonCount();
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavmeshBake)->Unit(benchmark::kMillisecond);

// state = (state * 1103515245 + 12345) mod 2^31, u = state / 2^31.
class Lcg {
public:
    explicit Lcg(uint64_t seed) : state_(seed) {}
    float next() {
        state_ = (state_ * 1103515245u + 12345u) % (uint64_t(1) << 31);
        return float(double(state_) / double(uint64_t(1) << 31));
    }

private:
    uint64_t state_;
};

// 2,000 open-floor points of the obstacle floor, on its mesh; empty if one is off it.
std::vector<nh::Vec3> openFloorPoints(const nh::NavMesh& mesh) {
    Lcg random(4242);
    std::vector<nh::Vec3> points;
    while (points.size() < 2000) {
        float x, z;
        do {
            x = -19 + 38 * random.next();
            z = -19 + 38 * random.next();
        } while (ObstacleFloor::blocked(x, z, 1));
        auto p = mesh.nearestPoint({x, 0, z});
        if (!p) return {};
        points.push_back(*p);
    }
    return points;
}

// Each iteration is one query, going round 1,000 pairs of open-floor points.
void BM_PathQuery(benchmark::State& state) {
    auto mesh = nh::NavMesh::build(ObstacleFloor::geometry(), ObstacleFloor::settings());
    if (!mesh) {
        state.SkipWithError("bake failed");
        return;
    }
    const std::vector<nh::Vec3> points = openFloorPoints(*mesh);
    if (points.empty()) {
        state.SkipWithError("a point is off the mesh");
        return;
    }
    size_t pair = 0;
    double corners = 0, failed = 0;
    for (auto _ : state) {
        nh::NavPath path = mesh->findPath(points[pair * 2], points[pair * 2 + 1]);
        corners += double(path.corners.size());
        failed += path.status == nh::NavPathStatus::Complete ? 0 : 1;
        pair = (pair + 1) % 1000;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["points_per_path"] = benchmark::Counter(corners, benchmark::Counter::kAvgIterations);
    state.counters["failed"] = failed;
}
BENCHMARK(BM_PathQuery);

// The nearest-point look-up a path query makes at each end, alone: each iteration is one point
// held half a metre above the floor, going round the same 2,000 points.
void BM_NearestPoint(benchmark::State& state) {
    auto mesh = nh::NavMesh::build(ObstacleFloor::geometry(), ObstacleFloor::settings());
    const std::vector<nh::Vec3> points = mesh ? openFloorPoints(*mesh) : std::vector<nh::Vec3>{};
    if (points.empty()) {
        state.SkipWithError("bake failed or a point is off the mesh");
        return;
    }
    size_t i = 0;
    double missed = 0;
    for (auto _ : state) {
        auto p = mesh->nearestPoint(points[i] + nh::Vec3(0, 0.5f, 0));
        missed += p ? 0 : 1;
        benchmark::DoNotOptimize(p);
        i = (i + 1) % points.size();
    }
    state.counters["missed"] = missed;
}
BENCHMARK(BM_NearestPoint);

// The game scene's house as the game bakes it: its static colliders and its own settings.
struct GameHouse {
    nh::NavGeometry geometry;
    nh::NavBuildSettings settings;
    bool ok = false;
    GameHouse() {
        nh::content::registerAllComponents();
        nh::Runtime runtime;
        runtime.addService(std::make_unique<nh::PhysicsService>());
        const std::string scenes = std::string(NH_SOURCE_DIR) + "/scenes";
        nh::content::SceneLoader loader(runtime, scenes + "/templates");
        nh::content::LoadErrors errors;
        if (!loader.loadFile(scenes + "/game.json", errors)) return;
        for (auto* r : std::vector<nh::GameObject*>(runtime.roots())) runtime.bringToLife(r);
        auto* s = runtime.findObjectOfType<nh::content::NavMeshSettings>(true);
        if (!s) return;
        settings = s->buildSettings();
        geometry = nh::content::staticColliderGeometry(runtime);
        ok = true;
    }
    static const GameHouse& get() {
        static GameHouse house;
        return house;
    }
};

void BM_NavmeshBuildHouse(benchmark::State& state) {
    const GameHouse& house = GameHouse::get();
    if (!house.ok) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = nh::NavMesh::build(house.geometry, house.settings);
        if (!mesh) {
            state.SkipWithError("bake failed");
            return;
        }
        polygons = mesh->polygonCount();
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["triangles"] = double(house.geometry.indices.size() / 3);
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavmeshBuildHouse)->Unit(benchmark::kMillisecond);

// The same house read back from its cache file: hashing the geometry, reading and checking the
// file and handing the tiles to Detour.
void BM_NavmeshBuildHouseFromCache(benchmark::State& state) {
    const GameHouse& house = GameHouse::get();
    if (!house.ok) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    std::string path = (std::filesystem::temp_directory_path() / "nighthouse_bench_house.navmesh").string();
    std::filesystem::remove(path);
    nh::NavCache::loadOrBuild(path, house.geometry, house.settings); // bakes and writes it
    for (auto _ : state) {
        nh::NavLoadOrBuild r = nh::NavCache::loadOrBuild(path, house.geometry, house.settings);
        if (!r.fromCache) {
            state.SkipWithError("the cache was not used");
            break;
        }
        benchmark::DoNotOptimize(r.mesh.get());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_NavmeshBuildHouseFromCache)->Unit(benchmark::kMillisecond);

// A 15 x 15 m floor split into four rooms by two walls with two doors each; five agents walk from room to
// room, each given the next room's centre when it arrives. One iteration is one 60 Hz update.
void BM_CrowdUpdate5Rooms(benchmark::State& state) {
    nh::NavGeometry g;
    g.addBox({0, -0.2f, 0}, {15, 0, 15});
    // The wall at x = 7.5 has doors at z 2.5..4.5 and 10..12, the one at z = 7.5 at x 2.5..4.5
    // and 10..12.
    for (auto [from, to] : {std::pair{0.0f, 2.5f}, {4.5f, 10.0f}, {12.0f, 15.0f}}) {
        g.addBox({7.4f, 0, from}, {7.6f, 2.5f, to});
        g.addBox({from, 0, 7.4f}, {to, 2.5f, 7.6f});
    }
    auto mesh = nh::NavMesh::build(g, nh::NavBuildSettings{});
    if (!mesh) {
        state.SkipWithError("bake failed");
        return;
    }
    const nh::Vec3 rooms[4] = {{3.5f, 0, 3.5f}, {11.5f, 0, 3.5f}, {11.5f, 0, 11.5f}, {3.5f, 0, 11.5f}};
    nh::NavCrowd crowd(*mesh);
    struct Walker {
        nh::NavAgentId id;
        int room;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 5; ++i) {
        int room = i % 4;
        nh::Vec3 start = rooms[room] + nh::Vec3(float(i / 4) * 1.5f, 0, 0);
        walkers.push_back({crowd.addAgent(start, {}), (room + 1) % 4});
        crowd.setDestination(walkers.back().id, rooms[walkers.back().room]);
    }
    double arrivals = 0;
    for (auto _ : state) {
        crowd.update(1.0f / 60);
        for (auto& w : walkers)
            if (!crowd.pathPending(w.id) && !crowd.hasPath(w.id)) {
                w.room = (w.room + 1) % 4;
                crowd.setDestination(w.id, rooms[w.room]);
                ++arrivals;
            }
    }
    state.counters["arrivals"] = arrivals;
    state.counters["nudges"] = crowd.nudges();
}
BENCHMARK(BM_CrowdUpdate5Rooms)->Unit(benchmark::kMicrosecond);

// Five agents walking across the grid house (the physics benchmark's 15 x 15 rooms of 4 m with a
// 1.2 m doorway in every wall span, crates in some rooms), each sent to the far corner room and
// back. One iteration is one 60 Hz crowd update.
void BM_CrowdUpdate5(benchmark::State& state) {
    nh::NavGeometry g;
    g.addBox({-30, -0.2f, -30}, {30, 0, 30});
    for (int j = 0; j <= 15; ++j)
        for (int i = 0; i <= 14; ++i) {
            nh::Vec3 c(-30 + 4.0f * i + 1.4f, 1.5f, -30 + 4.0f * j), h(1.4f, 1.5f, 0.1f);
            g.addBox(c - h, c + h);
        }
    for (int i = 0; i <= 15; ++i)
        for (int j = 0; j <= 14; ++j) {
            nh::Vec3 c(-30 + 4.0f * i, 1.5f, -30 + 4.0f * j + 1.4f), h(0.1f, 1.5f, 1.4f);
            g.addBox(c - h, c + h);
        }
    for (int k = 0; k <= 18; ++k) {
        int m = 37 * k % 225;
        nh::Vec3 c(-30 + 4.0f * (m % 15) + 2, 0.5f, -30 + 4.0f * (m / 15) + 2);
        g.addBox(c - nh::Vec3(0.5f), c + nh::Vec3(0.5f));
    }
    nh::NavBuildSettings settings;
    settings.agentRadius = 0.3f;
    auto mesh = nh::NavMesh::build(g, settings);
    if (!mesh) {
        state.SkipWithError("bake failed");
        return;
    }
    nh::NavCrowd crowd(*mesh);
    const nh::Vec3 ends[2] = {{-27, 0, -27.5f}, {27, 0, 27.5f}};
    struct Walker {
        nh::NavAgentId id;
        int goal;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 5; ++i) {
        nh::NavAgentParams params;
        params.radius = 0.3f;
        walkers.push_back({crowd.addAgent(ends[0] + nh::Vec3(float(i) * 0.7f, 0, 0), params), 1});
        crowd.setDestination(walkers.back().id, ends[1]);
    }
    double arrivals = 0;
    for (auto _ : state) {
        crowd.update(1.0f / 60);
        for (auto& w : walkers)
            if (!crowd.pathPending(w.id) && !crowd.hasPath(w.id)) {
                w.goal = 1 - w.goal;
                crowd.setDestination(w.id, ends[w.goal]);
                ++arrivals;
            }
    }
    state.counters["arrivals"] = arrivals;
    state.counters["polygons"] = double(mesh->polygonCount());
}
BENCHMARK(BM_CrowdUpdate5)->Unit(benchmark::kMicrosecond);

} // namespace
