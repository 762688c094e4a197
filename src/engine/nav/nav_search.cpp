/*
 * Finds polygon corridors and pulls them tight into corners, over tables taken from a finished
 * Detour mesh. build flattens the polygons, links and portals into lists, and buildGrid sorts the
 * polygons into ground cells. findPath runs A* over these lists; straightPath runs a funnel
 * through the portals of the corridor it is given. Flags and areas are read through pointers into
 * the mesh, so a flag change counts at once, but the mesh must outlive the tables and a change of
 * tiles needs a new build. Work buffers are reused, so calls must not overlap.
 */
#include "engine/nav/nav_search.h"

#include <DetourCommon.h>
#include <DetourNode.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace nh {

namespace {

// Open means on the heap, closed means already expanded. A node with neither has just been touched
// for the first time in this search.
constexpr unsigned char kOpen = 1, kClosed = 2;
// A polygon has one node per state, so that entries through different tile sides are kept apart.
// Node number = polygon * kStates + state; with four states polygon 10 owns nodes 40 to 43.
constexpr int kStates = DT_MAX_STATES_PER_NODE;
// Detour's own heuristic scale: a touch under the distance keeps the search admissible.
constexpr float kHeuristicScale = 0.999f;

// The shared edge of a link, narrowed to the link's part of it at a tile border; a node first
// met through the link sits in its middle.
void portal(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link, float* left, float* right,
            float* mid) {
    // Edge i runs from vertex i to the next one; the remainder closes the ring after the last
    // vertex.
    const float* v0 = &tile.verts[poly.verts[link.edge] * 3];
    const float* v1 = &tile.verts[poly.verts[(link.edge + 1) % int(poly.vertCount)] * 3];
    dtVcopy(left, v0);
    dtVcopy(right, v1);
    // Side 0xff marks a link inside the tile, which uses the whole edge. At a border bmin and bmax
    // are bytes along the edge: 51 and 204 keep the part from 0.2 to 0.8.
    if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
        const float s = 1.0f / 255.0f;
        dtVlerp(left, v0, v1, float(link.bmin) * s);
        dtVlerp(right, v0, v1, float(link.bmax) * s);
    }
    mid[0] = (left[0] + right[0]) * 0.5f;
    mid[1] = (left[1] + right[1]) * 0.5f;
    mid[2] = (left[2] + right[2]) * 0.5f;
}

} // namespace

// Takes two passes, because a link may lead to a polygon in a later tile and indexOf needs the
// tile tables and the polygon list complete.
void NavSearch::build(const dtNavMesh& mesh) {
    mesh_ = &mesh;
    usable_ = true;
    tileBase_.assign(size_t(mesh.getMaxTiles()), -1);
    tilePolys_.assign(size_t(mesh.getMaxTiles()), 0);
    polys_.clear();
    links_.clear();
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        // A tile's polygons lie together from this index on, and -1 marks an empty slot. If the
        // first two tiles have 5 and 7 polygons, their bases are 0 and 5, and polygon 3 of the
        // second is number 8.
        tileBase_[size_t(t)] = int(polys_.size());
        tilePolys_[size_t(t)] = tile->header->polyCount;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            // The portals here are polygon edges, which does not fit an off-mesh connection; one
            // such polygon makes the caller use Detour's search instead.
            if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) usable_ = false;
            polys_.push_back({base | dtPolyRef(i), &p, 0, 0});
        }
    }
    for (Poly& from : polys_) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(from.ref, &tile, &poly);
        from.firstLink = int(links_.size());
        // Keeps the order of Detour's own list, so that ties between neighbours fall the same way.
        // The links of one polygon end up side by side in links_.
        for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            const dtLink& link = tile->links[i];
            const int to = link.ref ? indexOf(link.ref) : -1;
            if (to < 0) continue; // Detour skips a link to nothing as well
            Link out{};
            out.to = to;
            // The four straight tile sides are the even numbers 0, 2, 4 and 6, which become states
            // 0 to 3. Links within a tile share state 0.
            out.state = link.side != 0xff ? static_cast<unsigned char>(link.side >> 1) : 0;
            // Detour takes a portal, and so a node's place, from the first link of a polygon to
            // that neighbour.
            const Link* first = nullptr;
            for (int k = from.firstLink; k < int(links_.size()) && !first; ++k)
                if (links_[size_t(k)].to == to) first = &links_[size_t(k)];
            if (first) {
                dtVcopy(out.mid, first->mid);
                dtVcopy(out.left, first->left);
                dtVcopy(out.right, first->right);
            } else {
                portal(*tile, *poly, link, out.left, out.right, out.mid);
            }
            links_.push_back(out);
        }
        from.linkCount = int(links_.size()) - from.firstLink;
    }
    buildGrid();
    nodes_.assign(polys_.size() * kStates, Node{});
    // A node is on the heap at most once, so an entry per node is enough and searches never grow
    // it.
    heap_.assign(nodes_.size() + 1, 0);
    stamp_ = 0;
}

