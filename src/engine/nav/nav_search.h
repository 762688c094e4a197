#pragma once
// Engine-internal: the shortest-corridor search over a finished mesh. It is Detour's own A*
// step for step (edge midpoints as node positions, the same costs, heuristic and heap order,
// a node per polygon and tile side crossed), so it finds the very corridor Detour finds; it
// only keeps the graph in flat arrays, which spares the look-ups by reference, the node hash
// and the portal searches that were most of a query's time. Polygon flags are read as they
// are, so a doorway shut after the build is kept out of at once.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

namespace nh {

class NavSearch {
public:
    // Reads the polygons and links of every tile; call again if tiles are added or removed.
    void build(const dtNavMesh& mesh);
    // False for a mesh this search cannot walk (off-mesh connections): Detour must search it.
    bool usable() const { return usable_; }

    struct Result {
        int count = 0;
        bool partial = false; // the goal was not reached: the corridor ends nearest to it
        bool ok = false;      // false when a reference is not on this mesh
    };
    // Calls f(ref) for every walkable polygon whose ground-plan bounds hold (x, z).
    template <class F> void forPolysAt(float x, float z, const dtQueryFilter& filter, F f) const;

    // The corridor from startRef to goalRef, at most maxPath polygons from the start.
    Result findPath(dtPolyRef startRef, dtPolyRef goalRef, const float* startPos, const float* goalPos,
                    const dtQueryFilter& filter, dtPolyRef* path, int maxPath);

    // The corners of the shortest way through a corridor this search found, as Detour's string
    // pulling gives them: start and end are pulled onto the first and last polygons' edges if
    // outside them, and corners closer than Detour's own tolerance merge. Returns the number of
    // corners written (at most maxCorners), 0 for a corridor of polygons not on this mesh.
    int straightPath(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize,
                     float* corners, int maxCorners) const;

private:
    struct Link {
        int to;                  // polygon index
        unsigned char state;     // tile side crossed, as Detour keys its nodes
        float mid[3];            // the portal's midpoint, as Detour places the node when it first meets it
        float left[3], right[3]; // the portal, seen from this polygon
    };
    struct Poly {
        dtPolyRef ref;
        const dtPoly* poly; // flags and area, live
        int firstLink, linkCount;
    };
    struct Bounds {
        float minX, minZ, maxX, maxZ;
    };
    struct Node {
        float pos[3];
        float cost, total;
        int parent; // node index + 1, 0 for none
        unsigned char flags;
        uint32_t stamp; // the search that last touched it; older ones count as unvisited
    };

    int indexOf(dtPolyRef ref) const;
    const Link* linkBetween(int from, int to) const;
    bool closestOnBoundary(int poly, const float* pos, float* closest) const;
    void buildGrid();
    void push(int node);
    int pop();
    void bubbleUp(int i, int node);
    void trickleDown(int i, int node);

    const dtNavMesh* mesh_ = nullptr;
    bool usable_ = false;
    std::vector<int> tileBase_; // first polygon index of each tile slot, -1 for an empty slot
    std::vector<int> tilePolys_;
    std::vector<Poly> polys_;
    std::vector<Link> links_;
    // A ground-plan grid over the polygons' bounds, each cell listing the polygons touching it.
    std::vector<Bounds> bounds_;
    float gridX_ = 0, gridZ_ = 0, gridCell_ = 1;
    int gridW_ = 0, gridH_ = 0;
    std::vector<int> cellStart_, cellPolys_;
    std::vector<Node> nodes_; // polygon index * 4 + state
    std::vector<int> heap_;
    int heapSize_ = 0;
    mutable std::vector<int> corridor_; // polygon indices of the corridor being pulled
    uint32_t stamp_ = 0;
};

template <class F> void NavSearch::forPolysAt(float x, float z, const dtQueryFilter& filter, F f) const {
    const float gx = (x - gridX_) / gridCell_, gz = (z - gridZ_) / gridCell_;
    if (!(gx >= 0 && gz >= 0 && gx < float(gridW_) && gz < float(gridH_))) return;
    const int cell = int(gz) * gridW_ + int(gx);
    for (int k = cellStart_[size_t(cell)]; k < cellStart_[size_t(cell) + 1]; ++k) {
        const int i = cellPolys_[size_t(k)];
        const Bounds& b = bounds_[size_t(i)];
        if (x < b.minX || x > b.maxX || z < b.minZ || z > b.maxZ) continue;
        const unsigned short flags = polys_[size_t(i)].poly->flags;
        if (!(flags & filter.getIncludeFlags()) || (flags & filter.getExcludeFlags())) continue;
        f(polys_[size_t(i)].ref);
    }
}

} // namespace nh
