#pragma once
// Static batching: the opaque parts of renderers marked static are merged, per material, layer
// and 2.5-metre cube of the world, into one world-space mesh each, so a furnished house costs
// a few hundred draws. A group is merged again only when one of its members changed (moved,
// switched mesh or material, left or joined).
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "core/material.h"
#include "core/mesh.h"
#include "engine/render/bounds.h"

namespace nh {

class MeshRenderer;

struct StaticBatch {
    std::shared_ptr<Mesh> mesh; // world space
    std::shared_ptr<Material> material;
    int layer = 0;
    Bounds bounds;
    int members = 0;
};

class StaticBatcher {
public:
    static constexpr float CellSize = 2.5f;

    // Whether this material slot of the renderer goes into a batch rather than its own draw.
    static bool batches(const MeshRenderer& r, size_t slot);

    void update(const std::vector<MeshRenderer*>& renderers);
    const std::vector<const StaticBatch*>& batchList() const { return list_; }
    // How many groups were merged since the start, for tests and the overlay.
    unsigned merges() const { return merges_; }
    // Changes whenever the static renderers changed in any way.
    unsigned generation() const { return generation_; }

private:
    struct Key {
        const Material* material;
        int layer;
        int cx, cy, cz;
        friend bool operator<(const Key& a, const Key& b) {
            return std::tie(a.material, a.layer, a.cx, a.cy, a.cz) <
                   std::tie(b.material, b.layer, b.cx, b.cy, b.cz);
        }
    };
    struct Part {
        const MeshRenderer* renderer;
        size_t slot;
        Mat4 world;
    };
    struct Group {
        StaticBatch batch;
        uint64_t signature = 0;
        bool seen = false;
    };
    // What a renderer looked like when last seen: if none of it changed, nothing is regrouped.
    struct Seen {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        unsigned meshVersion;
        uint64_t materials; // a hash of the material pointers
        unsigned version;
        int layer;
        bool isStatic;
        friend bool operator==(const Seen&, const Seen&) = default;
    };

    void regroup(const std::vector<MeshRenderer*>& renderers);
    void merge(Group& g, const std::vector<Part>& parts);

    std::map<Key, Group> groups_;
    std::vector<const StaticBatch*> list_;
    std::vector<Seen> seen_;
    unsigned merges_ = 0;
    unsigned generation_ = 0;
};

// The box around a mesh's vertices in its own space.
Bounds meshBounds(const Mesh& mesh);

} // namespace nh
