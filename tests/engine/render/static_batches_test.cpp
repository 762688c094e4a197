// Static batches: a surface that repeats per metre keeps its texture's size on pieces of any
// size; other surfaces keep the texture stretched once over each face.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/static_batches.h"
#include "render_fixture.h"

namespace nh::test {
namespace {

// The span of u and v over the batch's corners whose normal is `normal`.
Vec2 uvSpan(const Mesh& m, const Vec3& normal) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < m.vertices.size(); ++i)
        if (glm::length(m.normals[i] - normal) < 1e-3f) {
            lo = glm::min(lo, m.uvs[i]);
            hi = glm::max(hi, m.uvs[i]);
        }
    return hi - lo;
}

TEST(StaticBatchTiling, PerMetreSurfacesSpanTheirFacesInMetres) {
    struct Case {
        const char* what;
        bool perMetre;
        Vec3 scale;
        Vec2 front, top; // the uv spans on the +z and +y faces
    };
    const Case cases[] = {
        {"a wall per metre", true, {4, 2.5f, 0.2f}, {4, 2.5f}, {4, 0.2f}},
        {"a lintel per metre", true, {1.4f, 0.5f, 0.2f}, {1.4f, 0.5f}, {1.4f, 0.2f}},
        {"a floor per metre", true, {6, 0.2f, 5}, {6, 0.2f}, {6, 5}},
        {"a wall per face", false, {4, 2.5f, 0.2f}, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderWorld rw;
        auto m = flatMaterial({1, 1, 1, 1});
        m->worldTiling = c.perMetre;
        MeshRenderer* r = rw.box(Vec3(3, 1, 2), m, c.scale, 0, true);
        StaticBatcher batcher;
        batcher.update({r});
        // A piece bigger than a batch's cube comes in several cuts: look at them all together.
        ASSERT_FALSE(batcher.batchList().empty());
        Mesh mesh;
        for (const StaticBatch* b : batcher.batchList()) {
            mesh.vertices.insert(mesh.vertices.end(), b->mesh->vertices.begin(), b->mesh->vertices.end());
            mesh.normals.insert(mesh.normals.end(), b->mesh->normals.begin(), b->mesh->normals.end());
            mesh.uvs.insert(mesh.uvs.end(), b->mesh->uvs.begin(), b->mesh->uvs.end());
        }
        const Vec2 front = uvSpan(mesh, {0, 0, 1}), top = uvSpan(mesh, {0, 1, 0});
        // Which of u and v runs along which edge is the cube's own business.
        auto same = [](Vec2 a, Vec2 b) {
            return (std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f) ||
                   (std::abs(a.x - b.y) < 1e-3f && std::abs(a.y - b.x) < 1e-3f);
        };
        EXPECT_TRUE(same(front, c.front)) << front.x << " x " << front.y;
        EXPECT_TRUE(same(top, c.top)) << top.x << " x " << top.y;
    }
}

float area(const Mesh& m) {
    float a = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 p = m.vertices[m.indices[t]], q = m.vertices[m.indices[t + 1]],
                   r = m.vertices[m.indices[t + 2]];
        a += 0.5f * glm::length(glm::cross(q - p, r - p));
    }
    return a;
}

