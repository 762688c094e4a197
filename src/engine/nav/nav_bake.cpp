#include "engine/nav/nav_bake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nh {

namespace {

// 32-bit polygon references: tile bits + polygon bits may not leave fewer than 10 salt bits.
constexpr int kRefBits = 22;

// Keeps the first error Recast reports so the caller hears why a bake failed.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string error;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && error.empty()) error.assign(msg, size_t(std::max(len, 0)));
    }
};

// Everything one tile's bake allocates, freed however the bake ends.
struct TileWork {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~TileWork() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Recast sees surfaces, not solids: inside a closed box standing on the floor it finds floor
// with the box's top as a high ceiling, a walkable island nobody can reach that snaps points
// into it. Where a downward face lies on a walkable surface (up to a climb above it), that
// surface is covered by something resting on it and is not walkable.
bool markCoveredFloors(BakeContext& ctx, const rcConfig& cfg, rcHeightfield& solid,
                       const std::vector<float>& verts, const std::vector<int>& tris) {
    std::vector<int> down;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const float* a = &verts[size_t(tris[t]) * 3];
        const float* b = &verts[size_t(tris[t + 1]) * 3];
        const float* c = &verts[size_t(tris[t + 2]) * 3];
        float ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        if (ny < 0) down.insert(down.end(), {tris[t], tris[t + 1], tris[t + 2]});
    }
    if (down.empty()) return true;
    rcHeightfield* covers = rcAllocHeightfield();
    if (!covers) return false;
    bool ok = rcCreateHeightfield(&ctx, *covers, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    std::vector<unsigned char> areas(down.size() / 3, 1);
    ok = ok && rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), down.data(), areas.data(),
                                    int(areas.size()), *covers, 0);
    for (int i = 0; ok && i < solid.width * solid.height; ++i)
        for (rcSpan* s = solid.spans[i]; s; s = s->next) {
            if (s->area == RC_NULL_AREA) continue;
            for (rcSpan* c = covers->spans[i]; c; c = c->next)
                if (c->smax >= s->smax && int(c->smax) <= int(s->smax) + cfg.walkableClimb) {
                    s->area = RC_NULL_AREA;
                    break;
                }
        }
    rcFreeHeightField(covers);
    return ok;
}

int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

std::string validate(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                     const NavBuildSettings& s) {
    if (indices.empty() || indices.size() % 3 != 0) return "the index list is not a list of triangles";
    for (int i : indices)
        if (i < 0 || size_t(i) >= vertices.size()) return "an index is out of range";
    for (auto& v : vertices)
        if (!math::finite(v)) return "a vertex is not finite";
    bool positive = s.cellSize > 0 && s.cellHeight > 0 && s.agentHeight > 0 && s.agentRadius >= 0 &&
                    s.agentMaxClimb >= 0 && s.agentMaxSlope > 0 && s.agentMaxSlope < 90 && s.tileSize >= 0;
    if (!positive) return "the build settings are out of range";
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON) return "vertsPerPoly must be 3 to 6";
    return {};
}

rcConfig baseConfig(const NavBuildSettings& s) {
    rcConfig c;
    std::memset(&c, 0, sizeof(c));
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    c.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    c.walkableClimb = int(std::floor(s.agentMaxClimb / s.cellHeight));
    c.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    c.maxEdgeLen = int(s.edgeMaxLength / s.cellSize);
    c.maxSimplificationError = s.edgeMaxError;
    c.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    c.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    c.maxVertsPerPoly = s.vertsPerPoly;
    c.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
    c.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    return c;
}

// Recast's voxel area of a doorway's floor; any walkable value below RC_WALKABLE_AREA.
constexpr unsigned char kDoorwayVoxelArea = 2;

struct Soup {
    const std::vector<float>& verts;
    const std::vector<int>& tris;
    const std::vector<Vec3>& triMin; // per triangle bounds, to pick a tile's triangles quickly
    const std::vector<Vec3>& triMax;
};

// Bakes the tile whose (bordered) box is cfg.bmin..bmax. An empty result with no error means
// nothing in the tile is walkable.
std::vector<uint8_t> bakeTile(BakeContext& ctx, const rcConfig& cfg, const Soup& soup, int tx, int ty,
                              const NavBuildSettings& s, const std::vector<NavGeometry::Box>& doorways) {
    TileWork w;
    if (!w.solid || !w.compact || !w.contours || !w.polys || !w.detail) {
        ctx.error = "out of memory";
        return {};
    }
    if (!rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};

    std::vector<int> tris;
    for (size_t t = 0; t < soup.triMin.size(); ++t) {
        if (soup.triMax[t].x < cfg.bmin[0] || soup.triMin[t].x > cfg.bmax[0]) continue;
        if (soup.triMax[t].z < cfg.bmin[2] || soup.triMin[t].z > cfg.bmax[2]) continue;
        tris.insert(tris.end(), soup.tris.begin() + t * 3, soup.tris.begin() + t * 3 + 3);
    }
    if (tris.empty()) return {};
    int triCount = int(tris.size() / 3);
    std::vector<unsigned char> areas(size_t(triCount), 0);
    int vertCount = int(soup.verts.size() / 3);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), vertCount, tris.data(), triCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), vertCount, tris.data(), areas.data(), triCount,
                              *w.solid, cfg.walkableClimb))
        return {};
    if (!markCoveredFloors(ctx, cfg, *w.solid, soup.verts, tris)) return {};

    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.compact))
        return {};
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.compact)) return {};
    // A doorway's floor becomes regions, and so polygons, of its own.
    for (const NavGeometry::Box& d : doorways)
        rcMarkBoxArea(&ctx, &d.min.x, &d.max.x, kDoorwayVoxelArea, *w.compact);
    if (!rcBuildDistanceField(&ctx, *w.compact)) return {};
    if (!rcBuildRegions(&ctx, *w.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
    if (!rcBuildContours(&ctx, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.contours))
        return {};
    if (w.contours->nconts == 0) return {};
    if (!rcBuildPolyMesh(&ctx, *w.contours, cfg.maxVertsPerPoly, *w.polys)) return {};
    if (!rcBuildPolyMeshDetail(&ctx, *w.polys, *w.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *w.detail))
        return {};
    if (w.polys->npolys == 0) return {};

    for (int i = 0; i < w.polys->npolys; ++i) {
        w.polys->areas[i] = w.polys->areas[i] == kDoorwayVoxelArea ? kNavAreaDoorway : 0;
        w.polys->flags[i] = kNavFlagWalk;
    }

    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof(p));
    p.verts = w.polys->verts;
    p.vertCount = w.polys->nverts;
    p.polys = w.polys->polys;
    p.polyAreas = w.polys->areas;
    p.polyFlags = w.polys->flags;
    p.polyCount = w.polys->npolys;
    p.nvp = w.polys->nvp;
    p.detailMeshes = w.detail->meshes;
    p.detailVerts = w.detail->verts;
    p.detailVertsCount = w.detail->nverts;
    p.detailTris = w.detail->tris;
    p.detailTriCount = w.detail->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    rcVcopy(p.bmin, w.polys->bmin);
    rcVcopy(p.bmax, w.polys->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        ctx.error = "a tile has too many vertices for Detour";
        return {};
    }
    std::vector<uint8_t> out(data, data + size);
    dtFree(data);
    return out;
}

} // namespace

