#pragma once
// Small levels for navigation tests and benchmarks: a two-room house with a door and a stair to
// an upper floor, and a square floor with boxes standing on it.
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_geometry.h"

namespace nh::test {

// Ground floor at y = 0: room A is x 0..7.9, room B x 8.1..16, both z 0..8, joined by a door at
// z 3..5 in the wall between them. A stair of fifteen 0.2 m steps climbs along +X in room B
// (x 9.5..14, z 5.8..8) to the upper floor, a slab at y = 3 over the whole house with a hole
// above the stair. Storeys are 3 m apart, far more than the climb of 0.4 m.
// Recast drops a span whose lower and higher neighbours differ by more than the climb, so two
// rises together must stay within it: 0.25 m steps with a 0.4 m climb would leave no stair.
struct House {
    static constexpr float kUpper = 3.0f;
    static inline const Vec3 roomA{3, 0, 3};
    static inline const Vec3 roomB{14.5f, 0, 2};
    static inline const Vec3 belowUpstairs{4, 0, 4};
    static inline const Vec3 upstairs{4, kUpper, 4};
    static inline const Vec3 upstairsFar{15, kUpper, 1};

    static NavGeometry geometry() {
        NavGeometry g;
        g.addBox({-0.2f, -0.2f, -0.2f}, {16.2f, 0, 8.2f}); // ground slab
        const float wallTop = 2.8f;
        g.addBox({-0.2f, 0, -0.2f}, {16.2f, wallTop, 0});
        g.addBox({-0.2f, 0, 8}, {16.2f, wallTop, 8.2f});
        g.addBox({-0.2f, 0, 0}, {0, wallTop, 8});
        g.addBox({16, 0, 0}, {16.2f, wallTop, 8});
        g.addBox({7.9f, 0, 0}, {8.1f, wallTop, 3}); // inner wall, door at z 3..5
        g.addBox({7.9f, 0, 5}, {8.1f, wallTop, 8});
        // Step tops sit half a voxel off the 0.2 m grid so every step rounds the same way.
        for (int i = 1; i <= 15; ++i)
            g.addBox({9.5f + 0.3f * float(i - 1), 0, 5.8f}, {14, 0.2f * float(i) - 0.1f, 8});
        // Upper slab in four pieces around the stair hole x 9.5..14, z 5.8..8.
        g.addBox({-0.2f, wallTop, -0.2f}, {9.5f, kUpper, 8.2f});
        g.addBox({14, wallTop, -0.2f}, {16.2f, kUpper, 8.2f});
        g.addBox({9.5f, wallTop, -0.2f}, {14, kUpper, 5.8f});
        g.addBox({9.5f, wallTop, 8}, {14, kUpper, 8.2f});
        return g;
    }
};

// A 40 x 40 m floor at y = 0 with nine boxes 2 m tall.
struct ObstacleFloor {
    struct Footprint {
        float x, z, width, depth;
    };
    static constexpr Footprint boxes[9] = {{-10, -10, 4, 4}, {10, -10, 4, 4}, {-10, 10, 4, 4},
                                           {10, 10, 4, 4},   {0, 0, 6, 6},    {0, -15, 12, 1},
                                           {0, 15, 12, 1},   {-15, 0, 1, 12}, {15, 0, 1, 12}};

    static NavGeometry geometry() {
        NavGeometry g;
        g.addQuad({-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20});
        for (auto& b : boxes)
            g.addBox({b.x - b.width / 2, 0, b.z - b.depth / 2}, {b.x + b.width / 2, 2, b.z + b.depth / 2});
        return g;
    }
    static NavBuildSettings settings() {
        NavBuildSettings s;
        s.cellSize = 0.3f;
        s.cellHeight = 0.2f;
        s.agentHeight = 2;
        s.agentRadius = 0.6f;
        s.agentMaxClimb = 0.9f;
        s.agentMaxSlope = 45;
        return s;
    }
    // Inside a box footprint grown by `margin`.
    static bool blocked(float x, float z, float margin) {
        for (auto& b : boxes)
            if (x > b.x - b.width / 2 - margin && x < b.x + b.width / 2 + margin &&
                z > b.z - b.depth / 2 - margin && z < b.z + b.depth / 2 + margin)
                return true;
        return false;
    }
};

} // namespace nh::test