TEST(StaticBatchCuts, BigPiecesAreCutIntoTheCubesTheyCross) {
    struct Case {
        const char* what;
        Vec3 position, scale;
        bool mirrored;
        size_t batches;
    };
    const float C = StaticBatcher::CutSize;
    const Case cases[] = {
        {"a box within one cube", {0.5f, 0.5f, 0.5f}, {1, 1, 1}, false, 1},
        {"a box across a cube's face, but small", {C, 0.5f, 0.5f}, {1, 1, 1}, false, 1},
        {"a wall just short of the cut size", {C, 1, 0.5f}, {0.98f * C, 2, 0.1f}, false, 1},
        // One batch per cube and facing. Top and bottom in six cubes each, the near ends in two
        // and three; the far ends lie on the next cubes' faces and go to them.
        {"a floor of three by two cubes",
         {1.5f * C, 0.1f, C},
         {3 * C, 0.1f, 2 * C},
         false,
         6 * 2 + 2 * 2 + 3 * 2},
        // Front and back in two cubes each, the top in the two above, the bottom in two; the ends.
        {"a wall ending on the cubes' faces", {C, 0.5f * C, 0.1f}, {2 * C, C, 0.1f}, false, 2 * 4 + 2},
        {"a mirrored wall", {C, 0.5f * C, 0.1f}, {-2 * C, C, 0.1f}, true, 2 * 4 + 2},
        // Five cubes along x, two across z = 0: top and bottom in all ten, each long side in the
        // five of its own row, each end in two.
        {"a long slab off the grid, across z = 0 too",
         {0.3f, 0.4f, 0.2f},
         {4 * C, 0.2f, 0.5f},
         false,
         10 * 2 + 5 * 2 + 2 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderWorld rw;
        MeshRenderer* r = rw.box(c.position, flatMaterial({1, 1, 1, 1}), c.scale, 0, true);
        StaticBatcher batcher;
        batcher.update({r});
        const auto& list = batcher.batchList();
        EXPECT_EQ(list.size(), c.batches);
        float total = 0;
        int members = 0;
        std::set<int> cutIds;
        for (const StaticBatch* b : list) {
            const Mesh& m = *b->mesh;
            total += area(m);
            members += b->members;
            cutIds.insert(b->cutMembers.begin(), b->cutMembers.end());
            if (c.batches > 1) {
                const Vec3 size = b->bounds.max - b->bounds.min;
                EXPECT_LE(std::max({size.x, size.y, size.z}), C + 1e-3f) << "a cut stays within its cube";
            }
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                const uint32_t i = m.indices[t];
                const Vec3 p = m.vertices[i], q = m.vertices[m.indices[t + 1]],
                           s = m.vertices[m.indices[t + 2]];
                const Vec3 facing = glm::cross(q - p, s - p);
                EXPECT_GT(glm::length(facing), 1e-6f) << "no sliver triangles";
                // In the engine's left-handed world a triangle's cross product points the way it faces.
                EXPECT_GT(glm::dot(facing, m.normals[i]), 0) << "a cut keeps its facing";
            }
        }
        const Vec3 e = glm::abs(c.scale);
        EXPECT_NEAR(total, 2 * (e.x * e.y + e.y * e.z + e.x * e.z), 1e-2f) << "no surface lost or doubled";
        EXPECT_EQ(members + int(cutIds.size()), 1) << "one renderer, however many cuts";
        EXPECT_EQ(batcher.cutRenderers(), c.batches > 1 ? 1 : 0);
    }
}

TEST(StaticBatchCuts, CutCornersTakeTheAttributesBetween) {
    // One triangle across the plane x = C: its cut corner on the plane lies halfway along
    // both the position and the colour, normal and texture coordinate.
    const float C = StaticBatcher::CutSize;
    Mesh tri;
    tri.vertices = {Vec3(0.5f * C, 0.1f, 0.1f), Vec3(1.5f * C, 0.1f, 0.1f), Vec3(0.5f * C, 0.2f, 0.1f)};
    tri.normals = {Vec3(0, 0, -1), Vec3(0, 0, -1), Vec3(0, 0, -1)};
    tri.uvs = {Vec2(0), Vec2(1, 0), Vec2(0, 1)};
    tri.colors = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, Color{1, 0, 0, 1}};
    tri.indices = {0, 1, 2};
    const auto cuts = cutIntoCells(tri, Mat4(1), C);
    ASSERT_EQ(cuts.size(), 2u);
    const int facesMinusZ = 5;
    const Mesh& right = *cuts.at({1, 0, 0, facesMinusZ});
    bool found = false;
    for (size_t i = 0; i < right.vertices.size(); ++i)
        if (std::abs(right.vertices[i].x - C) < 1e-5f && std::abs(right.vertices[i].y - 0.1f) < 1e-5f) {
            found = true;
            EXPECT_NEAR(right.uvs[i].x, 0.5f, 1e-5f);
            EXPECT_NEAR(right.colors[i].r, 0.5f, 1e-5f);
            EXPECT_NEAR(right.colors[i].b, 0.5f, 1e-5f);
            EXPECT_NEAR(right.normals[i].z, -1, 1e-5f);
        }
    EXPECT_TRUE(found);
    EXPECT_NEAR(area(*cuts.at({0, 0, 0, facesMinusZ})) + area(right), area(tri), 1e-5f);
}

} // namespace
} // namespace nh::test
