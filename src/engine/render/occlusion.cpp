/*
 * Rasterizes occluder triangles into a small CPU depth buffer and tests boxes against it. begin()
 * sets the camera matrix, sizes the buffer and clears it, so it comes before the addOccluder()
 * calls of a view, and those come before the visible() queries they are meant to affect. Each
 * occluder triangle goes to clip space, is cut at the near plane, turned into texel coordinates
 * and handed to rasterize(), which keeps the nearest depth per texel. outerEdges() reads only the
 * mesh, so its result can be reused while the mesh stays the same.
 */
#include "engine/render/occlusion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace nh {

namespace {
constexpr float Open = 2; // beyond the far plane: nothing drawn yet
// Smallest clip w to divide by; nearer to zero x / w blows up, and below zero it changes sign.
constexpr float NearW = 1e-4f;
} // namespace

void OcclusionBuffer::begin(const Mat4& viewProjection, int viewportWidth, int viewportHeight, int texels) {
    viewProjection_ = viewProjection;
    width_ = std::max(1, texels);
    // The height follows the viewport's shape: 192 texels for a 1920 by 1080 view give 108 rows.
    // The inner maximum avoids a division by zero, the outer one keeps at least one row.
    height_ = std::max(
        1, int(std::lround(float(texels) * float(viewportHeight) / float(std::max(1, viewportWidth)))));
    depth_.assign(size_t(width_) * size_t(height_), Open);
}

// Starts with all three bits set and clears one wherever another triangle on the same edge faces
// the same way. A square cut into (a, b, c) and (a, c, d) ends with masks 3 and 6, as the diagonal
// is edge 2 of the first and edge 0 of the second.
std::vector<uint8_t> outerEdges(const Mesh& mesh) {
    const size_t triangles = mesh.indices.size() / 3;
    std::vector<uint8_t> outer(triangles, 7);
    // Edges by their two end points, in either order.
    using Point = std::tuple<float, float, float>;
    // Keyed by position rather than index, so edges still match where a mesh stores a corner more
    // than once for its normals or texture coordinates.
    std::map<std::pair<Point, Point>, std::vector<std::pair<size_t, int>>> edges;
    auto point = [&](uint32_t i) {
        return Point{mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z};
    };
    std::vector<Vec3> normals(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* v = &mesh.indices[t * 3];
        const Vec3 n =
            glm::cross(mesh.vertices[v[1]] - mesh.vertices[v[0]], mesh.vertices[v[2]] - mesh.vertices[v[0]]);
        const float len = glm::length(n);
        // A triangle without area gets a zero normal, whose dot product with any other is 0, so it
        // clears no bits.
        normals[t] = len > 0 ? n / len : Vec3(0);
        for (int e = 0; e < 3; ++e) {
            Point a = point(v[e]), b = point(v[(e + 1) % 3]);
            if (b < a) std::swap(a, b);
            edges[{a, b}].push_back({t, e});
        }
    }
    for (auto& [key, users] : edges)
        for (size_t i = 0; i < users.size(); ++i)
            for (size_t j = 0; j < users.size(); ++j)
                if (i != j && glm::dot(normals[users[i].first], normals[users[j].first]) > 0.9999f)
                    outer[users[i].first] &= uint8_t(~(1u << users[i].second));
    return outer;
}

void OcclusionBuffer::addOccluder(const Mesh& mesh, const Mat4& model, const std::vector<uint8_t>* outer) {
    // A mirroring transform reverses the winding on screen, so rasterize() has to flip its
    // back-face test.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const Mat4 m = viewProjection_ * model;
    std::vector<Vec4> clip(mesh.vertices.size());
    for (size_t i = 0; i < clip.size(); ++i) clip[i] = m * Vec4(mesh.vertices[i], 1);
    auto toScreen = [&](const Vec4& c) {
        return Vec3((c.x / c.w * 0.5f + 0.5f) * float(width_), (c.y / c.w * 0.5f + 0.5f) * float(height_),
                    c.z / c.w);
    };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vec4 in[3] = {clip[mesh.indices[t]], clip[mesh.indices[t + 1]], clip[mesh.indices[t + 2]]};
        // Cut the triangle at the near plane (z = -w); what lies in front of the camera stays.
        Vec4 poly[4];
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            const Vec4& p = in[i];
            const Vec4& q = in[(i + 1) % 3];
            const float dp = p.z + p.w, dq = q.z + q.w;
            if (dp >= 0 && p.w > NearW) poly[n++] = p;
            if ((dp >= 0) != (dq >= 0)) {
                // dp and dq measure how far each end is from the plane: 3 and -1 put the cut 3 /
                // (3 + 1) = 0.75 of the way from p to q. This is done before dividing by w, while
                // positions are still linear.
                const Vec4 cut = p + (q - p) * (dp / (dp - dq));
                if (cut.w > NearW && n < 4) poly[n++] = cut;
            }
        }
        // Cut corners make new edges, which count as outer.
        const unsigned edges = n == 3 && outer && t / 3 < outer->size() ? (*outer)[t / 3] : 7u;
        for (int i = 1; i + 1 < n; ++i)
            rasterize(toScreen(poly[0]), toScreen(poly[i]), toScreen(poly[i + 1]), mirrored,
                      n == 3 ? edges : 7u);
    }
}

