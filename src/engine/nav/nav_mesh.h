#pragma once
// A baked navigation mesh: where agents can walk, and the path, nearest-point and straight-walk
// queries over it. Baked from a triangle soup or restored from baked tiles (see nav_cache.h).
// Queries share one search state, so a mesh is used from one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_path.h"

namespace nh {

// Where the tiles sit: tile (x, y) covers origin + [x, x+1) * tileWidth along X and
// [y, y+1) * tileDepth along Z.
struct NavMeshLayout {
    Vec3 origin{0};
    float tileWidth = 0, tileDepth = 0;
    int maxTiles = 0, maxPolysPerTile = 0;
};

// One baked tile, in Detour's own data format.
struct NavTile {
    int x = 0, y = 0;
    std::vector<uint8_t> data;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null when the input is malformed or nothing in it is walkable; `error` says why.
    static std::unique_ptr<NavMesh> build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                          const NavBuildSettings& settings, std::string* error = nullptr,
                                          const std::vector<NavGeometry::Box>& doorways = {});
    static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          std::string* error = nullptr);
    // Null when a tile is not valid Detour data for this layout.
    static std::unique_ptr<NavMesh> fromTiles(const NavMeshLayout& layout, std::vector<NavTile> tiles,
                                              const NavBuildSettings& settings, std::string* error = nullptr);

    const NavBuildSettings& settings() const;
    const NavMeshLayout& layout() const;
    const std::vector<NavTile>& tiles() const;
    int polygonCount() const;

    // How far around a point the queries look for the mesh by default: a little more than an
    // agent radius sideways, less than a storey up and down.
    Vec3 defaultExtents() const;

    // Corners of the shortest path; start and goal are snapped within `extents`.
    NavPath findPath(const Vec3& from, const Vec3& to) const;
    NavPath findPath(const Vec3& from, const Vec3& to, const Vec3& extents) const;
    // The closest point on the mesh within the box `p` +- `extents`.
    std::optional<Vec3> nearestPoint(const Vec3& p, const Vec3& extents) const;
    std::optional<Vec3> nearestPoint(const Vec3& p) const { return nearestPoint(p, defaultExtents()); }
    // Shuts or opens the doorway polygons (baked from NavGeometry::doorways) that overlap the box:
    // paths, straight walks and the crowd keep out of shut ones. Returns how many changed.
    int setDoorwayShut(const Vec3& min, const Vec3& max, bool shut);
    int shutDoorwayCount() const;

    // Walks straight from `from` (snapped) towards `to` along the mesh surface until an edge stops it.
    NavRaycastHit raycast(const Vec3& from, const Vec3& to) const;

    struct Impl;

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend struct NavMeshAccess;
};

} // namespace nh
