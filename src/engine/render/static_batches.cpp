/*
 * Merges opaque static meshes that share a material, a layer and a grid cell into single
 * world-space meshes. update() compares the renderers with what it saw last time and calls
 * regroup() only on a difference. regroup() sorts them into parts, first cutting large ones into
 * cell-sized pieces with cutIntoCells(), and merge() rebuilds just those groups whose signature
 * changed. Cuts and groups are cached between calls and dropped once no renderer uses them, and
 * list_ is refilled from the groups that remain.
 */
#include "engine/render/static_batches.h"

#include <algorithm>
#include <cmath>

#include "core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace nh {

namespace {

// The result depends on the order of the values, so the same parts in another order give another
// signature.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Materials count by address and slot order: swapping two slots changes the hash, while a change
// inside a material does not.
uint64_t materialHash(const MeshRenderer& r) {
    uint64_t h = r.materials.size();
    for (auto& m : r.materials) h = mix(h, uint64_t(reinterpret_cast<uintptr_t>(m.get())));
    return h;
}

int cellOf(float v, float size) {
    // Floor rather than truncation, so cells have equal size on both sides of zero: with size 10,
    // -0.5 falls in cell -1 and 0.5 in cell 0.
    return int(std::floor(v / size));
}

int cell(float v) {
    return cellOf(v, StaticBatcher::CellSize);
}

} // namespace

// Takes in every vertex, whether or not a triangle uses it, in the mesh's own space.
Bounds meshBounds(const Mesh& mesh) {
    Bounds b;
    for (const Vec3& v : mesh.vertices) b.add(v);
    return b;
}

// Tells whether one material slot may be merged. Slots are judged separately, so a renderer can
// have some of its slots batched and others not.
bool StaticBatcher::batches(const MeshRenderer& r, size_t slot) {
    if (!r.isStatic || !r.mesh || slot >= r.materials.size() || !r.materials[slot]) return false;
    return r.materials[slot]->blend == Material::Blend::Opaque;
}

// The comparison goes position by position, so a change in the renderers' order also causes a
// regroup. When nothing differs, the batches and the generation stay as they are.
void StaticBatcher::update(const std::vector<MeshRenderer*>& renderers) {
    bool same = seen_.size() == renderers.size();
    for (size_t i = 0; same && i < renderers.size(); ++i) {
        const MeshRenderer* r = renderers[i];
        same = seen_[i] == Seen{r,
                                r->mesh.get(),
                                r->mesh ? r->mesh->version : 0u,
                                materialHash(*r),
                                r->transform().version(),
                                r->gameObject()->layer,
                                r->isStatic};
    }
    if (same) return;
    seen_.clear();
    for (const MeshRenderer* r : renderers)
        seen_.push_back({r, r->mesh.get(), r->mesh ? r->mesh->version : 0u, materialHash(*r),
                         r->transform().version(), r->gameObject()->layer, r->isStatic});
    regroup(renderers);
}

namespace {

// A vertex with all its attributes, so that a cut can interpolate them together.
struct Corner {
    Vec3 p, n;
    Vec2 uv;
    Color c;
};

// The mixed normal is not unit length; cutIntoCells() normalises it when it writes the vertex.
Corner between(const Corner& a, const Corner& b, float t) {
    return {glm::mix(a.p, b.p, t), glm::mix(a.n, b.n, t), glm::mix(a.uv, b.uv, t),
            Color{a.c.r + (b.c.r - a.c.r) * t, a.c.g + (b.c.g - a.c.g) * t, a.c.b + (b.c.b - a.c.b) * t,
                  a.c.a + (b.c.a - a.c.a) * t}};
}

// Splits a convex polygon by the plane p[axis] = at into the parts below and above it.
void splitPolygon(const std::vector<Corner>& poly, int axis, float at, std::vector<Corner>& below,
                  std::vector<Corner>& above) {
    below.clear();
    above.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const Corner& a = poly[i];
        const Corner& b = poly[(i + 1) % poly.size()];
        const float da = a.p[axis] - at, db = b.p[axis] - at;
        (da <= 0 ? below : above).push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            // The signed distances give the crossing point: da = -2 and db = 6 put it at -2 / -8 =
            // 0.25 of the way from a to b. Both parts receive the same corner.
            const Corner m = between(a, b, da / (da - db));
            below.push_back(m);
            above.push_back(m);
        }
    }
}

