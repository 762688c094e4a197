/*
 * Turns baked tiles into a Detour mesh and answers queries on it. Both build overloads end in
 * fromTiles, which checks each tile, hands Detour a copy, starts the query object and builds the
 * NavSearch tables from the finished mesh. Queries snap their points with nearestPoly first;
 * findPath then runs on NavSearch, or on Detour where NavSearch is not usable. Doorways are shut
 * by changing polygon flags in place, and the shared filter excludes the shut flag, so the next
 * query sees the change without a rebuild.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourCommon.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/log.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_mesh_detail.h"
#include "engine/nav/nav_tile_check.h"

namespace nh {

namespace {

// Node pool of Detour's own query object; NavSearch keeps separate nodes for each polygon.
constexpr int kSearchNodes = 4096;
// Sizes stack arrays in findPath and raycast. A corridor cut off at this length ends short of the
// goal polygon, so findPath reports it as Partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

// Logs the reason and also hands it to the caller if `error` is given; the caller still has to
// return null itself.
void fail(std::string* error, const std::string& why) {
    log::warning("navigation: " + why);
    if (error) *error = why;
}

} // namespace

// Adds up the straight pieces between neighbouring corners, height included. Corners (0,0,0),
// (3,0,4), (3,0,10) give 5 + 6 = 11; no corner or a single one gives 0.
float NavPath::length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

// The query holds a pointer to the mesh, so it goes first. Both calls accept null, which lets
// fromTiles drop a half-built Impl on an early return.
NavMesh::Impl::~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// Makes up to three attempts, from cheap to costly: a single polygon under the point, a thin
// column, then the whole box. A failed attempt puts `ref` and `nearest` back, so the next one
// starts afresh. On a result of 0 `onMesh` is left untouched.
dtPolyRef NavMesh::Impl::nearestPoly(const Vec3& p, const Vec3& extents, Vec3* onMesh) const {
    if (!math::finite(p) || !math::finite(extents)) return 0;
    dtPolyRef ref = 0;
    Vec3 nearest = p;
    // Nearly every query point stands on the mesh. A polygon the point is over, within a climb of
    // it, is at distance nil and so the box search's answer. With the box at least a climb high,
    // every such polygon is among those whose ground plan holds the point: when exactly one of
    // them is, it is the answer.
    const float climb = settings.agentMaxClimb;
    bool found = false;
    if (search.usable() && extents.y >= climb) {
        int over = 0;
        search.forPolysAt(p.x, p.z, filter, [&](dtPolyRef candidate) {
            float h = 0;
            // Two matches already rule this shortcut out, so further candidates are not worth a
            // height lookup.
            if (over > 1 || dtStatusFailed(query->getPolyHeight(candidate, ptr(p), &h)) ||
                std::abs(p.y - h) > climb)
                return;
            // The first match is kept; a second one raises the count to 2, and the column search
            // below decides instead.
            if (++over == 1) {
                ref = candidate;
                nearest = Vec3(p.x, h, p.z);
            }
        });
        found = over == 1;
        if (!found) {
            ref = 0;
            nearest = p;
        }
    }
    // Where floors lie within a climb of each other Detour keeps the first of equals, in an order
    // of its own; every polygon at distance nil touches a thin column through the point, so the
    // column finds the same one among far fewer.
    constexpr float kColumn = 0.01f;
    // The column must be narrower than the caller's box, or it could find polygons the box does
    // not reach.
    if (!found && extents.x > kColumn && extents.z > kColumn) {
        const Vec3 column(kColumn, extents.y, kColumn);
        bool over = false;
        // Success alone proves little, as Detour also reports it with a zero ref when nothing was
        // found. The point must lie over the polygon and within a climb of its height.
        found = dtStatusSucceed(
                    query->findNearestPoly(ptr(p), ptr(column), &filter, &ref, ptr(nearest), &over)) &&
                ref && over && std::abs(nearest.y - p.y) <= climb;
        if (!found) {
            ref = 0;
            nearest = p;
        }
    }
    if (!found && dtStatusFailed(query->findNearestPoly(ptr(p), ptr(extents), &filter, &ref, ptr(nearest))))
        return 0;
    // Detour picks polygons whose bounds touch the box; the point on one may lie well outside it.
    Vec3 off = glm::abs(nearest - p);
    // The small slack absorbs rounding. With extents.x 0.9, a nearest point 1.5 away along X is
    // turned down even though Detour returned its polygon.
    if (off.x > extents.x + 1e-3f || off.y > extents.y + 1e-3f || off.z > extents.z + 1e-3f) return 0;
    if (ref && onMesh) *onMesh = nearest;
    return ref;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because deleting through unique_ptr needs the complete Impl.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                        const NavBuildSettings& settings, std::string* error,
                                        const std::vector<NavGeometry::Box>& doorways) {
    // A non-empty error string is how the bake reports failure, so it is tested before the tiles
    // are used. A good bake then passes the same checks in fromTiles as a restored mesh.
    NavBakeResult baked = bakeNavTiles(vertices, indices, settings, doorways);
    if (!baked.error.empty()) {
        fail(error, baked.error);
        return nullptr;
    }
    return fromTiles(baked.layout, std::move(baked.tiles), settings, error);
}

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                        std::string* error) {
    return build(geometry.vertices, geometry.indices, settings, error, geometry.doorways);
}

// Doorways have no identity in the mesh: every doorway polygon that meets the box changes,
// whichever door it was baked for. Polygons already in the wanted state are not counted, so
// repeating a call returns 0.
int NavMesh::setDoorwayShut(const Vec3& min, const Vec3& max, bool shut) {
    dtNavMesh* m = impl_->mesh;
    int changed = 0;
    for (int t = 0; t < m->getMaxTiles(); ++t) {
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(m)->getTile(t);
        // getMaxTiles counts slots, not tiles; an empty slot has no header.
        if (!tile || !tile->header) continue;
        const dtPolyRef base = m->getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            if (p.getArea() != kNavAreaDoorway || p.getType() != DT_POLYTYPE_GROUND) continue;
            // Starting inside out lets the first vertex set both bounds.
            Vec3 lo(FLT_MAX), hi(-FLT_MAX);
            for (int k = 0; k < p.vertCount; ++k) {
                const float* v = &tile->verts[p.verts[k] * 3];
                lo = glm::min(lo, Vec3(v[0], v[1], v[2]));
                hi = glm::max(hi, Vec3(v[0], v[1], v[2]));
            }
            // Boxes that merely touch count as overlapping. The floor may lie up to 1 below the
            // box: with min.y at 0.5, a polygon whose top is at -0.4 still matches, one at -0.6
            // does not.
            if (hi.x < min.x || lo.x > max.x || hi.z < min.z || lo.z > max.z || hi.y < min.y - 1 ||
                lo.y > max.y)
                continue;
            // The walk bit stays set on a shut polygon; it is the filter's exclude flag that keeps
            // paths out.
            const unsigned short flags = shut ? (kNavFlagWalk | kNavFlagShut) : kNavFlagWalk;
            if (p.flags == flags) continue;
            // A reference is the tile's base with the polygon number in its low bits. This changes
            // Detour's copy only, so tiles() still returns the doorways as they were baked.
            m->setPolyFlags(base | dtPolyRef(i), flags);
            ++changed;
        }
    }
    return changed;
}

// Counts polygons, not doors: a shut doorway baked as three polygons adds 3.
int NavMesh::shutDoorwayCount() const {
    const dtNavMesh* m = impl_->mesh;
    int n = 0;
    for (int t = 0; t < m->getMaxTiles(); ++t) {
        const dtMeshTile* tile = m->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) n += (tile->polys[i].flags & kNavFlagShut) != 0;
    }
    return n;
}

// Works in a fixed order: set up the mesh from the layout, add the tiles, start the query, build
// the search tables, and keep the baked tiles last. A return on the way lets `impl` free whatever
// exists by then.
std::unique_ptr<NavMesh> NavMesh::fromTiles(const NavMeshLayout& layout, std::vector<NavTile> tiles,
                                            const NavBuildSettings& settings, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->layout = layout;
    // Set once for every query that uses this filter; without it shut doorways would be walked
    // through.
    impl->filter.setExcludeFlags(kNavFlagShut);
    impl->mesh = dtAllocNavMesh();
    impl->query = dtAllocNavMeshQuery();
    if (!impl->mesh || !impl->query) {
        fail(error, "out of memory");
        return nullptr;
    }
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    params.orig[0] = layout.origin.x;
    params.orig[1] = layout.origin.y;
    params.orig[2] = layout.origin.z;
    params.tileWidth = layout.tileWidth;
    // Detour calls a tile's extent along Z its height.
    params.tileHeight = layout.tileDepth;
    params.maxTiles = layout.maxTiles;
    params.maxPolys = layout.maxPolysPerTile;
    // Detour allocates for the whole layout up front: a tampered cache must not ask for gigabytes.
    // A bake uses at most 2^14 tiles and 22 bits of tile and polygon together.
    const bool fits = layout.maxTiles > 0 && layout.maxPolysPerTile > 0 && layout.maxTiles <= (1 << 14) &&
                      int64_t(layout.maxTiles) * layout.maxPolysPerTile <= (int64_t(1) << 22);
    // The negated comparisons also turn away NaN. The product in `fits` is taken in 64 bits so it
    // cannot overflow: 2^14 tiles of 256 polygons are exactly 2^22 and pass, 257 polygons do not.
    if (!(layout.tileWidth > 0) || !(layout.tileDepth > 0) || !fits ||
        dtStatusFailed(impl->mesh->init(&params))) {
        fail(error, "the tile layout is not valid");
        return nullptr;
    }
    for (auto& tile : tiles) {
        std::string why;
        // Has to come before the header copy below, which reads a whole dtMeshHeader without a
        // size test of its own.
        if (!navTileIsSound(tile.data, &why)) {
            fail(error, "a tile is not valid navigation data: " + why);
            return nullptr;
        }
        // A polygon index past the layout's bits would alias another tile's polygons.
        dtMeshHeader header;
        // Copied out rather than cast, since the bytes of a vector are not a dtMeshHeader object.
        std::memcpy(&header, tile.data.data(), sizeof(header));
        if (header.polyCount > layout.maxPolysPerTile) {
            fail(error, "a tile has more polygons than its layout allows");
            return nullptr;
        }
        // Detour keeps and frees its own copy; ours stays as baked for saving.
        auto* copy = static_cast<unsigned char*>(dtAlloc(tile.data.size(), DT_ALLOC_PERM));
        if (!copy) {
            fail(error, "out of memory");
            return nullptr;
        }
        std::memcpy(copy, tile.data.data(), tile.data.size());
        // With DT_TILE_FREE_DATA the mesh owns the copy once addTile succeeds. On failure it still
        // belongs to this function, hence the dtFree.
        if (dtStatusFailed(impl->mesh->addTile(copy, int(tile.data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(copy);
            fail(error, "a tile does not fit the layout");
            return nullptr;
        }
    }
    if (dtStatusFailed(impl->query->init(impl->mesh, kSearchNodes))) {
        fail(error, "the path search could not start");
        return nullptr;
    }
    // Must follow the last addTile: the tables hold pointers to the polygons and the links that
    // Detour makes between neighbouring tiles.
    impl->search.build(*impl->mesh);
    impl->tiles = std::move(tiles);
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

const NavBuildSettings& NavMesh::settings() const {
    return impl_->settings;
}
const NavMeshLayout& NavMesh::layout() const {
    return impl_->layout;
}
const std::vector<NavTile>& NavMesh::tiles() const {
    return impl_->tiles;
}

int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh& m = *impl_->mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// These are half sizes, measured from the point each way. Radius 0.3, height 1.8 and cell size
// 0.15 give 0.75 sideways and 1.8 up and down.
Vec3 NavMesh::defaultExtents() const {
    const auto& s = impl_->settings;
    float side = s.agentRadius * 2 + s.cellSize;
    return {side, s.agentHeight, side};
}

NavPath NavMesh::findPath(const Vec3& from, const Vec3& to) const {
    return findPath(from, to, defaultExtents());
}

// First finds the corridor of polygons from start to goal, then pulls a line tight through it to
// get the corners. Each early return leaves the default NavPath: Invalid, with no corners.
NavPath NavMesh::findPath(const Vec3& from, const Vec3& to, const Vec3& extents) const {
    NavPath out;
    Impl& m = *impl_;
    Vec3 start, goal;
    dtPolyRef startRef = m.nearestPoly(from, extents, &start);
    dtPolyRef goalRef = m.nearestPoly(to, extents, &goal);
    if (!startRef || !goalRef) return out;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    if (m.search.usable()) {
        NavSearch::Result found =
            m.search.findPath(startRef, goalRef, ptr(start), ptr(goal), m.filter, polys, kMaxPathPolys);
        if (!found.ok) return out;
        polyCount = found.count;
    } else if (dtStatusFailed(m.query->findPath(startRef, goalRef, ptr(start), ptr(goal), &m.filter, polys,
                                                &polyCount, kMaxPathPolys))) {
        return out;
    }
    if (polyCount == 0) return out;
    // Comparing the last polygon covers both ways to fall short: a goal that cannot be reached and
    // a corridor cut at kMaxPathPolys. The search's own `partial` tells only of the first.
    bool partial = polys[polyCount - 1] != goalRef;
    Vec3 end = goal;
    // The line must end on the corridor, so the goal is replaced by the closest point on its last
    // polygon.
    if (partial) m.query->closestPointOnPoly(polys[polyCount - 1], ptr(goal), ptr(end), nullptr);

    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    if (m.search.usable()) {
        cornerCount = m.search.straightPath(ptr(start), ptr(end), polys, polyCount, corners, kMaxCorners);
        if (cornerCount == 0) return out;
    } else if (dtStatusFailed(m.query->findStraightPath(ptr(start), ptr(end), polys, polyCount, corners,
                                                        nullptr, nullptr, &cornerCount, kMaxCorners))) {
        return out;
    }
    out.corners.reserve(size_t(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        out.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return out;
}

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& p, const Vec3& extents) const {
    Vec3 onMesh;
    if (!impl_->nearestPoly(p, extents, &onMesh)) return std::nullopt;
    return onMesh;
}

NavRaycastHit NavMesh::raycast(const Vec3& from, const Vec3& to) const {
    NavRaycastHit out;
    Impl& m = *impl_;
    Vec3 start;
    dtPolyRef startRef = m.nearestPoly(from, defaultExtents(), &start);
    // Without a start on the mesh, or with a target that is not finite, the walk counts as blocked
    // at once, so callers do not take the way for free.
    if (!startRef || !math::finite(to)) {
        out.hit = true;
        out.fraction = 0;
        out.position = from;
        return out;
    }
    float t = 0;
    Vec3 normal(0);
    dtPolyRef visited[kMaxPathPolys];
    int visitedCount = 0;
    m.query->raycast(startRef, ptr(start), ptr(to), &m.filter, &t, ptr(normal), visited, &visitedCount,
                     kMaxPathPolys);
    // Detour sets t to FLT_MAX when the walk reaches its end, so a value above 1 means no edge was
    // met.
    out.hit = t <= 1;
    out.fraction = out.hit ? t : 1;
    out.normal = out.hit ? normal : Vec3(0);
    out.position = start + (to - start) * out.fraction;
    // The walk is worked out in the ground plan, and `to` is not snapped, so the interpolated
    // height can be off the floor. The last polygon visited supplies the real one.
    if (visitedCount > 0)
        m.query->getPolyHeight(visited[visitedCount - 1], ptr(out.position), &out.position.y);
    return out;
}

} // namespace nh
