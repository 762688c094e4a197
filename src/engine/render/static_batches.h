#pragma once
// Static batching: the opaque parts of renderers marked static are merged, per material, layer
// and 2.5-metre cube of the world, into one world-space mesh each, so a furnished house costs
// a few hundred draws. A piece longer than 5 metres (a floor, a long wall) is cut along a 5-metre
// grid and each cut goes to its own batch, one per way it faces: every batch stays small and
// faces one way, so only the lamps near it and in front of it light it. A group is merged again only when one
// of its members changed (moved, switched mesh or material, left or joined).
#include <array>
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

// A cube of the batching grid and a way of facing.
using CutKey = std::array<int, 4>;

struct StaticBatch {
    std::shared_ptr<Mesh> mesh; // world space
    std::shared_ptr<Material> material;
    int layer = 0;
    Bounds bounds;
    Bounds normals;              // the box around its surface normals: which ways it faces
    int members = 0;             // whole renderers merged in
    std::vector<int> cutMembers; // the big renderers it holds cuts of, by their cut number
};

class StaticBatcher {
public:
    static constexpr float CellSize = 2.5f;
    // Pieces longer than this are cut into cubes of this size, one batch per cube and facing.
    static constexpr float CutSize = 5.0f;

    // Whether this material slot of the renderer goes into a batch rather than its own draw.
    static bool batches(const MeshRenderer& r, size_t slot);

    void update(const std::vector<MeshRenderer*>& renderers);
    const std::vector<const StaticBatch*>& batchList() const { return list_; }
    // How many groups were merged since the start, for tests and the overlay.
    unsigned merges() const { return merges_; }
    // Changes whenever the static renderers changed in any way.
    unsigned generation() const { return generation_; }
    // How many renderers were cut into several batches: their cut numbers run from 0 to this.
    int cutRenderers() const { return cutRenderers_; }

private:
    struct Key {
        const Material* material;
        int layer;
        int cx, cy, cz;
        int facing; // of a cut piece, as its cut key says; -1 for a whole one
        friend bool operator<(const Key& a, const Key& b) {
            return std::tie(a.material, a.layer, a.cx, a.cy, a.cz, a.facing) <
                   std::tie(b.material, b.layer, b.cx, b.cy, b.cz, b.facing);
        }
    };
    struct Part {
        const MeshRenderer* renderer;
        size_t slot;
        Mat4 world;
        std::shared_ptr<const Mesh> cut; // a big piece's share of the cube, already in world space
        int cutId = -1;                  // the big renderer's cut number; -1 for a whole piece
    };
    // A big piece as last cut, kept while it neither moves nor changes.
    struct Cuts {
        const Mesh* mesh = nullptr;
        unsigned meshVersion = 0, transformVersion = 0;
        Mat4 world{0};
        std::map<CutKey, std::shared_ptr<Mesh>> cells;
        bool seen = false;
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
    std::map<const MeshRenderer*, Cuts> cuts_;
    std::vector<const StaticBatch*> list_;
    std::vector<Seen> seen_;
    unsigned merges_ = 0;
    unsigned generation_ = 0;
    int cutRenderers_ = 0;
};

// The box around a mesh's vertices in its own space.
Bounds meshBounds(const Mesh& mesh);

// Cuts a mesh (placed by `world`) along the planes x, y, z = k * cell into one world-space mesh
// per cube of that size it passes through and way its triangles face, keyed by the cube's
// indices and the facing (0 to 5 for +x, -x, +y, -y, +z, -z, 6 for slanted ones): a batch that
// faces one way takes no lamp behind it, and none at all when the camera is behind it. Corners
// made by the cuts take the attributes between the corners they cut; triangles keep their
// facing, even under a mirroring `world`.
std::map<CutKey, std::shared_ptr<Mesh>> cutIntoCells(const Mesh& mesh, const Mat4& world, float cell);

} // namespace nh
