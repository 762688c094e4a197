#pragma once
// Engine-internal: the Detour objects behind a NavMesh, shared with the crowd of this library.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_search.h"

namespace nh {

struct NavMesh::Impl {
    NavBuildSettings settings;
    NavMeshLayout layout;
    std::vector<NavTile> tiles; // as baked: Detour writes its links into its own copy
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    NavSearch search; // path corridors; Detour's own search where it cannot walk the mesh

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl();
    // The polygon nearest to `p` within `extents`, and the closest point on it; 0 for none.
    dtPolyRef nearestPoly(const Vec3& p, const Vec3& extents, Vec3* onMesh) const;
};

struct NavMeshAccess {
    static NavMesh::Impl& of(const NavMesh& m) { return *m.impl_; }
};

inline const float* ptr(const Vec3& v) {
    return &v.x;
}
inline float* ptr(Vec3& v) {
    return &v.x;
}

} // namespace nh
