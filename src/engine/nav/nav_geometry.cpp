/*
 * Grows one indexed triangle list: shapes add their own vertices, then indices offset past those
 * already stored.
 */
#include "engine/nav/nav_geometry.h"

namespace nh {

// Splits along a-c; with 4 vertices stored, the triangles are 4,5,6 and 4,6,7.
void NavGeometry::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    int base = int(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Corners run counter-clockwise seen from outside, so normals point outward; swapping lo and hi on
// one axis turns them inward.
void NavGeometry::addBox(const Vec3& lo, const Vec3& hi) {
    addQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}); // top
    addQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}); // bottom
    addQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}); // -Z
    addQuad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}); // +Z
    addQuad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}); // -X
    addQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}); // +X
}

void NavGeometry::append(const NavGeometry& other) {
    // Taken before the insert: after 8 existing vertices, the other's index 3 becomes 11.
    int base = int(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(base + i);
    doorways.insert(doorways.end(), other.doorways.begin(), other.doorways.end());
}

} // namespace nh
