/*
 * Takes a serialized Detour tile apart and tells whether its counts, offsets and indices hold
 * together, without giving it to Detour. navTileIsSound drives the work: the header is copied and
 * identified, layOut turns the claimed counts into byte offsets, then five passes go over the
 * arrays and stop at the first fault. The record readers check no ranges, so no record may be read
 * before layOut has returned true. Later passes rely on what earlier ones proved, so their order
 * matters.
 */
#include "engine/nav/nav_tile_check.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>

namespace nh {

namespace {

// Reads the tile as Detour lays it out, copying each record so a misaligned blob is no fault.
class TileReader {
public:
    explicit TileReader(const std::vector<uint8_t>& data) : data_(data) {}

    bool readHeader() {
        if (data_.size() < sizeof(dtMeshHeader)) return false;
        std::memcpy(&h, data_.data(), sizeof(h));
        return true;
    }

    // Offsets of each array, or false when the header claims more than the blob holds.
    bool layOut() {
        // A negative count would become a huge size_t below. The cap of 1 << 24 also keeps three
        // floats per corner, at most 50,331,648, within the int that vertCoord and detailVertCoord
        // convert their index to.
        int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
        for (int c : counts)
            if (c < 0 || c > (1 << 24)) return false;
        // The arrays follow one another in Detour's order, each starting where the last one ended,
        // so a line moved or left out shifts every offset after it.
        size_t at = align(sizeof(dtMeshHeader));
        verts_ = at, at += align(sizeof(float) * 3 * size_t(h.vertCount));
        polys_ = at, at += align(sizeof(dtPoly) * size_t(h.polyCount));
        // The links take up room but get no offset, as Detour fills them in itself when the tile
        // is added.
        at += align(sizeof(dtLink) * size_t(h.maxLinkCount));
        details_ = at, at += align(sizeof(dtPolyDetail) * size_t(h.detailMeshCount));
        detailVerts_ = at, at += align(sizeof(float) * 3 * size_t(h.detailVertCount));
        detailTris_ = at, at += align(4 * size_t(h.detailTriCount));
        nodes_ = at, at += align(sizeof(dtBVNode) * size_t(h.bvNodeCount));
        cons_ = at, at += align(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
        return at <= data_.size();
    }

    dtPoly poly(int i) const { return record<dtPoly>(polys_, i); }
    dtPolyDetail detail(int i) const { return record<dtPolyDetail>(details_, i); }
    dtBVNode node(int i) const { return record<dtBVNode>(nodes_, i); }
    dtOffMeshConnection con(int i) const { return record<dtOffMeshConnection>(cons_, i); }
    const uint8_t* detailTri(int i) const { return data_.data() + detailTris_ + size_t(i) * 4; }
    // The index counts single floats, not corners: the y of corner 2 is i = 2 * 3 + 1 = 7.
    float vertCoord(size_t i) const { return record<float>(verts_, int(i)); }
    float detailVertCoord(size_t i) const { return record<float>(detailVerts_, int(i)); }

    dtMeshHeader h{};

private:
    // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
    static size_t align(size_t n) { return (n + 3) & ~size_t(3); }
    template <class T> T record(size_t base, int i) const {
        T out;
        std::memcpy(&out, data_.data() + base + size_t(i) * sizeof(T), sizeof(T));
        return out;
    }

    // Held by reference, so the blob must outlive the reader and keep its size: the offsets are
    // worked out once.
    const std::vector<uint8_t>& data_;
    size_t verts_ = 0, polys_ = 0, details_ = 0, detailVerts_ = 0, detailTris_ = 0, nodes_ = 0, cons_ = 0;
};

bool finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Returns false so that a check can name its fault and fail in one statement; a null `why` drops
// the text.
bool refuse(std::string* why, const char* fault) {
    if (why) *why = fault;
    return false;
}

// With 10 polygons and 2 off-mesh links, offMeshBase must be 8: polygons 0 to 7 are ground, 8 and
// 9 are links. The later passes count on this split.
bool polysAreSound(const TileReader& t, std::string* why) {
    const dtMeshHeader& h = t.h;
    // Detour puts the ground polygons first and one polygon per off-mesh link after them.
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.polyCount - h.offMeshBase != h.offMeshConCount)
        return refuse(why, "its off-mesh links do not match its polygons");
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly p = t.poly(i);
        const bool link = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        if (p.getType() != DT_POLYTYPE_GROUND && !link) return refuse(why, "a polygon has an unknown type");
        if (link != (i >= h.offMeshBase)) return refuse(why, "an off-mesh polygon is out of place");
        // An off-mesh polygon has just its two ends. The upper limit for ground polygons is the
        // size of Detour's verts and neis arrays, which the loop below indexes.
        if (link ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON))
            return refuse(why, "a polygon has a wrong number of corners");
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return refuse(why, "a polygon's corner is past the tile");
            // A neighbour within the tile is stored as its index plus one, with 0 for none, so
            // with 10 polygons the value 10 is valid and means polygon 9. With DT_EXT_LINK set,
            // the low byte is instead one of the eight tile sides, 0 to 7.
            const unsigned nei = p.neis[j];
            if (nei & DT_EXT_LINK ? (nei & 0xff) > 7 : nei > unsigned(h.polyCount))
                return refuse(why, "a polygon's neighbour is past the tile");
        }
    }
    return true;
}

