// The mesh's own quick look-ups must answer exactly as Detour's do. The nearest polygon is first
// looked for in a thin column through the point: over every storey, on the stair, held high,
// beside walls, off the mesh, on a shut doorway and with narrow boxes. The corridor search keeps
// the graph in arrays of its own: on one tile and many, through shut doorways and to goals
// that cannot be reached.
#include <gtest/gtest.h>

#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <string>

#include "engine/nav/nav_fixtures.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_detail.h"

namespace nh {
namespace {

using test::House;
using test::ObstacleFloor;

struct Answer {
    bool found = false;
    Vec3 point{0};
};

// Detour's own box search with the same acceptance as the mesh's look-up.
Answer boxSearch(const NavMesh& mesh, const Vec3& p, const Vec3& extents) {
    const NavMesh::Impl& m = NavMeshAccess::of(mesh);
    dtPolyRef ref = 0;
    Vec3 nearest = p;
    if (dtStatusFailed(m.query->findNearestPoly(ptr(p), ptr(extents), &m.filter, &ref, ptr(nearest))) || !ref)
        return {};
    Vec3 off = glm::abs(nearest - p);
    if (off.x > extents.x + 1e-3f || off.y > extents.y + 1e-3f || off.z > extents.z + 1e-3f) return {};
    return {true, nearest};
}

// Sweeps a grid of points at the given heights; the first difference is reported with its point.
void expectSameAnswers(const NavMesh& mesh, Vec3 from, Vec3 to, float step, const std::vector<float>& heights,
                       const Vec3& extents, const std::string& what) {
    int found = 0;
    for (float y : heights)
        for (float x = from.x; x <= to.x; x += step)
            for (float z = from.z; z <= to.z; z += step) {
                const Vec3 p(x, y, z);
                const Answer want = boxSearch(mesh, p, extents);
                const std::optional<Vec3> got = mesh.nearestPoint(p, extents);
                ASSERT_EQ(got.has_value(), want.found)
                    << what << " at " << x << "," << y << "," << z << ": found one and not the other";
                if (!got) continue;
                ++found;
                ASSERT_NEAR(got->x, want.point.x, 1e-4f) << what << " at " << x << "," << y << "," << z;
                ASSERT_NEAR(got->y, want.point.y, 1e-4f) << what << " at " << x << "," << y << "," << z;
                ASSERT_NEAR(got->z, want.point.z, 1e-4f) << what << " at " << x << "," << y << "," << z;
            }
    EXPECT_GT(found, 0) << what << ": the sweep missed the mesh";
}

TEST(NavNearest, AnswersAsTheBoxSearchDoes) {
    auto house = NavMesh::build(House::geometry(), NavBuildSettings{});
    auto floor = NavMesh::build(ObstacleFloor::geometry(), ObstacleFloor::settings());
    ASSERT_TRUE(house && floor);
    // Heights on each floor, within a climb above it, beyond a climb, on the stair's steps and
    // just under the upper slab.
    const std::vector<float> houseHeights = {-0.3f, 0, 0.35f, 0.8f, 1.2f, 1.7f, 2.75f, 3, 3.3f, 4.2f};
    struct Case {
        const char* what;
        const NavMesh& mesh;
        Vec3 from, to;
        float step;
        std::vector<float> heights;
        Vec3 extents;
    };
    const Case cases[] = {
        {"house", *house, {-1, 0, -1}, {17, 0, 9}, 0.37f, houseHeights, house->defaultExtents()},
        {"house, a narrow box", *house, {-1, 0, -1}, {17, 0, 9}, 0.37f, houseHeights, {0.05f, 0.3f, 0.05f}},
        {"house, a wide low box", *house, {-1, 0, -1}, {17, 0, 9}, 0.53f, houseHeights, {3, 0.1f, 3}},
        {"obstacle floor",
         *floor,
         {-21, 0, -21},
         {21, 0, 21},
         0.61f,
         {0, 0.5f, 1.5f, 2, 2.6f},
         floor->defaultExtents()},
    };
    for (const Case& c : cases) expectSameAnswers(c.mesh, c.from, c.to, c.step, c.heights, c.extents, c.what);
}

TEST(NavNearest, KeepsOutOfAShutDoorway) {
    NavGeometry g = House::geometry();
    const NavGeometry::Box door{{7.6f, 0, 3}, {8.4f, 2.4f, 5}};
    g.doorways.push_back(door);
    auto mesh = NavMesh::build(g, NavBuildSettings{});
    ASSERT_TRUE(mesh);
    const Vec3 inDoor(8, 0, 4);
    auto open = mesh->nearestPoint(inDoor);
    ASSERT_TRUE(open);
    EXPECT_NEAR(open->x, 8, 0.05f) << "the open doorway is the point's own polygon";
    ASSERT_GT(mesh->setDoorwayShut(door.min, door.max, true), 0);
    auto shut = mesh->nearestPoint(inDoor);
    ASSERT_TRUE(shut);
    EXPECT_GT(std::abs(shut->x - 8), 0.2f) << "a shut doorway's polygon is never the answer";
    expectSameAnswers(*mesh, {6.5f, 0, 2}, {9.5f, 0, 6}, 0.13f, {0, 0.3f}, mesh->defaultExtents(),
                      "shut door");
}

// state = (state * 1103515245 + 12345) mod 2^31, u = state / 2^31.
struct Lcg {
    uint64_t state;
    float next() {
        state = (state * 1103515245u + 12345u) % (uint64_t(1) << 31);
        return float(double(state) / double(uint64_t(1) << 31));
    }
};

// Corridors and their corners between random points of the box lo..hi (snapped to the mesh),
// the mesh's search against Detour's.
struct Compared {
    int pairs = 0, partial = 0;
};
Compared expectSameCorridors(const NavMesh& mesh, Vec3 lo, Vec3 hi, int pairs, uint64_t seed,
                             const std::string& what) {
    NavMesh::Impl& m = NavMeshAccess::of(mesh);
    EXPECT_TRUE(m.search.usable()) << what;
    Lcg random{seed};
    Compared c;
    for (int i = 0; i < pairs; ++i) {
        Vec3 a = lo + (hi - lo) * Vec3(random.next(), random.next(), random.next());
        Vec3 b = lo + (hi - lo) * Vec3(random.next(), random.next(), random.next());
        Vec3 start, goal;
        const dtPolyRef startRef = m.nearestPoly(a, mesh.defaultExtents(), &start);
        const dtPolyRef goalRef = m.nearestPoly(b, mesh.defaultExtents(), &goal);
        if (!startRef || !goalRef) continue;
        dtPolyRef want[256], got[256];
        int wantCount = 0;
        const dtStatus st =
            m.query->findPath(startRef, goalRef, ptr(start), ptr(goal), &m.filter, want, &wantCount, 256);
        const NavSearch::Result r =
            m.search.findPath(startRef, goalRef, ptr(start), ptr(goal), m.filter, got, 256);
        EXPECT_TRUE(dtStatusSucceed(st) && r.ok) << what;
        EXPECT_EQ(r.partial, dtStatusDetail(st, DT_PARTIAL_RESULT)) << what << ", pair " << i;
        EXPECT_EQ(std::vector<dtPolyRef>(got, got + r.count), std::vector<dtPolyRef>(want, want + wantCount))
            << what << ", pair " << i << " from " << a.x << "," << a.y << "," << a.z << " to " << b.x << ","
            << b.y << "," << b.z;
        // The corners through it, pulled as Detour pulls them.
        float wantCorners[64 * 3], gotCorners[64 * 3];
        int wantCornerCount = 0;
        EXPECT_TRUE(dtStatusSucceed(m.query->findStraightPath(
            ptr(start), ptr(goal), want, wantCount, wantCorners, nullptr, nullptr, &wantCornerCount, 64)));
        const int gotCornerCount = m.search.straightPath(ptr(start), ptr(goal), got, r.count, gotCorners, 64);
        EXPECT_EQ(std::vector<float>(gotCorners, gotCorners + gotCornerCount * 3),
                  std::vector<float>(wantCorners, wantCorners + wantCornerCount * 3))
            << what << ", pair " << i;
        // A short buffer keeps the first corners.
        if (wantCornerCount > 2) {
            int shortCount = 0;
            m.query->findStraightPath(ptr(start), ptr(goal), want, wantCount, wantCorners, nullptr, nullptr,
                                      &shortCount, 2);
            EXPECT_EQ(m.search.straightPath(ptr(start), ptr(goal), got, r.count, gotCorners, 2), shortCount);
            EXPECT_EQ(std::vector<float>(gotCorners, gotCorners + 6),
                      std::vector<float>(wantCorners, wantCorners + 6));
        }
        ++c.pairs;
        c.partial += r.partial;
    }
    return c;
}

TEST(NavSearch, FindsTheCorridorsDetourFinds) {
    NavBuildSettings tiled;
    tiled.tileSize = 24;
    NavGeometry withDoor = House::geometry();
    withDoor.doorways.push_back({{7.6f, 0, 3}, {8.4f, 2.4f, 5}});
    auto house = NavMesh::build(House::geometry(), NavBuildSettings{});
    auto tiledHouse = NavMesh::build(House::geometry(), tiled);
    auto floor = NavMesh::build(ObstacleFloor::geometry(), ObstacleFloor::settings());
    NavBuildSettings floorTiled = ObstacleFloor::settings();
    floorTiled.tileSize = 40;
    auto tiledFloor = NavMesh::build(ObstacleFloor::geometry(), floorTiled);
    auto door = NavMesh::build(withDoor, tiled);
    ASSERT_TRUE(house && tiledHouse && floor && tiledFloor && door);
    ASSERT_GT(tiledHouse->tiles().size(), 4u);
    ASSERT_GT(tiledFloor->tiles().size(), 4u);
    const Vec3 houseLo(-0.5f, 0, -0.5f), houseHi(16.5f, 3.2f, 8.5f);
    EXPECT_GT(expectSameCorridors(*house, houseLo, houseHi, 400, 11, "house").pairs, 100);
    EXPECT_GT(expectSameCorridors(*tiledHouse, houseLo, houseHi, 400, 12, "tiled house").pairs, 100);
    EXPECT_GT(expectSameCorridors(*floor, {-20, 0, -20}, {20, 0, 20}, 400, 13, "obstacle floor").pairs, 200);
    EXPECT_GT(expectSameCorridors(*tiledFloor, {-20, 0, -20}, {20, 0, 20}, 400, 14, "tiled floor").pairs,
              200);
    // The door shut after the search was built: room B is cut off from A, so paths across end
    // partial at the door, and open again they go through.
    ASSERT_GT(door->setDoorwayShut({7.6f, 0, 3}, {8.4f, 2.4f, 5}, true), 0);
    const Compared shut = expectSameCorridors(*door, {0, 0, 0}, {16, 0.2f, 8}, 300, 15, "shut door");
    EXPECT_GT(shut.pairs, 100);
    EXPECT_GT(shut.partial, 20) << "half the pairs are on the two sides of the door";
    const NavPath across = door->findPath(House::roomA, House::roomB);
    EXPECT_EQ(across.status, NavPathStatus::Partial);
    ASSERT_GT(door->setDoorwayShut({7.6f, 0, 3}, {8.4f, 2.4f, 5}, false), 0);
    EXPECT_GT(expectSameCorridors(*door, {0, 0, 0}, {16, 0.2f, 8}, 300, 16, "opened door").pairs, 100);
    EXPECT_EQ(door->findPath(House::roomA, House::roomB).status, NavPathStatus::Complete);
}

TEST(NavSearch, RefusesReferencesOfNoPolygon) {
    auto mesh = NavMesh::build(House::geometry(), NavBuildSettings{});
    ASSERT_TRUE(mesh);
    NavMesh::Impl& m = NavMeshAccess::of(*mesh);
    Vec3 start;
    const dtPolyRef ref = m.nearestPoly(House::roomA, mesh->defaultExtents(), &start);
    ASSERT_NE(ref, 0u);
    dtPolyRef path[8];
    const float* p = ptr(start);
    // Nothing, a stale salt and a polygon past the tile's count.
    for (dtPolyRef bad : {dtPolyRef(0), ref ^ (dtPolyRef(1) << 31), ref | ((dtPolyRef(1) << 16) - 1)}) {
        EXPECT_FALSE(m.search.findPath(bad, ref, p, p, m.filter, path, 8).ok) << bad;
        EXPECT_FALSE(m.search.findPath(ref, bad, p, p, m.filter, path, 8).ok) << bad;
    }
    // Too short a buffer keeps the corridor's first polygons.
    Vec3 goal;
    const dtPolyRef far = m.nearestPoly(House::upstairsFar, mesh->defaultExtents(), &goal);
    dtPolyRef whole[64];
    const NavSearch::Result all = m.search.findPath(ref, far, p, ptr(goal), m.filter, whole, 64);
    ASSERT_TRUE(all.ok);
    ASSERT_GT(all.count, 3);
    const NavSearch::Result cut = m.search.findPath(ref, far, p, ptr(goal), m.filter, path, 3);
    EXPECT_EQ(cut.count, 3);
    EXPECT_EQ(std::vector<dtPolyRef>(path, path + 3), std::vector<dtPolyRef>(whole, whole + 3));
}

} // namespace
} // namespace nh