// Cuts a polygon along every plane of the grid that passes through it, axis by axis.
void cutPolygon(std::vector<Corner> poly, int axis, float cell, std::vector<std::vector<Corner>>& out) {
    if (poly.size() < 3) return;
    // Axes 0 to 2 have been dealt with, so the piece is finished.
    if (axis == 3) {
        out.push_back(std::move(poly));
        return;
    }
    // A sliver of less than a centimetre past a plane is not worth a cut.
    constexpr float Slack = 0.01f;
    float lo = poly[0].p[axis], hi = lo;
    for (const Corner& c : poly) {
        lo = std::min(lo, c.p[axis]);
        hi = std::max(hi, c.p[axis]);
    }
    std::vector<Corner> below, above;
    // With cell 10, an extent from 3 to 25 is cut at 10 and 20. An extent starting at 9.995 gets
    // its first plane at 20, as the 5 mm before 10 are within the slack.
    for (float plane = (std::floor((lo + Slack) / cell) + 1) * cell; plane < hi - Slack; plane += cell) {
        splitPolygon(poly, axis, plane, below, above);
        // The part below this plane is done with this axis and moves on to the next, while the
        // part above stays for the following planes.
        cutPolygon(below, axis + 1, cell, out);
        poly.swap(above);
        if (poly.size() < 3) return;
    }
    cutPolygon(std::move(poly), axis + 1, cell, out);
}

} // namespace

// Gives 0 to 5 for a normal close to an axis, the odd numbers for negative directions, and 6 for
// the rest: (0, 1, 0) gives 2 and (0, -1, 0) gives 3. In a unit vector at most one component can
// exceed 0.9, so the axis order does not matter.
int facingOf(const Vec3& n) {
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(n[axis]) > 0.9f) return axis * 2 + (n[axis] < 0 ? 1 : 0);
    return 6;
}

// The pieces come out in world space, grouped by cell and facing, and must not be transformed
// again. Each polygon gets its own vertices, so neighbours share none even where the source mesh
// did.
std::map<CutKey, std::shared_ptr<Mesh>> cutIntoCells(const Mesh& src, const Mat4& world, float cell) {
    std::map<CutKey, std::shared_ptr<Mesh>> out;
    const size_t n = src.vertices.size();
    // Normals need the inverse transpose under uneven scale: doubling x turns a slope's normal (1,
    // 1, 0) into (0.5, 1, 0), still at right angles to the stretched surface.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0;
    // Missing attributes get defaults here (normal up, zero texture coordinates, white), so all
    // the arrays of a cut mesh have the same length.
    auto corner = [&](uint32_t i) {
        Vec3 normal = i < src.normals.size() ? normalMatrix * src.normals[i] : Vec3(0, 1, 0);
        const float len = glm::length(normal);
        return Corner{Vec3(world * Vec4(src.vertices[i], 1)), len > 1e-8f ? normal / len : Vec3(0, 1, 0),
                      i < src.uvs.size() ? src.uvs[i] : Vec2(0),
                      i < src.colors.size() ? src.colors[i] : Color{1, 1, 1, 1}};
    };
    std::vector<std::vector<Corner>> polygons;
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
        // A mirroring transform reverses the winding, and swapping the last two corners restores
        // it.
        const uint32_t a = src.indices[t], b = src.indices[t + (mirrored ? 2 : 1)],
                       c = src.indices[t + (mirrored ? 1 : 2)];
        if (a >= n || b >= n || c >= n) continue;
        polygons.clear();
        const Corner ca = corner(a), cb = corner(b), cc = corner(c);
        const Vec3 sum = ca.n + cb.n + cc.n;
        // Taken from the corner normals of the whole triangle, so all its pieces get the same
        // facing. Normals that cancel out give a zero vector and facing 6.
        const int facing = facingOf(glm::length(sum) > 1e-6f ? glm::normalize(sum) : Vec3(0));
        cutPolygon({ca, cb, cc}, 0, cell, polygons);
        for (const std::vector<Corner>& poly : polygons) {
            // The average of the corners picks the cell, because corners on a cut lie on the
            // border of two cells and would be ambiguous.
            Vec3 middle(0);
            for (const Corner& k : poly) middle += k.p;
            middle /= float(poly.size());
            auto& mesh =
                out[{cellOf(middle.x, cell), cellOf(middle.y, cell), cellOf(middle.z, cell), facing}];
            if (!mesh) {
                mesh = std::make_shared<Mesh>();
                mesh->name = "static cut";
            }
            const uint32_t base = uint32_t(mesh->vertices.size());
            for (const Corner& k : poly) {
                mesh->vertices.push_back(k.p);
                const float len = glm::length(k.n);
                mesh->normals.push_back(len > 1e-8f ? k.n / len : Vec3(0, 1, 0));
                mesh->uvs.push_back(k.uv);
                mesh->colors.push_back(k.c);
            }
            // A fan from the first corner, which works because a cut triangle stays convex: five
            // corners give 0-1-2, 0-2-3 and 0-3-4.
            for (uint32_t i = 1; i + 1 < poly.size(); ++i) {
                mesh->indices.push_back(base);
                mesh->indices.push_back(base + i);
                mesh->indices.push_back(base + i + 1);
            }
        }
    }
    return out;
}