NavBakeResult bakeNavTiles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           const NavBuildSettings& s, const std::vector<NavGeometry::Box>& doorways) {
    NavBakeResult result;
    result.error = validate(vertices, indices, s);
    if (!result.error.empty()) return result;

    std::vector<float> verts;
    verts.reserve(vertices.size() * 3);
    for (auto& v : vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    size_t triCount = indices.size() / 3;
    std::vector<Vec3> triMin(triCount), triMax(triCount);
    for (size_t t = 0; t < triCount; ++t) {
        const Vec3 &a = vertices[size_t(indices[t * 3])], &b = vertices[size_t(indices[t * 3 + 1])],
                   &c = vertices[size_t(indices[t * 3 + 2])];
        triMin[t] = glm::min(a, glm::min(b, c));
        triMax[t] = glm::max(a, glm::max(b, c));
    }
    Soup soup{verts, indices, triMin, triMax};

    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), int(vertices.size()), bmin, bmax);
    // Recast rounds a surface up to the next voxel top, so a floor on a voxel boundary comes out
    // a whole voxel high or not, as float noise decides. Starting the voxels just above a whole
    // multiple of the cell height puts floors at round heights (0, 3 m) a hair under a boundary.
    bmin[1] = (std::floor(bmin[1] / s.cellHeight) - 0.99f) * s.cellHeight;
    int gridW = 0, gridH = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gridW, &gridH);
    if (gridW <= 0 || gridH <= 0) {
        result.error = "the geometry has no horizontal extent";
        return result;
    }

    rcConfig cfg = baseConfig(s);
    bool tiled = s.tileSize > 0 && (s.tileSize < gridW || s.tileSize < gridH);
    int tileCells = tiled ? s.tileSize : std::max(gridW, gridH);
    int tilesX = tiled ? (gridW + tileCells - 1) / tileCells : 1;
    int tilesY = tiled ? (gridH + tileCells - 1) / tileCells : 1;
    // Tiles see a border of neighbouring voxels so erosion and regions agree at their seams.
    cfg.borderSize = tiled ? cfg.walkableRadius + 3 : 0;
    cfg.tileSize = tiled ? tileCells : 0;

    int tileBits = std::min(bitsFor(tilesX * tilesY), 14);
    result.layout.origin = Vec3(bmin[0], bmin[1], bmin[2]);
    // A single tile is made a cell wider than the bounds so no point of the mesh falls outside it.
    float single = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]) + s.cellSize;
    result.layout.tileWidth = tiled ? float(tileCells) * s.cellSize : single;
    result.layout.tileDepth = result.layout.tileWidth;
    result.layout.maxTiles = 1 << tileBits;
    result.layout.maxPolysPerTile = 1 << (kRefBits - tileBits);

    BakeContext ctx;
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            rcConfig tc = cfg;
            rcVcopy(tc.bmin, bmin);
            rcVcopy(tc.bmax, bmax);
            if (tiled) {
                float size = float(tileCells) * s.cellSize, border = float(cfg.borderSize) * s.cellSize;
                tc.bmin[0] = bmin[0] + float(tx) * size - border;
                tc.bmin[2] = bmin[2] + float(ty) * size - border;
                tc.bmax[0] = bmin[0] + float(tx + 1) * size + border;
                tc.bmax[2] = bmin[2] + float(ty + 1) * size + border;
                tc.width = tc.height = tileCells + cfg.borderSize * 2;
            } else {
                tc.width = gridW;
                tc.height = gridH;
            }
            std::vector<uint8_t> data = bakeTile(ctx, tc, soup, tx, ty, s, doorways);
            if (!ctx.error.empty()) {
                result.error = "navigation bake failed: " + ctx.error;
                result.tiles.clear();
                return result;
            }
            if (!data.empty()) result.tiles.push_back({tx, ty, std::move(data)});
        }
    }
    if (result.tiles.empty()) result.error = "nothing in the geometry is walkable";
    return result;
}

} // namespace nh
