#pragma once
// Triangle geometry on the CPU, shared as an asset: the renderer uploads it, physics builds
// static mesh colliders from it, navigation bakes from it.
#include <cstdint>
#include <vector>

#include "core/asset.h"
#include "core/math.h"

namespace nh {

class Mesh : public Asset {
public:
    static constexpr const char* AssetKind = "Mesh";
    const char* kind() const override { return AssetKind; }

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices; // triangles
    // Bumped by whoever edits the arrays in place (markChanged()), so the renderer uploads the
    // mesh again and works out its bounds anew; untouched meshes are never uploaded twice.
    unsigned version = 0;

    size_t triangleCount() const { return indices.size() / 3; }
    void markChanged() { ++version; }
};

} // namespace nh