// Lists each polygon in every cell its bounds touch. The polygons of cell c stand in cellPolys_
// from cellStart_[c] up to, but not including, cellStart_[c + 1].
void NavSearch::buildGrid() {
    bounds_.clear();
    // A hair of slack so a point on a polygon's edge is never missed.
    const float slack = 1e-3f;
    Bounds all{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const Poly& p : polys_) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh_->getTileAndPolyByRefUnsafe(p.ref, &tile, &poly);
        Bounds b{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
        for (int k = 0; k < poly->vertCount; ++k) {
            const float* v = &tile->verts[poly->verts[k] * 3];
            b = {std::min(b.minX, v[0] - slack), std::min(b.minZ, v[2] - slack),
                 std::max(b.maxX, v[0] + slack), std::max(b.maxZ, v[2] + slack)};
        }
        if (poly->vertCount == 0) b = {0, 0, -1, -1}; // matches nothing
        bounds_.push_back(b);
        if (b.minX <= b.maxX)
            all = {std::min(all.minX, b.minX), std::min(all.minZ, b.minZ), std::max(all.maxX, b.maxX),
                   std::max(all.maxZ, b.maxZ)};
    }
    // Leaves a valid empty grid behind if the next test returns early.
    cellStart_.assign(1, 0);
    cellPolys_.clear();
    gridW_ = gridH_ = 0;
    // True when no polygon has a vertex, or when the extent is too large for a float.
    if (!(all.minX <= all.maxX) || !std::isfinite(all.maxX - all.minX) || !std::isfinite(all.maxZ - all.minZ))
        return;
    // About four cells per polygon, at most 256 a side.
    const float width = all.maxX - all.minX, depth = all.maxZ - all.minZ;
    const float area = std::max(width * depth, 1e-6f);
    // For 100 polygons over 100 by 100, sqrt(10000 / 401) is about 4.99, which makes 21 cells a
    // side. The second term takes over where that would give more than 256 along the longer side.
    gridCell_ = std::max(std::sqrt(area / float(4 * polys_.size() + 1)), std::max(width, depth) / 256);
    gridCell_ = std::max(gridCell_, 1e-3f);
    gridX_ = all.minX;
    gridZ_ = all.minZ;
    // The extra cell takes the far edge, and the cap of 257 holds if rounding adds one more.
    gridW_ = std::min(int(width / gridCell_) + 1, 257);
    gridH_ = std::min(int(depth / gridCell_) + 1, 257);
    auto cellOf = [&](float v, float origin, int count) {
        return std::clamp(int((v - origin) / gridCell_), 0, count - 1);
    };
    std::vector<int> counts(size_t(gridW_) * size_t(gridH_) + 1, 0);
    // A counting sort: the first pass counts entries per cell, the second writes them.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < bounds_.size(); ++i) {
            const Bounds& b = bounds_[i];
            if (b.minX > b.maxX) continue;
            for (int z = cellOf(b.minZ, gridZ_, gridH_); z <= cellOf(b.maxZ, gridZ_, gridH_); ++z)
                for (int x = cellOf(b.minX, gridX_, gridW_); x <= cellOf(b.maxX, gridX_, gridW_); ++x) {
                    const size_t cell = size_t(z) * size_t(gridW_) + size_t(x);
                    if (pass == 0)
                        ++counts[cell + 1];
                    else
                        cellPolys_[size_t(counts[cell]++)] = int(i);
                }
        }
        if (pass == 0) {
            // Counts are stored one place on, so running sums turn them into starts: 2, 0, 3
            // become 0, 2, 2, 5. cellStart_ is copied now because the second pass advances
            // `counts` as it writes.
            for (size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
            cellStart_ = counts;
            cellPolys_.assign(size_t(counts.back()), 0);
        }
    }
}

// Gives -1 for an empty slot or a polygon number out of range. The last comparison covers the
// whole reference, so one whose salt belongs to an earlier tile in the slot fails as well.
int NavSearch::indexOf(dtPolyRef ref) const {
    unsigned int salt = 0, it = 0, ip = 0;
    mesh_->decodePolyId(ref, salt, it, ip);
    if (it >= tileBase_.size() || tileBase_[it] < 0 || int(ip) >= tilePolys_[it]) return -1;
    const int index = tileBase_[it] + int(ip);
    return polys_[size_t(index)].ref == ref ? index : -1;
}

