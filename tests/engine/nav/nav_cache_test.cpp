/*
 * Writes a navigation mesh to bytes or to a file, keeps or damages the result, and reads it back.
 * The fixture builds one mesh and hashes the geometry and settings it came from; that hash is
 * stored with the mesh and must match the one the reader expects. Loads are judged by their
 * status, and loaded meshes by polygon count and by the paths they give. The last test runs the
 * whole cycle, where a usable cache is loaded and any other is baked again.
 */
#include "engine/nav/nav_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/nav/nav_fixtures.h"

namespace nh {
namespace {

using test::House;

class NavCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        geometry_ = House::geometry();
        hash_ = NavCache::inputHash(geometry_, settings_);
        mesh_ = NavMesh::build(geometry_, settings_);
        ASSERT_TRUE(mesh_);
        // Each test gets a directory named after itself, so tests do not meet in one file;
        // removing it first clears what a broken-off run left behind.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("nav_cache_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Corners are compared exactly, as both meshes should hold the same numbers. The size check
    // comes first because the loop indexes both lists by the length of one. A failed ASSERT here
    // leaves this helper but not the calling test.
    static void expectSameWays(const NavMesh& a, const NavMesh& b) {
        EXPECT_EQ(a.polygonCount(), b.polygonCount());
        for (auto [from, to] : std::vector<std::pair<Vec3, Vec3>>{{House::roomA, House::roomB},
                                                                  {House::belowUpstairs, House::upstairs}}) {
            NavPath pa = a.findPath(from, to), pb = b.findPath(from, to);
            ASSERT_EQ(pb.status, NavPathStatus::Complete);
            ASSERT_EQ(pa.corners.size(), pb.corners.size());
            for (size_t i = 0; i < pa.corners.size(); ++i) EXPECT_EQ(pa.corners[i], pb.corners[i]);
        }
    }

    NavGeometry geometry_;
    NavBuildSettings settings_;
    uint64_t hash_ = 0;
    std::unique_ptr<NavMesh> mesh_;
    std::filesystem::path dir_;
};

TEST_F(NavCacheTest, RoundTripGivesTheSameMesh) {
    NavCacheLoad fromBytes = NavCache::deserialize(NavCache::serialize(*mesh_, hash_), hash_, settings_);
    ASSERT_EQ(fromBytes.status, NavCacheStatus::Loaded);
    expectSameWays(*mesh_, *fromBytes.mesh);

    std::string path = (dir_ / "house.navcache").string();
    // SetUp removed the directory, so save has to create it.
    ASSERT_TRUE(NavCache::save(path, *mesh_, hash_));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    NavCacheLoad fromFile = NavCache::load(path, hash_, settings_);
    ASSERT_EQ(fromFile.status, NavCacheStatus::Loaded);
    expectSameWays(*mesh_, *fromFile.mesh);
}

TEST_F(NavCacheTest, TiledMeshRoundTrips) {
    NavBuildSettings tiled = settings_;
    tiled.tileSize = 24;
    auto mesh = NavMesh::build(geometry_, tiled);
    ASSERT_TRUE(mesh);
    uint64_t hash = NavCache::inputHash(geometry_, tiled);
    NavCacheLoad back = NavCache::deserialize(NavCache::serialize(*mesh, hash), hash, tiled);
    ASSERT_EQ(back.status, NavCacheStatus::Loaded);
    // A mesh that lost a tile away from the two test routes would still give equal paths, hence
    // the separate count.
    EXPECT_EQ(back.mesh->tiles().size(), mesh->tiles().size());
    expectSameWays(*mesh, *back.mesh);
}

TEST_F(NavCacheTest, RejectsDamagedForeignAndStaleCaches) {
    const std::vector<uint8_t> good = NavCache::serialize(*mesh_, hash_);
    NavBuildSettings wider = settings_;
    wider.agentRadius = 0.6f;
    NavGeometry moved = geometry_;
    moved.vertices[0].x += 0.01f;
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        uint64_t expectedHash;
        NavCacheStatus status;
    };
    // The expected statuses fix the order of the checks. A changed version gives WrongVersion
    // although the checksum no longer fits, so the version is looked at before the checksum. Byte
    // 9 lies in the input hash, which follows 4 bytes of magic and 4 of version; flipping it gives
    // Corrupt and not Stale, so the checksum is tested before the hash is compared. The stale
    // cases leave the bytes alone and change the expected hash.
    for (auto& c : std::vector<Case>{
             {"one byte flipped in a tile", [](auto& b) { b[b.size() / 2] ^= 0x10; }, hash_,
              NavCacheStatus::Corrupt},
             {"checksum flipped", [](auto& b) { b.back() ^= 1; }, hash_, NavCacheStatus::Corrupt},
             {"input hash flipped", [](auto& b) { b[9] ^= 1; }, hash_, NavCacheStatus::Corrupt},
             {"cut short", [](auto& b) { b.resize(b.size() - 100); }, hash_, NavCacheStatus::Corrupt},
             {"only the header", [](auto& b) { b.resize(10); }, hash_, NavCacheStatus::Corrupt},
             {"empty", [](auto& b) { b.clear(); }, hash_, NavCacheStatus::WrongFormat},
             {"other magic", [](auto& b) { b[0] = 'X'; }, hash_, NavCacheStatus::WrongFormat},
             {"other version", [](auto& b) { b[4] += 1; }, hash_, NavCacheStatus::WrongVersion},
             {"settings changed", [](auto&) {}, NavCache::inputHash(geometry_, wider), NavCacheStatus::Stale},
             {"geometry changed", [](auto&) {}, NavCache::inputHash(moved, settings_),
              NavCacheStatus::Stale}}) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        NavCacheLoad r = NavCache::deserialize(bytes, c.expectedHash, settings_);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << describe(r.status);
        EXPECT_EQ(r.mesh, nullptr) << c.name;
    }
}

