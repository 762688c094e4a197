/*
 * Bakes the test house into Detour tiles, damages the first tile in one way at a time, and expects
 * both the direct check and the mesh loader to refuse it with a reason. A small editor finds the
 * records to damage by recomputing Detour's block layout from the counts in the tile's header. The
 * damage goes into a fresh copy of the baked tiles for each case, and the untouched tiles must
 * still load at the end. A second test leaves the tiles intact and lowers the layout's polygon
 * limit instead.
 */
#include "engine/nav/nav_tile_check.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/nav/nav_fixtures.h"
#include "engine/nav/nav_mesh.h"

namespace nh {
namespace {

// Edits one record of a baked tile in place, as a damaged cache would hold it.
class TileEditor {
public:
    // The header is copied once, so the offsets below keep following the baked counts even after
    // header() has overwritten them in the buffer. The buffer must hold a whole header and outlive
    // the editor, which keeps a reference to it.
    explicit TileEditor(std::vector<uint8_t>& d) : d_(d) { std::memcpy(&h, d.data(), sizeof h); }

    // Works on a copy and writes it back, because a spot in a byte buffer need not be aligned for
    // T. T must be trivially copyable, and the caller's index must lie within the baked count.
    template <class T> void edit(size_t at, const std::function<void(T&)>& change) {
        T rec;
        std::memcpy(&rec, d_.data() + at, sizeof rec);
        change(rec);
        std::memcpy(d_.data() + at, &rec, sizeof rec);
    }
    void header(const std::function<void(dtMeshHeader&)>& f) { edit<dtMeshHeader>(0, f); }
    void poly(int i, const std::function<void(dtPoly&)>& f) { edit<dtPoly>(polys() + i * sizeof(dtPoly), f); }
    void detail(int i, const std::function<void(dtPolyDetail&)>& f) {
        edit<dtPolyDetail>(details() + i * sizeof(dtPolyDetail), f);
    }
    void node(int i, const std::function<void(dtBVNode&)>& f) {
        edit<dtBVNode>(nodes() + i * sizeof(dtBVNode), f);
    }
    // Counts floats, not corners: i = 4 is the y of the second corner (1 * 3 + 1).
    void vertex(int i, float v) { std::memcpy(d_.data() + verts() + i * sizeof(float), &v, sizeof v); }

