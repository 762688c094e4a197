#pragma once
// The triangle soup a navigation mesh is baked from: world-space vertices and index triples.
// A triangle (a, b, c) faces up when (b - a) x (c - a) points to +Y; only those can be walked on.
#include <vector>

#include "core/math.h"

namespace nh {

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    // World boxes (a door's doorway) whose floor is baked as polygons of its own, so that the
    // passage can be shut and opened again at run time (NavMesh::setDoorwayShut).
    struct Box {
        Vec3 min, max;
    };
    std::vector<Box> doorways;

    // Two triangles (a, b, c) and (a, c, d); for a floor, (0,0,0) (0,0,1) (1,0,1) (1,0,0) faces up.
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    // A closed axis-aligned box, its top facing up.
    void addBox(const Vec3& min, const Vec3& max);
    void append(const NavGeometry& other);
    size_t triangleCount() const { return indices.size() / 3; }
};

} // namespace nh