// Sorts the renderers into parts by key, then brings groups_ into line with them. Groups whose
// parts are unchanged keep their merged mesh, so moving one small renderer rebuilds only the
// groups it left or joined.
void StaticBatcher::regroup(const std::vector<MeshRenderer*>& renderers) {
    ++generation_;
    cutRenderers_ = 0;
    std::map<Key, std::vector<Part>> parts;
    for (const MeshRenderer* r : renderers) {
        if (!r->isStatic || !r->mesh) continue;
        const Mat4 world = r->transform().localToWorld();
        const Bounds bounds = meshBounds(*r->mesh).transformed(world);
        const Vec3 c = bounds.center();
        const Vec3 size = bounds.max - bounds.min;
        // The world-space extent counts, so a small mesh under a large scale is cut as well.
        const bool big = std::max({size.x, size.y, size.z}) > CutSize;
        Cuts* cuts = nullptr;
        if (big) {
            cuts = &cuts_[r];
            cuts->seen = true;
            const unsigned meshVersion = r->mesh->version, transformVersion = r->transform().version();
            // Cutting is costly, so the pieces are reused until the mesh or the transform changes.
            // Without any cells it is tried again.
            if (cuts->mesh != r->mesh.get() || cuts->meshVersion != meshVersion ||
                cuts->transformVersion != transformVersion || cuts->world != world || cuts->cells.empty()) {
                cuts->mesh = r->mesh.get();
                cuts->meshVersion = meshVersion;
                cuts->transformVersion = transformVersion;
                cuts->world = world;
                // World tiling measures each triangle, which a cut leaves as it was: it works on the cuts.
                cuts->cells = cutIntoCells(*r->mesh, world, CutSize);
            }
        }
        for (size_t slot = 0; slot < r->materials.size(); ++slot) {
            if (!batches(*r, slot)) continue;
            if (!cuts) {
                // Facing -1 never occurs among cut pieces, which have 0 to 6. It keeps the two
                // kinds in separate groups, which matters because their cell numbers come from
                // different sizes.
                Key k{r->materials[slot].get(), r->gameObject()->layer, cell(c.x), cell(c.y), cell(c.z), -1};
                parts[k].push_back({r, slot, world, nullptr, -1});
                continue;
            }
            for (const auto& [at, cut] : cuts->cells) {
                const auto [x, y, z, facing] = at;
                // The identity matrix stands in for the renderer's own, because the cut already
                // lies in world space. All pieces of one renderer carry the same cut id.
                parts[Key{r->materials[slot].get(), r->gameObject()->layer, x, y, z, facing}].push_back(
                    {r, slot, Mat4(1), cut, cutRenderers_});
            }
        }
        if (cuts) ++cutRenderers_;
    }
    // Drops the cuts of renderers that were not met in this pass, and clears the mark on the
    // others for the next one.
    for (auto it = cuts_.begin(); it != cuts_.end();) {
        const bool keep = it->second.seen;
        it->second.seen = false;
        it = keep ? std::next(it) : cuts_.erase(it);
    }
    for (auto& [key, g] : groups_) g.seen = false;
    for (auto& [key, list] : parts) {
        uint64_t sig = list.size();
        for (const Part& p : list) {
            sig = mix(sig, uint64_t(reinterpret_cast<uintptr_t>(p.renderer)));
            sig = mix(sig, uint64_t(reinterpret_cast<uintptr_t>(p.renderer->mesh.get())));
            sig = mix(sig, p.renderer->mesh->version);
            sig = mix(sig, p.renderer->transform().version());
        }
        Group& g = groups_[key];
        g.seen = true;
        // Covers the number of parts and each one's renderer, mesh, mesh version and transform
        // version; if all match, the merged mesh still holds.
        if (g.signature == sig && g.batch.mesh) continue;
        g.signature = sig;
        merge(g, list);
    }
    for (auto it = groups_.begin(); it != groups_.end();)
        it = it->second.seen ? std::next(it) : groups_.erase(it);
    // Filled last, once stale groups are erased, because it holds pointers into groups_.
    list_.clear();
    for (auto& [key, g] : groups_) list_.push_back(&g.batch);
}