    dtMeshHeader h;

private:
    // Rounds up to a multiple of four, as Detour pads its blocks: 13 becomes 16, and 16 stays 16.
    static size_t align(size_t n) { return (n + 3) & ~size_t(3); }
    size_t verts() const { return align(sizeof(dtMeshHeader)); }
    size_t polys() const { return verts() + align(12 * size_t(h.vertCount)); }
    // The links lie between the polygons and the detail meshes, so their space counts although no
    // case edits one.
    size_t details() const {
        return polys() + align(sizeof(dtPoly) * size_t(h.polyCount)) +
               align(sizeof(dtLink) * size_t(h.maxLinkCount));
    }
    size_t nodes() const {
        return details() + align(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
               align(12 * size_t(h.detailVertCount)) + align(4 * size_t(h.detailTriCount));
    }
    std::vector<uint8_t>& d_;
};

TEST(NavTileCheck, RefusesEveryIndexPastItsArray) {
    const NavBuildSettings settings;
    auto mesh = NavMesh::build(test::House::geometry(), settings);
    ASSERT_TRUE(mesh);
    const std::vector<NavTile> baked = mesh->tiles();
    ASSERT_FALSE(baked.empty());

    struct Case {
        const char* name;
        std::function<void(TileEditor&)> damage;
    };
    // Several cases use the smallest bad value, so that an off-by-one in the check shows: with N
    // corners the valid indices are 0 to N - 1, and the case writes N.
    const std::vector<Case> cases = {
        {"no links", [](TileEditor& t) { t.header([](dtMeshHeader& h) { h.maxLinkCount = 0; }); }},
        {"negative count", [](TileEditor& t) { t.header([](dtMeshHeader& h) { h.detailTriCount = -1; }); }},
        {"more polygons than bytes",
         [](TileEditor& t) { t.header([](dtMeshHeader& h) { h.polyCount += 1000; }); }},
        {"no detail meshes", [](TileEditor& t) { t.header([](dtMeshHeader& h) { h.detailMeshCount = 0; }); }},
        {"off-mesh base past the polygons",
         [](TileEditor& t) { t.header([](dtMeshHeader& h) { h.offMeshBase = h.polyCount + 1; }); }},
        {"infinite bounds", [](TileEditor& t) { t.header([](dtMeshHeader& h) { h.bmax[1] = INFINITY; }); }},
        {"a corner at NaN", [](TileEditor& t) { t.vertex(4, NAN); }},
        {"seven corners", [](TileEditor& t) { t.poly(0, [](dtPoly& p) { p.vertCount = 7; }); }},
        {"two corners on the ground", [](TileEditor& t) { t.poly(0, [](dtPoly& p) { p.vertCount = 2; }); }},
        {"a corner past the tile",
         [](TileEditor& t) { t.poly(0, [&](dtPoly& p) { p.verts[1] = (unsigned short)t.h.vertCount; }); }},
        {"a neighbour past the tile",
         [](TileEditor& t) {
             // Detour stores neighbours one-based, with 0 for none, so polyCount still names the
             // last polygon and polyCount + 1 is the first bad value.
             t.poly(0, [&](dtPoly& p) { p.neis[0] = (unsigned short)(t.h.polyCount + 1); });
         }},
        {"an unknown polygon type", [](TileEditor& t) { t.poly(0, [](dtPoly& p) { p.setType(2); }); }},
        {"an off-mesh polygon among the ground",
         [](TileEditor& t) { t.poly(0, [](dtPoly& p) { p.setType(DT_POLYTYPE_OFFMESH_CONNECTION); }); }},
        {"detail triangles past the array",
         [](TileEditor& t) {
             t.detail(0, [&](dtPolyDetail& d) { d.triBase = unsigned(t.h.detailTriCount); });
         }},
        {"detail corners past the array",
         [](TileEditor& t) {
             t.detail(0, [&](dtPolyDetail& d) {
                 // The count is set along with the base: a base at the end of the array with no
                 // corners to read would reach nothing.
                 d.vertBase = unsigned(t.h.detailVertCount);
                 d.vertCount = 1;
             });
         }},
        {"a tree leaf past the polygons",
         [](TileEditor& t) {
             // Leaves hold a polygon index of zero or more and inner nodes a negative escape
             // offset, so the sign picks out the leaves.
             for (int i = 0; i < t.h.bvNodeCount; ++i)
                 t.node(i, [&](dtBVNode& n) {
                     if (n.i >= 0) n.i = t.h.polyCount;
                 });
         }},
        {"a tree escape past the end",
         [](TileEditor& t) { t.node(0, [&](dtBVNode& n) { n.i = -(t.h.bvNodeCount + 1); }); }},
    };
    for (const Case& c : cases) {
        std::vector<NavTile> tiles = baked;
        TileEditor editor(tiles[0].data);
        // Without a tree, node(0) would write over whatever follows the detail triangles, or past
        // the buffer.
        ASSERT_GT(editor.h.bvNodeCount, 0) << "the tree cases need a tree";
        c.damage(editor);
        std::string why;
        EXPECT_FALSE(navTileIsSound(tiles[0].data, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        std::string error;
        EXPECT_EQ(NavMesh::fromTiles(mesh->layout(), tiles, settings, &error), nullptr) << c.name;
        EXPECT_NE(error.find("not valid navigation data"), std::string::npos) << c.name << ": " << error;
    }
    // The control: a check that refused sound tiles as well would pass all the cases above.
    for (const NavTile& t : baked) EXPECT_TRUE(navTileIsSound(t.data, nullptr));
    EXPECT_NE(NavMesh::fromTiles(mesh->layout(), baked, settings, nullptr), nullptr);
}

TEST(NavTileCheck, RefusesATileWithMorePolygonsThanTheLayoutAllows) {
    const NavBuildSettings settings;
    auto mesh = NavMesh::build(test::House::geometry(), settings);
    ASSERT_TRUE(mesh);
    NavMeshLayout layout = mesh->layout();
    int most = 0;
    for (const NavTile& t : mesh->tiles()) {
        dtMeshHeader h;
        std::memcpy(&h, t.data.data(), sizeof h);
        most = std::max(most, h.polyCount);
    }
    // One below the largest tile's count, say 39 for a tile of 40. The tiles themselves stay
    // sound, so the error must come from the limit.
    layout.maxPolysPerTile = most - 1;
    std::string error;
    EXPECT_EQ(NavMesh::fromTiles(layout, mesh->tiles(), settings, &error), nullptr);
    EXPECT_NE(error.find("more polygons"), std::string::npos) << error;
}

} // namespace
} // namespace nh
