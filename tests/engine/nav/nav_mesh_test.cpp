/*
 * Bakes meshes from the House and ObstacleFloor levels and checks what they answer: the nearest
 * point, paths, straight walks, and which input a build or a reload refuses. The HouseMesh tests
 * share one mesh, baked once before the first of them and only queried afterwards, so their order
 * does not matter. The NavMeshBuild tests bake their own, because they vary the geometry, the
 * settings or the tile data. Expected numbers come from the fixtures' dimensions, so resizing a
 * level means revising them here.
 */
#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_fixtures.h"

namespace nh {
namespace {

using test::House;

class HouseMesh : public ::testing::Test {
protected:
    // release() hands the mesh to a raw static pointer, so TearDownTestSuite has to delete it.
    static void SetUpTestSuite() { mesh_ = NavMesh::build(House::geometry(), NavBuildSettings{}).release(); }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }
    static NavMesh* mesh_;
};
NavMesh* HouseMesh::mesh_ = nullptr;

// Samples each segment at 21 points, both ends included, and ignores height. Samples lie a
// twentieth of a segment apart, so a region must be wider than that: an 8 m segment is sampled
// every 0.4 m, just the width of the door region x 7.8..8.2. Fewer than two corners gives false.
bool passesThrough(const NavPath& p, float xMin, float xMax, float zMin, float zMax) {
    for (size_t i = 1; i < p.corners.size(); ++i)
        for (int k = 0; k <= 20; ++k) {
            Vec3 q = math::lerp(p.corners[i - 1], p.corners[i], float(k) / 20);
            if (q.x >= xMin && q.x <= xMax && q.z >= zMin && q.z <= zMax) return true;
        }
    return false;
}

TEST_F(HouseMesh, SnapsPointsToTheirOwnStorey) {
    ASSERT_NE(mesh_, nullptr);
    struct Case {
        Vec3 query;
        // The expected height is given apart from the query's, since some points are held 0.8 m
        // above their floor. From y 0.8 the ground is 0.8 m away and the upper floor 2.2 m, so the
        // answer must be 0. The ninth step begins at x 9.5 + 0.3 * 8 = 11.9 and its top is at 0.2
        // * 9 - 0.1 = 1.7, hence the query at x 12, y 1.7.
        float floorY, tolerance;
    };
    // On the stair the mesh is a ramp over the step edges, so it is only near the step tops.
    for (auto [query, floorY, tolerance] :
         std::vector<Case>{{House::belowUpstairs, 0, 0.05f},
                           {House::upstairs, House::kUpper, 0.05f},
                           {{4, 0.8f, 4}, 0, 0.05f}, // held a little high
                           {{4, House::kUpper + 0.8f, 4}, House::kUpper, 0.05f},
                           {{12, 1.7f, 7}, 1.7f, 0.3f}, // on the ninth step
                           {{15, House::kUpper, 7}, House::kUpper, 0.05f}}) {
        auto p = mesh_->nearestPoint(query);
        ASSERT_TRUE(p.has_value()) << query.x << "," << query.y << "," << query.z;
        EXPECT_NEAR(p->y, floorY, tolerance) << query.x << "," << query.y << "," << query.z;
        EXPECT_NEAR(p->x, query.x, 0.05f);
        EXPECT_NEAR(p->z, query.z, 0.05f);
    }
}

TEST_F(HouseMesh, FindsPathsThroughTheDoorAndUpTheStair) {
    struct Case {
        const char* name;
        Vec3 from, to;
        // The lower bounds sit just under the straight distance where the way is nearly direct:
        // room A to room B is about 11.54 m as the crow flies, against a minimum of 11.5.
        float minLength, maxLength;
        float xMin, xMax, zMin, zMax; // a region the path must cross
    };
    for (auto& c : std::vector<Case>{
             {"room A to room B, through the door", House::roomA, House::roomB, 11.5f, 15, 7.8f, 8.2f, 3, 5},
             // Straight up is 3 m; the way round by the stair is far longer.
             {"ground to the floor above", House::belowUpstairs, House::upstairs, 18, 26, 10.5f, 13, 5.8f, 8},
             {"upstairs to room B, down the stair", House::upstairsFar, House::roomB, 10, 20, 10.5f, 13, 5.8f,
              8},
             {"within the upper floor", House::upstairs, House::upstairsFar, 11, 12.5f, 0, 16, 0, 8}}) {
        SCOPED_TRACE(c.name);
        NavPath p = mesh_->findPath(c.from, c.to);
        ASSERT_EQ(p.status, NavPathStatus::Complete);
        ASSERT_GE(p.corners.size(), 2u);
        // The end heights catch a path that was snapped to the wrong storey.
        EXPECT_NEAR(p.corners.front().y, c.from.y, 0.05f);
        EXPECT_NEAR(p.corners.back().y, c.to.y, 0.05f);
        EXPECT_GE(p.length(), c.minLength);
        EXPECT_LE(p.length(), c.maxLength);
        EXPECT_TRUE(passesThrough(p, c.xMin, c.xMax, c.zMin, c.zMax));
    }
}

// A point with no mesh near it, at either end, gives Invalid and no corners, unlike a goal that is
// on the mesh but cut off, which gives Partial.
TEST_F(HouseMesh, PathToNowhereIsInvalid) {
    EXPECT_EQ(mesh_->findPath(House::roomA, {40, 0, 40}).status, NavPathStatus::Invalid);
    EXPECT_EQ(mesh_->findPath({40, 0, 40}, House::roomA).status, NavPathStatus::Invalid);
    EXPECT_EQ(mesh_->findPath(House::roomA, {NAN, 0, 0}).status, NavPathStatus::Invalid);
    EXPECT_TRUE(mesh_->findPath(House::roomA, {40, 0, 40}).corners.empty());
}

TEST_F(HouseMesh, RaycastStopsAtWallsAndPassesTheDoor) {
    struct Case {
        Vec3 from, to;
        bool hit;
        // At z 1.5 the inner wall's face is at x 7.9, and the mesh ends short of it, so the walk
        // stops near 7.4. At z 4 the line runs through the middle of the door and reaches its
        // target.
        float stopX; // where the walk ends along X
    };
    for (auto [from, to, hit, stopX] :
         std::vector<Case>{{{3, 0, 1.5f}, {12, 0, 1.5f}, true, 7.4f}, // into the inner wall
                           {{3, 0, 4}, {12, 0, 4}, false, 12},        // through the door
                           {{3, 0, 4}, {6, 0, 4}, false, 6}}) {
        NavRaycastHit r = mesh_->raycast(from, to);
        EXPECT_EQ(r.hit, hit) << from.z;
        EXPECT_NEAR(r.position.x, stopX, 0.25f) << from.z;
        EXPECT_NEAR(r.position.y, 0, 0.05f);
        if (hit) {
            // The normal points back towards the walker, who came along +X.
            EXPECT_LT(r.normal.x, -0.9f);
        }
    }
}

TEST(NavMeshBuild, ClosedBoxesAreWalkableOnTopButNotInside) {
    auto mesh = NavMesh::build(test::ObstacleFloor::geometry(), test::ObstacleFloor::settings());
    ASSERT_TRUE(mesh);
    // Half a metre each way is too little to reach from a box's inside to its top 2 m up, or to
    // the floor beyond its sides, 2 or 3 m away. A wider search would find those and hide a mesh
    // wrongly built inside.
    const Vec3 near(0.5f, 0.5f, 0.5f);
    struct Case {
        Vec3 query;
        bool found;
    };
    for (auto [query, found] : std::vector<Case>{{{0, 0, 0}, false},     // inside the 6 x 6 box
                                                 {{10, 0, 10}, false},   // inside a 4 x 4 box
                                                 {{0, 2, 0}, true},      // on top of the 6 x 6 box
                                                 {{5, 0, 5}, true},      // open floor
                                                 {{0, 2, 15}, false}}) { // a 1 m wall is too thin to stand on
        auto p = mesh->nearestPoint(query, near);
        EXPECT_EQ(p.has_value(), found) << query.x << "," << query.y << "," << query.z;
        if (p) {
            // The queries that should be found already lie at surface height, so the answer must
            // keep their y.
            EXPECT_NEAR(p->y, query.y, 0.05f);
        }
    }
}

// The box top is 2 m up and the climb only 0.9 m, so the goal has mesh under it but no way to it.
TEST(NavMeshBuild, UnreachableGoalGivesAPartialPathToItsFoot) {
    auto mesh = NavMesh::build(test::ObstacleFloor::geometry(), test::ObstacleFloor::settings());
    ASSERT_TRUE(mesh);
    NavPath p = mesh->findPath({5, 0, 5}, {0, 2, 0}); // on top of the 6 x 6 box
    ASSERT_EQ(p.status, NavPathStatus::Partial);
    // The larger of |x| and |z| measures the distance out from a square box whichever side the
    // path ends on: half the width, 3, plus the radius, 0.6.
    Vec3 end = p.corners.back();
    EXPECT_NEAR(end.y, 0, 0.05f);
    // Next to the box, eroded by the agent radius: about 3.6 m out from its centre.
    EXPECT_NEAR(std::max(std::abs(end.x), std::abs(end.z)), 3.6f, 0.35f);
}

// Tile borders cut the polygons differently, so corners may shift a little; lengths need only
// agree within a tenth, such as 18 to 22 m for a 20 m path.
TEST(NavMeshBuild, TiledBakeFindsTheSameWays) {
    NavBuildSettings tiled;
    tiled.tileSize = 32;
    std::string error;
    auto single = NavMesh::build(House::geometry(), NavBuildSettings{});
    auto tiles = NavMesh::build(House::geometry(), tiled, &error);
    ASSERT_TRUE(single && tiles) << error;
    EXPECT_GT(tiles->tiles().size(), 2u);
    EXPECT_EQ(single->tiles().size(), 1u);
    for (auto [from, to] : std::vector<std::pair<Vec3, Vec3>>{{House::roomA, House::roomB},
                                                              {House::belowUpstairs, House::upstairs}}) {
        NavPath a = single->findPath(from, to), b = tiles->findPath(from, to);
        ASSERT_EQ(b.status, NavPathStatus::Complete);
        EXPECT_NEAR(b.length(), a.length(), a.length() * 0.1f);
    }
}

TEST(NavMeshBuild, RefusesBadInput) {
    NavGeometry wall; // vertical: nothing to stand on
    wall.addQuad({0, 0, 0}, {0, 3, 0}, {5, 3, 0}, {5, 0, 0});
    NavGeometry floor;
    floor.addQuad({0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {5, 0, 0});
    // The bad geometries below are copies of a good floor with one thing broken, so a refusal can
    // only come from that.
    NavGeometry badIndex = floor;
    badIndex.indices.back() = 99;
    NavGeometry notTriangles = floor;
    notTriangles.indices.pop_back();
    NavGeometry nan = floor;
    nan.vertices[1].y = NAN;
    const NavGeometry empty;
    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0;
    struct Case {
        const char* name;
        // Held by reference, so the geometries must outlive the list of cases.
        const NavGeometry& geometry;
        NavBuildSettings settings;
    };
    for (auto& c : std::vector<Case>{{"nothing walkable", wall, {}},
                                     {"index out of range", badIndex, {}},
                                     {"not triangles", notTriangles, {}},
                                     {"empty", empty, {}},
                                     {"non-finite vertex", nan, {}},
                                     {"zero cell size", floor, zeroCell}}) {
        std::string error;
        EXPECT_EQ(NavMesh::build(c.geometry, c.settings, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // The unbroken floor must still build, or the refusals above would prove nothing.
    EXPECT_NE(NavMesh::build(floor, {}), nullptr);
}

TEST(NavMeshBuild, RefusesTilesThatAreNotNavigationData) {
    auto mesh = NavMesh::build(House::geometry(), NavBuildSettings{});
    ASSERT_TRUE(mesh);
    // tiles() is copied before the damage, so the mesh's own tiles stay whole for the last check,
    // where the same call must succeed.
    std::vector<NavTile> truncated = mesh->tiles();
    truncated[0].data.resize(truncated[0].data.size() / 2);
    std::vector<NavTile> garbage = mesh->tiles();
    std::fill(garbage[0].data.begin(), garbage[0].data.begin() + 8, uint8_t(0x5a));
    EXPECT_EQ(NavMesh::fromTiles(mesh->layout(), truncated, mesh->settings()), nullptr);
    EXPECT_EQ(NavMesh::fromTiles(mesh->layout(), garbage, mesh->settings()), nullptr);
    EXPECT_NE(NavMesh::fromTiles(mesh->layout(), mesh->tiles(), mesh->settings()), nullptr);
}

} // namespace
} // namespace nh
