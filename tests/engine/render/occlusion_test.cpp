// Occlusion culling: what a wall hides is left out, what shows past its edge or in front is not.
#include <bit>

#include "engine/render/occlusion.h"
#include "render_fixture.h"

namespace nh::test {
namespace {

Bounds box(Vec3 centre, Vec3 size) {
    Bounds b;
    b.add(centre - size * 0.5f);
    b.add(centre + size * 0.5f);
    return b;
}

TEST(Occlusion, AWallHidesWhatIsWhollyBehindIt) {
    const Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9, 0.3f, 100.0f);
    auto cube = primitives::box();
    const std::vector<uint8_t> edges = outerEdges(*cube);
    struct Case {
        const char* what;
        Bounds target;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"behind the middle", box({0, 0, 10}, Vec3(1)), false},
        {"behind, bigger than the wall's reach", box({0, 0, 10}, Vec3(12, 1, 1)), true},
        {"past the wall's edge", box({5, 0, 10}, Vec3(1)), true},
        {"in front of it", box({0, 0, 3}, Vec3(1)), true},
        {"touching its face", box({0, 0, 4.5f}, Vec3(1)), true},
        {"around the camera", box({0, 0, 0}, Vec3(2)), true},
    };
    for (bool seenFromBehind : {false, true}) {
        // The camera looks at the wall from the front, or turned round from the far side.
        const Mat4 view =
            seenFromBehind ? glm::lookAtLH(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0)) : Mat4(1);
        OcclusionBuffer buffer;
        buffer.begin(projection * view, 320, 180);
        buffer.addOccluder(*cube, glm::scale(glm::translate(Mat4(1), Vec3(0, 0, 5)), Vec3(4, 3, 0.2f)),
                           &edges);
        for (const Case& c : cases) {
            if (seenFromBehind) continue;
            EXPECT_EQ(buffer.visible(c.target), c.visible) << c.what;
        }
        if (seenFromBehind) {
            EXPECT_FALSE(buffer.visible(box({0, 0, 0}, Vec3(1)))) << "hidden from the far side too";
            EXPECT_TRUE(buffer.visible(box({0, 0, 7}, Vec3(1))));
        }
    }
}

TEST(Occlusion, FacesEndAtTheirOuterEdgesOnly) {
    // A box's faces are two triangles each: the diagonal between them is inside the face.
    const std::vector<uint8_t> edges = outerEdges(*primitives::box());
    ASSERT_EQ(edges.size(), 12u);
    for (uint8_t e : edges) EXPECT_EQ(std::popcount(unsigned(e)), 2);
    for (uint8_t e : outerEdges(*primitives::cylinder(0.5f, 1, 8))) EXPECT_NE(e, 0);
}

TEST(Occlusion, NothingIsHiddenBeforeAnyOccluder) {
    OcclusionBuffer buffer;
    buffer.begin(glm::perspectiveLH_NO(1.0f, 1.0f, 0.3f, 100.0f), 100, 100);
    EXPECT_TRUE(buffer.visible(box({0, 0, 50}, Vec3(0.1f))));
}

TEST(Occlusion, AGapNarrowerThanATexelStillShowsWhatIsBehind) {
    // Two walls with a slit between them: the slit is a fraction of a texel wide.
    const Mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    OcclusionBuffer buffer;
    buffer.begin(viewProjection, 64, 64, 64);
    auto cube = primitives::box();
    const std::vector<uint8_t> edges = outerEdges(*cube);
    buffer.addOccluder(*cube, glm::scale(glm::translate(Mat4(1), Vec3(-1.51f, 0, 5)), Vec3(3, 6, 0.2f)),
                       &edges);
    buffer.addOccluder(*cube, glm::scale(glm::translate(Mat4(1), Vec3(1.51f, 0, 5)), Vec3(3, 6, 0.2f)),
                       &edges);
    EXPECT_TRUE(buffer.visible(box({0, 0, 20}, Vec3(0.02f, 1, 0.02f))));
    EXPECT_FALSE(buffer.visible(box({-1.5f, 0, 20}, Vec3(0.5f))));
}

} // namespace
} // namespace nh::test
