#include "engine/render/static_batches.h"

#include <cmath>

#include "core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace nh {

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t materialHash(const MeshRenderer& r) {
    uint64_t h = r.materials.size();
    for (auto& m : r.materials) h = mix(h, uint64_t(reinterpret_cast<uintptr_t>(m.get())));
    return h;
}

int cell(float v) {
    return int(std::floor(v / StaticBatcher::CellSize));
}

} // namespace

Bounds meshBounds(const Mesh& mesh) {
    Bounds b;
    for (const Vec3& v : mesh.vertices) b.add(v);
    return b;
}

bool StaticBatcher::batches(const MeshRenderer& r, size_t slot) {
    if (!r.isStatic || !r.mesh || slot >= r.materials.size() || !r.materials[slot]) return false;
    return r.materials[slot]->blend == Material::Blend::Opaque;
}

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

void StaticBatcher::regroup(const std::vector<MeshRenderer*>& renderers) {
    ++generation_;
    std::map<Key, std::vector<Part>> parts;
    for (const MeshRenderer* r : renderers) {
        if (!r->isStatic || !r->mesh) continue;
        const Mat4 world = r->transform().localToWorld();
        const Vec3 c = meshBounds(*r->mesh).transformed(world).center();
        for (size_t slot = 0; slot < r->materials.size(); ++slot) {
            if (!batches(*r, slot)) continue;
            Key k{r->materials[slot].get(), r->gameObject()->layer, cell(c.x), cell(c.y), cell(c.z)};
            parts[k].push_back({r, slot, world});
        }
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
        if (g.signature == sig && g.batch.mesh) continue;
        g.signature = sig;
        merge(g, list);
    }
    for (auto it = groups_.begin(); it != groups_.end();)
        it = it->second.seen ? std::next(it) : groups_.erase(it);
    list_.clear();
    for (auto& [key, g] : groups_) list_.push_back(&g.batch);
}

namespace {

// Stretches the texture coordinates of one merged mesh (its vertices from `base` on, already in
// world space) so that one unit of them is one metre along the surface: per triangle, the
// world length that one unit of u and of v spans. Each face of a box has its own corners, so a
// corner takes the measure of the face it belongs to.
void scaleUvsToMetres(Mesh& mesh, uint32_t base, const Mesh& src) {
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
        if (std::abs(det) < 1e-8f) continue;
        const Vec3 du = (e1 * d2.y - e2 * d1.y) / det; // world change per unit of u
        const Vec3 dv = (e2 * d1.x - e1 * d2.x) / det;
        const Vec2 s(glm::length(du), glm::length(dv));
        for (uint32_t v : {a, b, c}) scale[v] = s;
    }
    for (size_t i = 0; i < n; ++i)
        if (scale[i].x > 0 && scale[i].y > 0) mesh.uvs[base + i] *= scale[i];
}

} // namespace

void StaticBatcher::merge(Group& g, const std::vector<Part>& parts) {
    ++merges_;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "static batch";
    size_t vertices = 0, indices = 0;
    for (const Part& p : parts) {
        vertices += p.renderer->mesh->vertices.size();
        indices += p.renderer->mesh->indices.size();
    }
    mesh->vertices.reserve(vertices);
    mesh->normals.reserve(vertices);
    mesh->uvs.reserve(vertices);
    mesh->colors.reserve(vertices);
    mesh->indices.reserve(indices);
    Bounds bounds;
    for (const Part& p : parts) {
        const Mesh& src = *p.renderer->mesh;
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
            mesh->indices.push_back(base + src.indices[i]);
            mesh->indices.push_back(base + src.indices[mirrored ? i + 2 : i + 1]);
            mesh->indices.push_back(base + src.indices[mirrored ? i + 1 : i + 2]);
        }
    }
    g.batch.mesh = mesh;
    g.batch.material = parts.front().renderer->materials[parts.front().slot];
    g.batch.layer = parts.front().renderer->gameObject()->layer;
    g.batch.bounds = bounds;
    g.batch.members = int(parts.size());
}

} // namespace nh