// Detour's binary heap, so that equal totals leave it in the same order.
void NavSearch::bubbleUp(int i, int node) {
    // Parents slide down into the gap and the node is written once at the end. The strict
    // comparison leaves a node below a parent of equal total.
    const float total = nodes_[size_t(node)].total;
    int parent = (i - 1) / 2;
    while (i > 0 && nodes_[size_t(heap_[size_t(parent)])].total > total) {
        heap_[size_t(i)] = heap_[size_t(parent)];
        i = parent;
        parent = (i - 1) / 2;
    }
    heap_[size_t(i)] = node;
}

// Moves the gap down to a leaf, always pulling up the smaller child and the left one on a tie,
// without looking at the node's own total. bubbleUp then lifts the node to its place.
void NavSearch::trickleDown(int i, int node) {
    const int size = heapSize_;
    int child = i * 2 + 1;
    while (child < size) {
        if (child + 1 < size &&
            nodes_[size_t(heap_[size_t(child)])].total > nodes_[size_t(heap_[size_t(child + 1)])].total)
            ++child;
        heap_[size_t(i)] = heap_[size_t(child)];
        i = child;
        child = i * 2 + 1;
    }
    bubbleUp(i, node);
}

void NavSearch::push(int node) {
    ++heapSize_;
    bubbleUp(heapSize_ - 1, node);
}

// Needs a heap that is not empty. The last entry fills the gap left by the top one.
int NavSearch::pop() {
    const int top = heap_[0];
    --heapSize_;
    trickleDown(0, heap_[size_t(heapSize_)]);
    return top;
}