bool detailIsSound(const TileReader& t, std::string* why) {
    const dtMeshHeader& h = t.h;
    if (h.detailMeshCount < h.offMeshBase) return refuse(why, "a polygon has no detail mesh");
    for (int i = 0; i < h.offMeshBase; ++i) {
        const dtPoly p = t.poly(i);
        const dtPolyDetail d = t.detail(i);
        // The sums are made in 64 bits because the bases are unsigned 32-bit values: a base of
        // 4294967295 plus 1 would wrap to 0 and pass.
        if (int64_t(d.vertBase) + d.vertCount > h.detailVertCount ||
            int64_t(d.triBase) + d.triCount > h.detailTriCount)
            return refuse(why, "a detail mesh is past its arrays");
        for (int k = 0; k < d.triCount; ++k) {
            const uint8_t* tri = t.detailTri(int(d.triBase) + k);
            // Corner numbers run through the polygon's own corners first, then its extra detail
            // vertices: with 4 and 2 of them, 0 to 5 are valid and 6 is refused.
            for (int c = 0; c < 3; ++c)
                if (tri[c] >= p.vertCount + d.vertCount)
                    return refuse(why, "a detail triangle is past its mesh");
        }
    }
    return true;
}

// Node 3 holding -4 sends a walk on to node 7. Landing exactly on bvNodeCount is allowed, as that
// ends the walk, and since an inner node's value is negative each jump goes forward. The 64-bit
// subtraction keeps the most negative int from overflowing.
bool treeIsSound(const TileReader& t, std::string* why) {
    const dtMeshHeader& h = t.h;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const dtBVNode n = t.node(i);
        // A leaf names its polygon; an inner node the distance to the node after its subtree.
        if (n.i >= 0 ? n.i >= h.polyCount : int64_t(i) - n.i > h.bvNodeCount)
            return refuse(why, "a bounding-volume node is past the tile");
    }
    return true;
}

bool linksAreSound(const TileReader& t, std::string* why) {
    const dtMeshHeader& h = t.h;
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection c = t.con(i);
        // Links and their polygons run in step: with offMeshBase 8, link 1 must name polygon 9.
        if (c.poly != unsigned(h.offMeshBase + i))
            return refuse(why, "an off-mesh link names a wrong polygon");
        if (!finite(c.pos, 6) || !std::isfinite(c.rad) || c.rad < 0)
            return refuse(why, "an off-mesh link is not a finite place");
    }
    return true;
}

bool numbersAreFinite(const TileReader& t, std::string* why) {
    const dtMeshHeader& h = t.h;
    // Finiteness is tested as well as sign, because a NaN is not less than zero and would slip
    // through a plain comparison.
    const float scalars[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
    if (!finite(h.bmin, 3) || !finite(h.bmax, 3) || !finite(scalars, 4) || h.bvQuantFactor < 0)
        return refuse(why, "its bounds are not finite");
    for (size_t i = 0; i < size_t(h.vertCount) * 3; ++i)
        if (!std::isfinite(t.vertCoord(i))) return refuse(why, "a corner is not a finite place");
    for (size_t i = 0; i < size_t(h.detailVertCount) * 3; ++i)
        if (!std::isfinite(t.detailVertCoord(i))) return refuse(why, "a detail corner is not a finite place");
    return true;
}

} // namespace

// `why` is written on failure and left as it was on success.
bool navTileIsSound(const std::vector<uint8_t>& data, std::string* why) {
    TileReader t(data);
    if (!t.readHeader()) return refuse(why, "it is shorter than its header");
    if (t.h.magic != DT_NAVMESH_MAGIC || t.h.version != DT_NAVMESH_VERSION)
        return refuse(why, "it is not navigation data of this version");
    if (!t.layOut()) return refuse(why, "it is shorter than its header claims");
    // Detour threads its free list through the links from the last one down.
    if (t.h.maxLinkCount < 1) return refuse(why, "it has no room for links");
    // The && chain stops at the first failing pass. detailIsSound must come after polysAreSound,
    // since it reads polygons up to offMeshBase, which is known to be in range only then.
    return numbersAreFinite(t, why) && polysAreSound(t, why) && detailIsSound(t, why) &&
           treeIsSound(t, why) && linksAreSound(t, why);
}

} // namespace nh
