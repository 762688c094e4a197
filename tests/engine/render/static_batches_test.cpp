// Static batches: a surface that repeats per metre keeps its texture's size on pieces of any
// size; other surfaces keep the texture stretched once over each face.
#include <gtest/gtest.h>

#include <algorithm>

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
        ASSERT_EQ(batcher.batchList().size(), 1u);
        const Mesh& mesh = *batcher.batchList()[0]->mesh;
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

} // namespace
} // namespace nh::test