// `ok` stays false only for input that cannot be searched: an unknown polygon, a position that is
// not finite or no room in `path`. An unreachable goal still gives ok, with a corridor towards the
// closest node met.
NavSearch::Result NavSearch::findPath(dtPolyRef startRef, dtPolyRef goalRef, const float* startPos,
                                      const float* goalPos, const dtQueryFilter& filter, dtPolyRef* path,
                                      int maxPath) {
    Result r;
    const int start = mesh_ ? indexOf(startRef) : -1;
    const int goal = mesh_ ? indexOf(goalRef) : -1;
    if (start < 0 || goal < 0 || maxPath <= 0 || !dtVisfinite(startPos) || !dtVisfinite(goalPos)) return r;
    r.ok = true;
    if (start == goal) {
        path[0] = startRef;
        r.count = 1;
        return r;
    }
    // Raising the stamp makes the nodes of earlier searches stale at once, which saves clearing
    // them all.
    if (++stamp_ == 0) { // wrapped: forget every old stamp
        for (Node& n : nodes_) n.stamp = 0;
        stamp_ = 1;
    }
    heapSize_ = 0;

    // Resets a node on its first use in this search. The position is not reset; flags of 0 tell
    // the loop below to set it.
    auto touch = [&](int index) -> Node& {
        Node& n = nodes_[size_t(index)];
        if (n.stamp != stamp_) {
            n.stamp = stamp_;
            n.flags = 0;
            n.parent = 0;
            n.cost = n.total = 0;
        }
        return n;
    };
    const int startNode = start * kStates;
    Node& s = touch(startNode);
    dtVcopy(s.pos, startPos);
    s.cost = 0;
    s.total = dtVdist(startPos, goalPos) * kHeuristicScale;
    s.flags = kOpen;
    push(startNode);
    // Follows the node with the smallest heuristic, not the smallest total: it is where the
    // corridor ends if the goal is never reached.
    int lastBest = startNode;
    float lastBestCost = s.total;

    while (heapSize_ > 0) {
        const int bestNode = pop();
        Node& best = nodes_[size_t(bestNode)];
        best.flags = static_cast<unsigned char>((best.flags & ~kOpen) | kClosed);
        const int bestPoly = bestNode / kStates;
        // Tested when the goal comes off the heap rather than when it is first seen, so a cheaper
        // way in found meanwhile still wins.
        if (bestPoly == goal) {
            lastBest = bestNode;
            break;
        }
        // Parents are stored as node number plus 1, leaving 0 to mean none.
        const dtPolyRef parentRef = best.parent ? polys_[size_t((best.parent - 1) / kStates)].ref : 0;
        const Poly& from = polys_[size_t(bestPoly)];
        const float areaCost = filter.getAreaCost(from.poly->getArea());
        for (int k = from.firstLink; k < from.firstLink + from.linkCount; ++k) {
            const Link& link = links_[size_t(k)];
            const Poly& to = polys_[size_t(link.to)];
            if (to.ref == parentRef) continue;
            // Read from the mesh for every link, which is how a doorway shut since build is kept
            // out of the search.
            const unsigned short flags = to.poly->flags;
            if (!(flags & filter.getIncludeFlags()) || (flags & filter.getExcludeFlags())) continue;
            const int nIndex = link.to * kStates + link.state;
            Node& n = touch(nIndex);
            // A node keeps the portal middle it was first met through, even if a cheaper way in is
            // found later.
            if (n.flags == 0) dtVcopy(n.pos, link.mid);
            float cost, heuristic;
            if (link.to == goal) {
                // The last leg, from the portal to the goal position, is charged here, so nothing
                // is left to estimate. With best.cost 10, 2 to the portal and 3 beyond it, both
                // cost and total are 15.
                const float curCost = dtVdist(best.pos, n.pos) * areaCost;
                const float endCost = dtVdist(n.pos, goalPos) * filter.getAreaCost(to.poly->getArea());
                cost = best.cost + curCost + endCost;
                heuristic = 0;
            } else {
                cost = best.cost + dtVdist(best.pos, n.pos) * areaCost;
                heuristic = dtVdist(n.pos, goalPos) * kHeuristicScale;
            }
            const float total = cost + heuristic;
            // Only a strictly cheaper way replaces what a node has; equal totals keep the first
            // one found.
            if ((n.flags & kOpen) && total >= n.total) continue;
            if ((n.flags & kClosed) && total >= n.total) continue;
            n.parent = bestNode + 1;
            // A closed node reached more cheaply is opened again and goes back on the heap.
            n.flags = static_cast<unsigned char>(n.flags & ~kClosed);
            n.cost = cost;
            n.total = total;
            if (n.flags & kOpen) {
                // The total has only gone down, so the node can only move up from where it stands.
                for (int i = 0; i < heapSize_; ++i)
                    if (heap_[size_t(i)] == nIndex) {
                        bubbleUp(i, nIndex);
                        break;
                    }
            } else {
                n.flags |= kOpen;
                push(nIndex);
            }
            if (heuristic < lastBestCost) {
                lastBestCost = heuristic;
                lastBest = nIndex;
            }
        }
    }

    // The corridor back from the best node; a corridor too long keeps its first polygons.
    int length = 0;
    // Counts the polygons from the best node back to the start, both included.
    for (int n = lastBest + 1; n; n = nodes_[size_t(n - 1)].parent) ++length;
    int node = lastBest + 1;
    int write = length;
    // Parents lead backwards, so the surplus is dropped from the goal end: a length of 1030 with
    // room for 1024 skips six nodes. The loop below then fills `path` from the back.
    for (; write > maxPath; --write) node = nodes_[size_t(node - 1)].parent;
    for (int i = write - 1; i >= 0; --i) {
        path[i] = polys_[size_t((node - 1) / kStates)].ref;
        node = nodes_[size_t(node - 1)].parent;
    }
    r.count = write;
    // Speaks of the search alone; a corridor shortened for lack of room does not set it.
    r.partial = lastBest / kStates != goal;
    return r;
}

// Takes the first match, which is enough because build gives all links between the same two
// polygons one portal. Null means they are not neighbours.
const NavSearch::Link* NavSearch::linkBetween(int from, int to) const {
    const Poly& p = polys_[size_t(from)];
    for (int k = p.firstLink; k < p.firstLink + p.linkCount; ++k)
        if (links_[size_t(k)].to == to) return &links_[size_t(k)];
    return nullptr;
}

bool NavSearch::closestOnBoundary(int index, const float* pos, float* closest) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRefUnsafe(polys_[size_t(index)].ref, &tile, &poly);
    const int nv = poly->vertCount;
    if (nv < 1) return false;
    float verts[DT_VERTS_PER_POLYGON * 3], edged[DT_VERTS_PER_POLYGON], edget[DT_VERTS_PER_POLYGON];
    for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    // Works in the ground plan. A position inside the polygon comes back unchanged, its height
    // included; one outside moves to the closest point of the nearest edge.
    if (dtDistancePtPolyEdgesSqr(pos, verts, nv, edged, edget)) {
        dtVcopy(closest, pos);
        return true;
    }
    int nearest = 0;
    for (int i = 1; i < nv; ++i)
        if (edged[i] < edged[nearest]) nearest = i;
    dtVlerp(closest, &verts[nearest * 3], &verts[((nearest + 1) % nv) * 3], edget[nearest]);
    return true;
}