void OcclusionBuffer::rasterize(const Vec3& a, const Vec3& b, const Vec3& c, bool mirrored, unsigned outer) {
    // Twice the signed area. It also divides the depth slopes below, so slivers near zero leave
    // together with the back faces.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Fronts wind clockwise on the screen; a closed occluder's backs lie behind its fronts.
    if ((mirrored ? -area : area) > -1e-6f) return;
    const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(height_ - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    const float xMin = std::max(0.0f, std::min({a.x, b.x, c.x})),
                xMax = std::min(float(width_), std::max({a.x, b.x, c.x}));
    if (y0 > y1 || xMin >= xMax) return;
    // Edge functions, positive inside; a texel counts when its worst corner is inside too.
    const float s = area > 0 ? 1.0f : -1.0f;
    struct Edge {
        float a, b, c;
    } e[3];
    const Vec3* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const Vec3& p = *v[i];
        const Vec3& q = *v[(i + 1) % 3];
        // The edge function is a * x + b * y + c; s makes it positive inside for either winding.
        e[i].a = s * (p.y - q.y);
        e[i].b = s * (q.x - p.x);
        e[i].c = s * (p.x * q.y - p.y * q.x);
        // Within half a texel of the centre the function drops by at most this much: a = 4 and b =
        // -2 give 3. Inner seams skip it, so the two halves of a face meet without a row of
        // uncovered texels.
        if (outer & (1u << i)) e[i].c -= 0.5f * (std::abs(e[i].a) + std::abs(e[i].b));
    }
    // Depth is linear across the screen; the texel's far corner is what the surface promises.
    const float dzdx = ((b.z - a.z) * (c.y - a.y) - (c.z - a.z) * (b.y - a.y)) / area;
    const float dzdy = ((c.z - a.z) * (b.x - a.x) - (b.z - a.z) * (c.x - a.x)) / area;
    // Slopes of 0.02 and -0.01 push the depth 0.015 further away, from the texel's centre to its
    // farthest corner.
    const float zBase = a.z - dzdx * a.x - dzdy * a.y + 0.5f * (std::abs(dzdx) + std::abs(dzdy));
    for (int y = y0; y <= y1; ++y) {
        const float py = float(y) + 0.5f;
        // The span of texel centres on this row inside all three edges.
        float lo = xMin, hi = xMax;
        for (const Edge& ed : e) {
            const float rest = ed.b * py + ed.c;
            if (ed.a > 0)
                lo = std::max(lo, -rest / ed.a);
            else if (ed.a < 0)
                hi = std::min(hi, -rest / ed.a);
            else if (rest < 0)
                hi = -1;
        }
        // Texel x has its centre at x + 0.5, so a span from 2.2 to 5.6 fills texels 2 to 5. An hi
        // of -1 puts last below first and the row stays untouched.
        const int first = std::max(0, int(std::ceil(lo - 0.5f))),
                  last = std::min(width_ - 1, int(std::floor(hi - 0.5f)));
        float* row = &depth_[size_t(y) * size_t(width_)];
        const float zRow = zBase + dzdy * py;
        for (int x = first; x <= last; ++x) row[x] = std::min(row[x], zRow + dzdx * (float(x) + 0.5f));
    }
}

// Compares the box's nearest depth with each texel its screen rectangle touches. With no buffer
// begun, or an empty box, it answers true, so nothing is culled by mistake.
bool OcclusionBuffer::visible(const Bounds& box) const {
    if (depth_.empty() || box.empty()) return true;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, minZ = 1e30f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                          i & 4 ? box.max.z : box.min.z);
        const Vec4 c = viewProjection_ * Vec4(corner, 1);
        // A box reaching behind the near plane surrounds the camera: it may cover anything.
        if (c.w <= NearW || c.z < -c.w) return true;
        const float x = (c.x / c.w * 0.5f + 0.5f) * float(width_),
                    y = (c.y / c.w * 0.5f + 0.5f) * float(height_);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        minZ = std::min(minZ, c.z / c.w);
    }
    // One texel more all round, for the box's own edges.
    const int x0 = std::max(0, int(std::floor(minX)) - 1),
              x1 = std::min(width_ - 1, int(std::floor(maxX)) + 1);
    const int y0 = std::max(0, int(std::floor(minY)) - 1),
              y1 = std::min(height_ - 1, int(std::floor(maxY)) + 1);
    // Even the widened rectangle misses the buffer, so the box is off to the side of the view.
    if (x0 > x1 || y0 > y1) return false;
    for (int y = y0; y <= y1; ++y) {
        const float* row = &depth_[size_t(y) * size_t(width_)];
        for (int x = x0; x <= x1; ++x)
            if (row[x] >= minZ) return true;
    }
    return false;
}

} // namespace nh
