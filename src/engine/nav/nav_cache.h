#pragma once
// Baked navigation meshes kept on disk so a level is not baked at every start. A cache file names
// the input it was baked from (a hash of geometry and settings) and carries a checksum; one that
// is damaged, from another format version or from other input is rejected and the caller bakes.
//
// Layout, little-endian: "NHNM", u32 version, u64 input hash, f32 origin[3], f32 tile width,
// f32 tile depth, i32 max tiles, i32 max polygons per tile, i32 tile count, then per tile i32 x,
// i32 y, u32 size and that many bytes of Detour tile data; last a u64 FNV-1a of all before it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace nh {

enum class NavCacheStatus {
    Loaded,
    Missing,      // no file
    WrongFormat,  // not a navigation cache
    WrongVersion, // written by another format version
    Corrupt,      // truncated or checksum mismatch
    Stale,        // baked from other geometry or settings
    Rejected,     // well-formed, but Detour refused the tiles
};
const char* describe(NavCacheStatus status);

struct NavCacheLoad {
    std::unique_ptr<NavMesh> mesh; // set only when status is Loaded
    NavCacheStatus status = NavCacheStatus::Missing;
};

struct NavLoadOrBuild {
    std::unique_ptr<NavMesh> mesh; // null when the bake failed too
    NavCacheStatus cacheStatus = NavCacheStatus::Missing;
    bool fromCache = false;
    std::string error;
};

struct NavCache {
    static constexpr uint32_t kVersion = 1;

    static uint64_t inputHash(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                              const NavBuildSettings& settings);
    // The same with the geometry's doorways.
    static uint64_t inputHash(const NavGeometry& geometry, const NavBuildSettings& settings);

    static std::vector<uint8_t> serialize(const NavMesh& mesh, uint64_t inputHash);
    static NavCacheLoad deserialize(const std::vector<uint8_t>& bytes, uint64_t expectedHash,
                                    const NavBuildSettings& settings);

    // Writes through a temporary file that is synced and renamed, so a crash leaves the old
    // cache or the new one, never a torn file.
    static bool save(const std::string& path, const NavMesh& mesh, uint64_t inputHash);
    static NavCacheLoad load(const std::string& path, uint64_t expectedHash,
                             const NavBuildSettings& settings);
    // The cached mesh when it matches this input; otherwise a fresh bake, written back to `path`.
    static NavLoadOrBuild loadOrBuild(const std::string& path, const NavGeometry& geometry,
                                      const NavBuildSettings& settings);
};

} // namespace nh