// Detour's funnel over the portals kept with the links. A corner is appended unless it is within
// Detour's tolerance of the last one; the end corner, or a full buffer, stops the walk.
int NavSearch::straightPath(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize,
                            float* corners, int maxCorners) const {
    if (!mesh_ || pathSize <= 0 || maxCorners <= 0 || !dtVisfinite(startPos) || !dtVisfinite(endPos))
        return 0;
    // A buffer kept between calls, so a path of ordinary length need not allocate.
    std::vector<int>& index = corridor_;
    index.resize(size_t(pathSize));
    for (int i = 0; i < pathSize; ++i) {
        index[size_t(i)] = indexOf(path[i]);
        if (index[size_t(i)] < 0) return 0;
    }
    int count = 0;
    bool stop = false;
    // Appends, or replaces a corner at the same place; false once the walk must stop.
    auto append = [&](const float* pos, bool end) {
        // Returning true here lets the walk go on from a corner that is already stored, without
        // listing it twice.
        if (count > 0 && dtVequal(&corners[(count - 1) * 3], pos)) return true;
        dtVcopy(&corners[count * 3], pos);
        ++count;
        stop = count >= maxCorners || end;
        return !stop;
    };
    float start[3], end[3];
    if (!closestOnBoundary(index[0], startPos, start) ||
        !closestOnBoundary(index[size_t(pathSize - 1)], endPos, end))
        return 0;
    // With room for a single corner the walk is over after the start.
    if (!append(start, false)) return count;
    if (pathSize > 1) {
        // The funnel opens from the apex, the last fixed corner, to one point on each side. The
        // indices remember which portal each side came from, so the walk can restart there. Both
        // sides begin at the apex, so the first portal used may set them freely.
        float apex[3], portalLeft[3], portalRight[3];
        dtVcopy(apex, start);
        dtVcopy(portalLeft, apex);
        dtVcopy(portalRight, apex);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        bool leftIsEnd = false, rightIsEnd = false;
        // Every restart adds a corner, so the walk ends; the cap only guards that reasoning.
        long steps = 0;
        const long maxSteps = long(pathSize) * long(maxCorners + 1);
        // Round i handles the portal between polygons i and i + 1. The last round uses the end
        // point as a portal of no width, so it goes through the same tests.
        for (int i = 0; i < pathSize && ++steps <= maxSteps; ++i) {
            float left[3], right[3];
            if (i + 1 < pathSize) {
                const Link* link = linkBetween(index[size_t(i)], index[size_t(i + 1)]);
                if (!link) {
                    // A break in the corridor: it ends on this polygon.
                    if (closestOnBoundary(index[size_t(i)], endPos, end)) append(end, false);
                    return count;
                }
                dtVcopy(left, link->left);
                dtVcopy(right, link->right);
                // Starting right at the first portal, go on to the next.
                float t;
                if (i == 0 && dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
            } else {
                dtVcopy(left, end);
                dtVcopy(right, end);
            }
            // Passes when the new right point does not widen the funnel. If it also stays on its
            // own side of the left edge, the right side moves in; if it crosses over, the left
            // point is a corner the path must turn round.
            if (dtTriArea2D(apex, portalRight, right) <= 0.0f) {
                if (dtVequal(apex, portalRight) || dtTriArea2D(apex, portalLeft, right) > 0.0f) {
                    dtVcopy(portalRight, right);
                    rightIsEnd = i + 1 >= pathSize;
                    rightIndex = i;
                } else {
                    dtVcopy(apex, portalLeft);
                    apexIndex = leftIndex;
                    if (!append(apex, leftIsEnd)) return count;
                    dtVcopy(portalLeft, apex);
                    dtVcopy(portalRight, apex);
                    leftIndex = rightIndex = apexIndex;
                    // The walk resumes just after the portal the corner came from: a left point
                    // set in round 3 and crossed in round 7 sends the loop back to round 4.
                    i = apexIndex;
                    continue;
                }
            }
            // The mirror image for the left side, with the signs reversed; a crossing here makes
            // the right point the corner.
            if (dtTriArea2D(apex, portalLeft, left) >= 0.0f) {
                if (dtVequal(apex, portalLeft) || dtTriArea2D(apex, portalRight, left) < 0.0f) {
                    dtVcopy(portalLeft, left);
                    leftIsEnd = i + 1 >= pathSize;
                    leftIndex = i;
                } else {
                    dtVcopy(apex, portalRight);
                    apexIndex = rightIndex;
                    if (!append(apex, rightIsEnd)) return count;
                    dtVcopy(portalLeft, apex);
                    dtVcopy(portalRight, apex);
                    leftIndex = rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    // There is still room, since a full buffer has returned above. If the last corner already lies
    // on the end point, nothing is added.
    append(end, true);
    return count;
}

} // namespace nh
