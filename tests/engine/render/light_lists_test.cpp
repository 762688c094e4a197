// Which lamps light a draw: reach, falloff, ranking and the cap on lamps per draw.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/light_lists.h"

namespace nh::test {
namespace {

// Checks how lamps are chosen for a draw by building PlannedLight values by hand and comparing
// results with worked numbers. The falloff and reach tests pin the distance rules that the picking
// tests rest on: a lamp counts only while it is inside its range and still bright enough to show.
// The picking tests pass lights through pickLights, mostly by way of picked(), which returns
// indices into the input in the order they were chosen. That order matters, because the ranking
// tests compare it directly.
PlannedLight lamp(Vec3 at, float range, float intensity = 1) {
    PlannedLight l;
    l.position = at;
    l.range = range;
    l.color = Vec3(intensity);
    return l;
}

// No position or range is set, since only the direction the light travels matters here: straight
// down. An intensity of 0 makes it black, which the picking test uses.
PlannedLight moon(float intensity) {
    PlannedLight l;
    l.type = Light::Type::Directional;
    l.direction = Vec3(0, -1, 0);
    l.color = Vec3(0.5f, 0.6f, 1) * intensity;
    return l;
}

// A unit box at the origin: a lamp's distance to it is measured from its nearest face.
Bounds unitBox() {
    Bounds b;
    b.add(Vec3(-0.5f));
    b.add(Vec3(0.5f));
    return b;
}

// Only the first n entries of out are read back. The empty Bounds passed for the normals means the
// facing is unknown, so no lamp is dropped for lying behind a surface.
std::vector<int> picked(const std::vector<PlannedLight>& lights, const Bounds& box = unitBox()) {
    int out[MaxLightsPerDraw];
    const int n = pickLights(lights, box, Bounds{}, out);
    return std::vector<int>(out, out + n);
}

TEST(LampFalloff, InverseSquarePastAMetreAndNothingAtTheRange) {
    EXPECT_FLOAT_EQ(lampFalloff(0, 5), 1);
    // The curve is 1 / (1 + d * d): 1/2 at a distance of 1 and 1/10 at 3. A range of 100 keeps the
    // fade towards the range below the tolerance.
    EXPECT_NEAR(lampFalloff(1, 100), 0.5f, 1e-4f);
    EXPECT_NEAR(lampFalloff(3, 100), 0.1f, 1e-4f);
    EXPECT_EQ(lampFalloff(5, 5), 0);
    EXPECT_EQ(lampFalloff(6, 5), 0);
    EXPECT_EQ(lampFalloff(1, 0), 0) << "a lamp of no range lights nothing";
    // NaN fails every ordered comparison, so a bare distance >= range test would let it through.
    EXPECT_EQ(lampFalloff(NAN, 5), 0);
    // Smooth towards the range: no step where it ends.
    EXPECT_LT(lampFalloff(4.95f, 5), 1e-3f);
    // Steps of 0.25 are exact in binary, so the last comparison is between 4.75 and exactly 5,
    // where the falloff is 0.
    for (float d = 0; d < 5; d += 0.25f) EXPECT_GT(lampFalloff(d, 5), lampFalloff(d + 0.25f, 5)) << d;
}

TEST(LampReach, TheRangeOrWhereTheLampFallsUnderAShade) {
    struct Case {
        const char* what;
        float range, intensity, reach;
    };
    for (const Case& c : {
             // Two shades are 2/255, so intensity / (1 + d * d) meets that at d = sqrt(intensity *
             // 127.5 - 1). Intensity 2 gives about 15.9, so the range of 7 ends it first; 0.1
             // gives about 3.43; 0.006 makes the root's argument negative, so the reach is 0.
             Case{"a bright lamp: its range", 7, 2, 7},
             Case{"a faint glow: where it fades under two shades of 255", 50, 0.1f,
                  std::sqrt(0.1f * 127.5f - 1)},
             Case{"too faint to show at all", 5, 0.006f, 0},
             Case{"black", 5, 0, 0},
             Case{"a negative range", -2, 1, 0},
             Case{"an endless range", INFINITY, 1, 0},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(lampReach(lamp(Vec3(0), c.range, c.intensity)), c.reach, 1e-4f);
    }
}

TEST(PickLights, OnlyLampsThatVisiblyReachTheBox) {
    struct Case {
        const char* what;
        PlannedLight light;
        bool picked;
    };
    for (const Case& c : {
             // Distances run from the faces at 0.5. Beside the corner, 1.9 on two axes makes about
             // 2.69, inside 3; off the corner, 2.8 on three axes makes about 4.85, outside 4. The
             // faint lamp reaches about 1.68 but stands 3 away. The intensity of 1000 keeps
             // faintness from deciding the cases near the range.
             Case{"inside the box", lamp(Vec3(0), 1), true},
             Case{"a strong lamp just short of its range from a face", lamp(Vec3(3.49f, 0, 0), 3, 1000),
                  true},
             Case{"a strong lamp whose range ends on the face", lamp(Vec3(3.5f, 0, 0), 3, 1000), false},
             Case{"beyond its range", lamp(Vec3(0, 0, 10), 3), false},
             Case{"beside a corner, in range of the corner", lamp(Vec3(2.4f, 2.4f, 0), 3), true},
             Case{"off a corner: in range along each axis, not of the corner",
                  lamp(Vec3(3.3f, 3.3f, 3.3f), 4, 100), false},
             Case{"in range but too faint to show", lamp(Vec3(0, 0, 3.5f), 10, 0.03f), false},
             Case{"black", lamp(Vec3(0), 5, 0), false},
             Case{"the moon, far away", moon(0.3f), true},
             Case{"a black moon", moon(0), false},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(picked({c.light}).size(), c.picked ? 1u : 0u);
    }
    EXPECT_TRUE(picked({}).empty()) << "no lamps at all";
    EXPECT_TRUE(picked({lamp(Vec3(0), 5)}, Bounds{}).empty()) << "an empty box is nowhere";
}

TEST(PickLights, AFullDrawKeepsTheBrightestAndTheMoon) {
    // Twelve equal lamps at 1.5 to 12.5 from the box's face, with the moon in the middle of them.
    std::vector<PlannedLight> lights;
    // Range 20 and intensity 4 let all twelve reach the box, so only the cap leaves any out.
    for (int i = 0; i < 12; ++i) lights.push_back(lamp(Vec3(2.0f + float(i), 0, 0), 20, 4));
    lights.insert(lights.begin() + 5, moon(0.2f));
    const std::vector<int> p = picked(lights);
    // The list expected below has eight entries, so a change to MaxLightsPerDraw means rewriting
    // it.
    ASSERT_EQ(p.size(), size_t(MaxLightsPerDraw));
    EXPECT_EQ(p[0], 5) << "the moon reaches everything and comes first";
    // Then the nearest lamps: 0 to 4, and 6 on (the moon took index 5).
    EXPECT_EQ(p, (std::vector<int>{5, 0, 1, 2, 3, 4, 6, 7}));

    // A bright lamp further away outranks a dim one nearer.
    const std::vector<int> q = picked({lamp(Vec3(1, 0, 0), 10, 0.05f), lamp(Vec3(3, 0, 0), 10, 5)});
    // Lamp 0 gives about 0.05 / 1.25 = 0.04 at the box, lamp 1 about 5 / 7.25 = 0.69.
    EXPECT_EQ(q, (std::vector<int>{1, 0}));

    // Lamps found after the draw is full replace the dimmest only when brighter.
    lights.clear();
    for (int i = 0; i < MaxLightsPerDraw; ++i) lights.push_back(lamp(Vec3(0, 0, 2), 10, 1));
    // This lamp's index is MaxLightsPerDraw and the next one's is one more. At the box the equal
    // lamps give about 0.31, this one 0.15 and the last 2.4.
    lights.push_back(lamp(Vec3(0, 0, 2), 10, 0.5f));
    lights.push_back(lamp(Vec3(0, 0, 1), 10, 3));
    const std::vector<int> r = picked(lights);
    ASSERT_EQ(r.size(), size_t(MaxLightsPerDraw));
    EXPECT_EQ(r.front(), MaxLightsPerDraw + 1);
    for (int i : r) EXPECT_NE(i, MaxLightsPerDraw) << "the dim late lamp stays out";
}

TEST(PickLights, LampsBehindEverySurfaceOfTheBoxAreLeftOut) {
    // A ceiling: a flat box at height 3 whose surfaces all face down.
    Bounds ceiling, down, downOrUp, any;
    ceiling.add(Vec3(-1, 3, -1));
    ceiling.add(Vec3(1, 3, 1));
    // These Bounds enclose surface normals, not points in space: a single vector means every
    // surface faces that way.
    down.add(Vec3(0, -1, 0));
    downOrUp.add(Vec3(0, -1, 0));
    downOrUp.add(Vec3(0, 1, 0));
    any.add(Vec3(-1));
    any.add(Vec3(1));
    PlannedLight moonFromAbove = moon(0.3f); // shines down
    PlannedLight moonFromBelow = moon(0.3f);
    moonFromBelow.direction = Vec3(0, 1, 0);
    struct Case {
        const char* what;
        PlannedLight light;
        Bounds normals;
        bool picked;
    };
    for (const Case& c : {
             // The lamps stand 0.5 below, 2.5 above and 0.5 beside the slab, all within reach, so
             // facing alone decides. A level lamp only grazes the surface and lights nothing.
             Case{"the room's lamp below it", lamp(Vec3(0, 2.5f, 0), 5, 2), down, true},
             Case{"the lamp of the floor above", lamp(Vec3(0, 5.5f, 0), 5, 2), down, false},
             Case{"a lamp level with it", lamp(Vec3(1.5f, 3, 0), 5, 2), down, false},
             Case{"the floor above's lamp, for a two-sided slab", lamp(Vec3(0, 5.5f, 0), 5, 2), downOrUp,
                  true},
             Case{"the floor above's lamp, facing unknown", lamp(Vec3(0, 5.5f, 0), 5, 2), Bounds{}, true},
             Case{"the floor above's lamp, facing any way", lamp(Vec3(0, 5.5f, 0), 5, 2), any, true},
             Case{"the moon, shining on its back", moonFromAbove, down, false},
             Case{"the moon from below", moonFromBelow, down, true},
         }) {
        SCOPED_TRACE(c.what);
        int out[MaxLightsPerDraw];
        // Called directly because picked() cannot pass normals.
        EXPECT_EQ(pickLights({c.light}, ceiling, c.normals, out), c.picked ? 1 : 0);
    }
}

} // namespace
} // namespace nh::test