namespace {

// Stretches the texture coordinates of one merged mesh (its vertices from `base` on, already in
// world space) so that one unit of them is one metre along the surface: per triangle, the
// world length that one unit of u and of v spans. Each face of a box has its own corners, so a
// corner takes the measure of the face it belongs to.
void scaleUvsToMetres(Mesh& mesh, uint32_t base, const Mesh& src) {
    // Needs src to be the mesh just appended at base, vertex for vertex. For a wall 4 m wide and 3
    // m high with coordinates from 0 to 1, du is 4 and dv is 3 long, so its far corner goes from
    // (1, 1) to (4, 3).
    const size_t n = src.vertices.size();
    std::vector<Vec2> scale(n, Vec2(0));
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
        const uint32_t a = src.indices[t], b = src.indices[t + 1], c = src.indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        const Vec3 e1 = mesh.vertices[base + b] - mesh.vertices[base + a];
        const Vec3 e2 = mesh.vertices[base + c] - mesh.vertices[base + a];
        const Vec2 d1 = mesh.uvs[base + b] - mesh.uvs[base + a];
        const Vec2 d2 = mesh.uvs[base + c] - mesh.uvs[base + a];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // The triangle's texture coordinates span no area, so no length can be derived. Corners
        // found only in such triangles keep their coordinates.
        if (std::abs(det) < 1e-8f) continue;
        const Vec3 du = (e1 * d2.y - e2 * d1.y) / det; // world change per unit of u
        const Vec3 dv = (e2 * d1.x - e1 * d2.x) / det;
        const Vec2 s(glm::length(du), glm::length(dv));
        for (uint32_t v : {a, b, c}) scale[v] = s;
    }
    // Applied after all triangles are measured, since scaling earlier would distort the measure of
    // later ones sharing a corner.
    for (size_t i = 0; i < n; ++i)
        if (scale[i].x > 0 && scale[i].y > 0) mesh.uvs[base + i] *= scale[i];
}

} // namespace

// Builds a new mesh from the parts, with positions in world space. The list must not be empty, as
// the material and layer come from its first part; the key guarantees that the others share them.
void StaticBatcher::merge(Group& g, const std::vector<Part>& parts) {
    ++merges_;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "static batch";
    size_t vertices = 0, indices = 0;
    // A first pass adds up the sizes so that the arrays are allocated once.
    for (const Part& p : parts) {
        const Mesh& src = p.cut ? *p.cut : *p.renderer->mesh;
        vertices += src.vertices.size();
        indices += src.indices.size();
    }
    mesh->vertices.reserve(vertices);
    mesh->normals.reserve(vertices);
    mesh->uvs.reserve(vertices);
    mesh->colors.reserve(vertices);
    mesh->indices.reserve(indices);
    Bounds bounds;
    for (const Part& p : parts) {
        const Mesh& src = p.cut ? *p.cut : *p.renderer->mesh;
        const uint32_t base = uint32_t(mesh->vertices.size());
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.world)));
        // A mirroring scale turns the triangles inside out; swapping two corners turns them back.
        const bool mirrored = glm::determinant(glm::mat3(p.world)) < 0;
        for (size_t i = 0; i < src.vertices.size(); ++i) {
            const Vec3 w = Vec3(p.world * Vec4(src.vertices[i], 1));
            mesh->vertices.push_back(w);
            bounds.add(w);
            Vec3 n = i < src.normals.size() ? normalMatrix * src.normals[i] : Vec3(0, 1, 0);
            const float len = glm::length(n);
            mesh->normals.push_back(len > 1e-8f ? n / len : Vec3(0, 1, 0));
            mesh->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2(0));
            mesh->colors.push_back(i < src.colors.size() ? src.colors[i] : Color{1, 1, 1, 1});
        }
        if (p.renderer->materials[p.slot] && p.renderer->materials[p.slot]->worldTiling)
            scaleUvsToMetres(*mesh, base, src);
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            // Source indices count from the part's own first vertex, so base shifts them to where
            // the part starts in the merged mesh.
            mesh->indices.push_back(base + src.indices[i]);
            mesh->indices.push_back(base + src.indices[mirrored ? i + 2 : i + 1]);
            mesh->indices.push_back(base + src.indices[mirrored ? i + 1 : i + 2]);
        }
    }
    g.batch.mesh = mesh;
    g.batch.material = parts.front().renderer->materials[parts.front().slot];
    g.batch.layer = parts.front().renderer->gameObject()->layer;
    g.batch.bounds = bounds;
    g.batch.normals = Bounds{};
    // The box around all normals shows how far the directions in the batch spread.
    for (const Vec3& n : mesh->normals) g.batch.normals.add(n);
    g.batch.members = 0;
    g.batch.cutMembers.clear();
    for (const Part& p : parts) {
        if (p.cutId < 0)
            ++g.batch.members;
        else if (g.batch.cutMembers.empty() || g.batch.cutMembers.back() != p.cutId)
            g.batch.cutMembers.push_back(p.cutId);
    }
}

} // namespace nh
