// The generated meshes: well-formed, facing outwards, of the sizes scenes expect.
#include <gtest/gtest.h>

#include <cmath>

#include "core/asset.h"
#include "engine/render/bounds.h"
#include "engine/render/primitives.h"
#include "engine/render/render_assets.h"
#include "engine/render/static_batches.h"

namespace nh {
namespace {

// Tests the generated meshes from two sides. The table-driven tests look each mesh up by name in
// the AssetRegistry, which the suite's set-up fills beforehand, and compare it with its row of
// expected size and volume. The builder tests call the primitives functions directly and so need
// no registration. Volume is measured from the triangles themselves, which makes it a check of
// winding as well as of shape.
constexpr float Pi = 3.14159265f;

// Six times the volume, by the divergence theorem: positive only if the faces point outwards.
float signedVolume(const Mesh& m) {
    double v = 0;
    // Each triangle adds the signed volume, times six, of the tetrahedron it forms with the
    // origin; on a closed mesh the parts outside the solid cancel. Writing i + 2 < size also copes
    // with an empty index list, where size - 2 would wrap round.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        v += glm::dot(m.vertices[m.indices[i]],
                      glm::cross(m.vertices[m.indices[i + 1]], m.vertices[m.indices[i + 2]]));
    // Dividing by 6 gives the volume itself, which can be compared directly with Shape::volume.
    return float(v / 6);
}

struct Shape {
    const char* name;
    Vec3 size;    // of the bounding box
    float volume; // 0 for open meshes
};

// Curved solids have radius 0.5, hence Pi * 0.25 for a cross-section. The capsule is a cylinder of
// height 1 plus one whole sphere from its two caps: 0.785 + 0.524 = 1.309.
const Shape Shapes[] = {
    {"Cube", {1, 1, 1}, 1},
    {"Plane", {10, 0, 10}, 0},
    {"Quad", {1, 1, 0}, 0},
    {"Cylinder", {1, 2, 1}, Pi * 0.25f * 2},
    {"Sphere", {1, 1, 1}, 4.0f / 3 * Pi * 0.125f},
    {"Capsule", {1, 2, 1}, Pi * 0.25f * 1 + 4.0f / 3 * Pi * 0.125f},
    {"Cone", {1, 1, 1}, Pi * 0.25f / 3},
    {"Beam", {1, 1, 1}, 0},
};

class Primitives : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerRenderAssets(); }
};

TEST_F(Primitives, AreWellFormedMeshes) {
    for (const Shape& s : Shapes) {
        SCOPED_TRACE(s.name);
        auto m = AssetRegistry::instance().find<Mesh>(s.name);
        // An ASSERT, because the next line dereferences the mesh.
        ASSERT_NE(m, nullptr);
        const size_t n = m->vertices.size();
        ASSERT_GT(n, 0u);
        EXPECT_EQ(m->normals.size(), n);
        EXPECT_EQ(m->uvs.size(), n);
        EXPECT_EQ(m->colors.size(), n);
        ASSERT_EQ(m->indices.size() % 3, 0u);
        for (uint32_t i : m->indices) ASSERT_LT(i, n);
        for (const Vec3& normal : m->normals) ASSERT_NEAR(glm::length(normal), 1, 1e-4f);
        for (const Vec2& uv : m->uvs) {
            ASSERT_GE(uv.x, 0);
            ASSERT_LE(uv.x, 1);
            ASSERT_GE(uv.y, 0);
            ASSERT_LE(uv.y, 1);
        }
    }
}

TEST_F(Primitives, TrianglesTurnTheirFrontToTheirNormals) {
    for (const Shape& s : Shapes) {
        SCOPED_TRACE(s.name);
        auto m = AssetRegistry::instance().find<Mesh>(s.name);
        int wrong = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
            const Vec3 face = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
            if (glm::length(face) < 1e-7f) continue; // the point of a cone or a pole
            // The sum of the three corner normals stands for the direction of a smooth surface.
            // Counting the bad triangles gives one failure per shape instead of one per triangle.
            wrong += glm::dot(face, m->normals[a] + m->normals[b] + m->normals[c]) <= 0;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Primitives, HaveTheExpectedSizeAndVolume) {
    for (const Shape& s : Shapes) {
        SCOPED_TRACE(s.name);
        auto m = AssetRegistry::instance().find<Mesh>(s.name);
        const Bounds b = meshBounds(*m);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(b.max[axis] - b.min[axis], s.size[axis], 1e-4f) << axis;
        // Tessellated curves fall a little short of the true volume.
        if (s.volume > 0) {
            // Three percent of the sphere's 0.524 allows an error of about 0.016.
            EXPECT_NEAR(signedVolume(*m), s.volume, s.volume * 0.03f);
        }
    }
}

TEST(PrimitiveBuilders, QuadFacesACameraLookingAlongZ) {
    auto q = primitives::quad(2);
    for (const Vec3& n : q->normals) EXPECT_EQ(n, Vec3(0, 0, -1));
    const Bounds b = meshBounds(*q);
    EXPECT_EQ(b.min, Vec3(-1, -1, 0));
    EXPECT_EQ(b.max, Vec3(1, 1, 0));
}

TEST(PrimitiveBuilders, TooFewSegmentsStillMakeASolid) {
    // One segment, or none, cannot enclose any space, so a positive volume shows that the builders
    // raise such counts.
    auto c = primitives::cylinder(0.5f, 2, 1);
    EXPECT_GT(signedVolume(*c), 0);
    auto s = primitives::sphere(0.5f, 0, 0);
    EXPECT_GT(signedVolume(*s), 0);
}

} // namespace
} // namespace nh
