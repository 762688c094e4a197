/*
 * Builds simple meshes by appending vertices and triangles through a Builder. Round shapes stack
 * rings of vertices around the y axis and join neighbouring rings with bands of quads, adding flat
 * caps where they need them. Each shape must give outward normals, but may list its triangles in
 * either winding, because finish() turns them to agree with the normals. Segment and division
 * counts are raised to a workable minimum before anything divides by them.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace nh::primitives {

namespace {

constexpr float Pi = 3.14159265358979f;

struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

    // Pushes to all four arrays together, since one index addresses them all and orientTriangles()
    // skips a mesh whose normals and vertices differ in number. The returned index is what
    // triangle() and quad() take.
    uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(glm::normalize(n));
        mesh->uvs.push_back(uv);
        mesh->colors.push_back(Color{1, 1, 1, 1});
        return uint32_t(mesh->vertices.size() - 1);
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    // The corners must go round the outline in order, either way; the cut runs from a to c.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    std::shared_ptr<Mesh> finish() {
        orientTriangles(*mesh);
        return mesh;
    }
};

// A band of quads between two rings of `segments + 1` vertices each (the seam is doubled so
// texture coordinates wrap cleanly).
void connectRings(Builder& b, uint32_t lower, uint32_t upper, int segments) {
    // At the last step i + 1 is the doubled seam vertex, so the index never wraps back to 0.
    for (int i = 0; i < segments; ++i)
        b.quad(lower + uint32_t(i), lower + uint32_t(i + 1), upper + uint32_t(i + 1), upper + uint32_t(i));
}

// One ring around the y axis; the normal leans by (radial, up) from horizontal.
uint32_t ring(Builder& b, float y, float radius, float normalRadial, float normalUp, float v, int segments) {
    uint32_t first = uint32_t(b.mesh->vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * Pi * float(i) / float(segments);
        const float c = std::cos(a), s = std::sin(a);
        Vec3 n(c * normalRadial, normalUp, s * normalRadial);
        // vertex() normalises, and a zero length would divide by zero, so such a normal becomes
        // straight up or down.
        if (glm::length(n) < 1e-6f) n = Vec3(0, normalUp >= 0 ? 1 : -1, 0);
        b.vertex(Vec3(c * radius, y, s * radius), n, Vec2(float(i) / float(segments), v));
    }
    return first;
}

// A fan around a centre vertex. It has its own rim vertices instead of sharing the side's, so the
// flat normal gives a sharp edge, and the texture is mapped as a disc around (0.5, 0.5).
void cap(Builder& b, float y, float radius, bool up, int segments) {
    const Vec3 n(0, up ? 1 : -1, 0);
    uint32_t centre = b.vertex(Vec3(0, y, 0), n, Vec2(0.5f));
    uint32_t first = uint32_t(b.mesh->vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * Pi * float(i) / float(segments);
        b.vertex(Vec3(std::cos(a) * radius, y, std::sin(a) * radius), n,
                 Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
    }
    for (int i = 0; i < segments; ++i) b.triangle(centre, first + uint32_t(i), first + uint32_t(i + 1));
}

} // namespace

// Swaps two corners wherever the cross product of the edges points against the summed normals.
// Corners (0,0,0), (1,0,0), (0,0,1) give (0,-1,0), so with normals pointing up the last two change
// places. A triangle without area gives 0 and stays as it is.
void orientTriangles(Mesh& mesh) {
    if (mesh.normals.size() != mesh.vertices.size()) return;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const Vec3 face =
            glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        const Vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (glm::dot(face, normal) < 0) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
}

// Each face has its own four vertices, 24 in all, so normals stay flat across it. For size (2, 4,
// 6) the +x face has its centre at (1, 0, 0), du = (0, 0, -3) and dv = (0, 2, 0), making its first
// corner (1, -2, 3).
std::shared_ptr<Mesh> box(const Vec3& size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes across the face, chosen so the texture reads upright on the side faces.
        const Vec3 v = std::abs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Vec3 u = glm::cross(v, n);
        const Vec3 centre = n * h;
        const Vec3 du = u * h, dv = v * h;
        uint32_t i0 = b.vertex(centre - du - dv, n, {0, 0});
        uint32_t i1 = b.vertex(centre + du - dv, n, {1, 0});
        uint32_t i2 = b.vertex(centre + du + dv, n, {1, 1});
        uint32_t i3 = b.vertex(centre - du + dv, n, {0, 1});
        b.quad(i0, i1, i2, i3);
    }
    return b.finish();
}

std::shared_ptr<Mesh> plane(float size, int divisions) {
    Builder b;
    divisions = std::max(1, divisions);
    const int row = divisions + 1;
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            const float u = float(x) / float(divisions), v = float(z) / float(divisions);
            b.vertex(Vec3((u - 0.5f) * size, 0, (v - 0.5f) * size), Vec3(0, 1, 0), Vec2(u, v));
        }
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            // Vertices lie row by row: with 2 divisions a row has 3, and the last cell joins 4, 5,
            // 8 and 7.
            const uint32_t i = uint32_t(z * row + x);
            b.quad(i, i + 1, i + uint32_t(row) + 1, i + uint32_t(row));
        }
    return b.finish();
}

std::shared_ptr<Mesh> quad(float size) {
    Builder b;
    const float h = size * 0.5f;
    const Vec3 n(0, 0, -1);
    // C++ leaves the order of these vertex() calls open, so the storage order may vary, but each
    // index still reaches its own corner.
    b.quad(b.vertex({-h, -h, 0}, n, {0, 0}), b.vertex({h, -h, 0}, n, {1, 0}), b.vertex({h, h, 0}, n, {1, 1}),
           b.vertex({-h, h, 0}, n, {0, 1}));
    return b.finish();
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
    Builder b;
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    uint32_t bottom = ring(b, -h, radius, 1, 0, 0, segments);
    uint32_t top = ring(b, h, radius, 1, 0, 1, segments);
    connectRings(b, bottom, top, segments);
    cap(b, h, radius, true, segments);
    cap(b, -h, radius, false, segments);
    return b.finish();
}

// Rings climb from the bottom pole by equal angles; 2 stacks give a pole, the equator and a pole.
// The pole rings shrink to a point but keep a vertex per slice, so each slice has its own texture
// coordinate there.
std::shared_ptr<Mesh> sphere(float radius, int slices, int stacks) {
    Builder b;
    slices = std::max(3, slices);
    stacks = std::max(2, stacks);
    uint32_t previous = 0;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = Pi * float(i) / float(stacks); // 0 at the bottom pole
        const float up = -std::cos(phi), out = std::sin(phi);
        uint32_t r = ring(b, up * radius, out * radius, out, up, float(i) / float(stacks), slices);
        if (i > 0) connectRings(b, previous, r, slices);
        previous = r;
    }
    return b.finish();
}

std::shared_ptr<Mesh> capsule(float radius, float height, int slices, int capStacks) {
    Builder b;
    slices = std::max(3, slices);
    capStacks = std::max(1, capStacks);
    // Height includes the round ends: radius 0.5 and height 2 leave 0.5 of straight side above and
    // below the centre. A height under twice the radius gives 0 here, and the shape becomes a
    // sphere of that radius.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    const float total = 2 * (straight + radius);
    // Rings from the bottom pole up: the lower half sphere, then the upper one shifted up.
    std::vector<std::pair<float, float>> angles; // (phi, centre offset)
    for (int i = 0; i <= capStacks; ++i)
        angles.push_back({0.5f * Pi * float(i) / float(capStacks), -straight});
    // The equator comes a second time, at the upper offset; the band between the two equator rings
    // is the straight side.
    for (int i = 0; i <= capStacks; ++i)
        angles.push_back({0.5f * Pi * (1 + float(i) / float(capStacks)), straight});
    uint32_t previous = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        const float phi = angles[i].first;
        const float up = -std::cos(phi), out = std::sin(phi);
        const float y = angles[i].second + up * radius;
        // The texture's v follows the height, not the ring number, so it is not stretched along
        // the side: in the case above the equators get 0.25 and 0.75.
        uint32_t r = ring(b, y, out * radius, out, up, (y + total * 0.5f) / total, slices);
        if (i > 0) connectRings(b, previous, r, slices);
        previous = r;
    }
    return b.finish();
}

std::shared_ptr<Mesh> cone(float radius, float height, int segments) {
    Builder b;
    segments = std::max(3, segments);
    const float slope = std::sqrt(radius * radius + height * height);
    // The normal is the side's slope turned by a right angle: radius 3 and height 4 give a slope
    // of 5 and a normal of 0.8 outward, 0.6 up.
    const float nRadial = height / slope, nUp = radius / slope;
    uint32_t base = ring(b, 0, radius, nRadial, nUp, 0, segments);
    // The tip is a ring of radius 0, so each segment has a tip vertex with its own normal.
    uint32_t apex = ring(b, height, 0, nRadial, nUp, 1, segments);
    for (int i = 0; i < segments; ++i)
        b.triangle(base + uint32_t(i), base + uint32_t(i + 1), apex + uint32_t(i));
    cap(b, 0, radius, false, segments);
    return b.finish();
}

std::shared_ptr<Mesh> beam(float startRadius, float endRadius, float length, int segments) {
    Builder b;
    segments = std::max(3, segments);
    const float widen = endRadius - startRadius;
    const float slope = std::sqrt(widen * widen + length * length);
    // A widening beam faces partly down, hence the minus: radii 1 to 4 over a length of 4 give 0.8
    // outward and -0.6 up. A beam of constant radius gets level normals.
    const float nRadial = length / slope, nUp = -widen / slope;
    uint32_t start = ring(b, 0, startRadius, nRadial, nUp, 0, segments);
    uint32_t end = ring(b, length, endRadius, nRadial, nUp, 1, segments);
    // No caps are added, so the tube stays open at both ends; it starts at y = 0 rather than being
    // centred like the cylinder.
    connectRings(b, start, end, segments);
    return b.finish();
}

} // namespace nh::primitives