// A cache edited and sealed again passes the checksum; a layout asking Detour for gigabytes is
// still refused.
TEST_F(NavCacheTest, ResealedCacheWithAHugeLayoutIsRejected) {
    // Computes 64-bit FNV-1a over everything but the last 8 bytes and stores it there. In a buffer
    // of 108 bytes the loop covers 0 to 99 and the sum fills 100 to 107.
    auto reseal = [](std::vector<uint8_t>& b) {
        uint64_t h = 14695981039346656037ull;
        for (size_t i = 0; i + 8 < b.size(); ++i) h = (h ^ b[i]) * 1099511628211ull;
        std::memcpy(b.data() + b.size() - 8, &h, 8);
    };
    // magic, version, input hash, origin, tile width and depth, then max tiles and max polygons.
    constexpr size_t kMaxTiles = 4 + 4 + 8 + 12 + 8, kMaxPolys = kMaxTiles + 4;
    // The first pair is too large by its tile count alone. In the second each number is modest,
    // but 16384 tiles of 16384 polygons make 268435456, so both have to be weighed together.
    for (auto [tiles, polys] : std::vector<std::pair<int32_t, int32_t>>{{100000000, 1}, {1 << 14, 1 << 14}}) {
        std::vector<uint8_t> bytes = NavCache::serialize(*mesh_, hash_);
        std::memcpy(bytes.data() + kMaxTiles, &tiles, 4);
        std::memcpy(bytes.data() + kMaxPolys, &polys, 4);
        reseal(bytes);
        NavCacheLoad r = NavCache::deserialize(bytes, hash_, settings_);
        EXPECT_EQ(r.status, NavCacheStatus::Rejected) << tiles << " tiles of " << polys << " polygons";
    }
    // An unedited cache still loads after resealing, so the refusals above come from the layout
    // and not from the new checksum.
    std::vector<uint8_t> bytes = NavCache::serialize(*mesh_, hash_);
    reseal(bytes);
    EXPECT_EQ(NavCache::deserialize(bytes, hash_, settings_).status, NavCacheStatus::Loaded);
}

TEST_F(NavCacheTest, InputHashFollowsEverySetting) {
    std::vector<std::function<void(NavBuildSettings&)>> changes = {
        [](auto& s) { s.cellSize = 0.25f; },         [](auto& s) { s.cellHeight = 0.1f; },
        [](auto& s) { s.agentHeight = 1.8f; },       [](auto& s) { s.agentMaxClimb = 0.3f; },
        [](auto& s) { s.agentMaxSlope = 40; },       [](auto& s) { s.regionMinSize = 4; },
        [](auto& s) { s.edgeMaxError = 1; },         [](auto& s) { s.vertsPerPoly = 5; },
        [](auto& s) { s.detailSampleDistance = 0; }, [](auto& s) { s.tileSize = 32; }};
    for (size_t i = 0; i < changes.size(); ++i) {
        // Starting from the fixture's settings each time keeps every difference down to one field.
        NavBuildSettings s = settings_;
        changes[i](s);
        EXPECT_NE(NavCache::inputHash(geometry_, s), hash_) << "change " << i;
    }
    // Equal contents built afresh must hash alike, or a cache would look stale in the next run.
    EXPECT_EQ(NavCache::inputHash(House::geometry(), NavBuildSettings{}), hash_);
}

TEST_F(NavCacheTest, LoadOrBuildBakesOnceAndRebakesWhatItCannotTrust) {
    std::string path = (dir_ / "level" / "house.navcache").string();
    NavLoadOrBuild first = NavCache::loadOrBuild(path, geometry_, settings_);
    ASSERT_TRUE(first.mesh);
    EXPECT_FALSE(first.fromCache);
    EXPECT_EQ(first.cacheStatus, NavCacheStatus::Missing);

    NavLoadOrBuild second = NavCache::loadOrBuild(path, geometry_, settings_);
    ASSERT_TRUE(second.mesh);
    EXPECT_TRUE(second.fromCache);
    expectSameWays(*first.mesh, *second.mesh);

    {
        // Opening for both reading and writing keeps the old contents, where writing alone would
        // empty the file. Byte 200 lies beyond the magic and version, so the damage shows as
        // Corrupt. The block closes the stream, and so flushes it, before the next load.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        f.put('\x7f');
    }
    NavLoadOrBuild afterDamage = NavCache::loadOrBuild(path, geometry_, settings_);
    ASSERT_TRUE(afterDamage.mesh);
    EXPECT_FALSE(afterDamage.fromCache);
    EXPECT_EQ(afterDamage.cacheStatus, NavCacheStatus::Corrupt);

    NavBuildSettings wider = settings_;
    wider.agentRadius = 0.7f;
    // Stale here, and not Corrupt, also shows that the previous call replaced the damaged file
    // with a good one.
    NavLoadOrBuild afterChange = NavCache::loadOrBuild(path, geometry_, wider);
    ASSERT_TRUE(afterChange.mesh);
    EXPECT_FALSE(afterChange.fromCache);
    EXPECT_EQ(afterChange.cacheStatus, NavCacheStatus::Stale);
    EXPECT_TRUE(NavCache::loadOrBuild(path, geometry_, wider).fromCache);
}

} // namespace
} // namespace nh
