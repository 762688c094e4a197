#pragma once
// Occlusion culling on the CPU: the big static surfaces (walls, floors) are drawn into a small
// depth buffer, and anything whose box lies wholly behind them is left out of the frame. The
// buffer only counts texels a surface covers entirely, at the far end of the texel, so it can
// keep too much but never hides what shows through a gap.
#include <cstdint>
#include <vector>

#include "core/mesh.h"
#include "engine/render/bounds.h"

namespace nh {

// Per triangle, bit i set when its edge from corner i to corner i + 1 is not shared with
// another triangle of the same plane: the edges where a face ends.
std::vector<uint8_t> outerEdges(const Mesh& mesh);

class OcclusionBuffer {
public:
    // A buffer about `texels` wide, shaped like the viewport.
    void begin(const Mat4& viewProjection, int viewportWidth, int viewportHeight, int texels = 192);
    // `outerEdges` (from outerEdges()) says which triangle edges bound a face; without it every
    // edge does, and the seams inside faces cover nothing.
    void addOccluder(const Mesh& mesh, const Mat4& model, const std::vector<uint8_t>* outerEdges = nullptr);
    bool visible(const Bounds& worldBox) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void rasterize(const Vec3& a, const Vec3& b, const Vec3& c, bool mirrored, unsigned outer);

    Mat4 viewProjection_{1};
    int width_ = 0, height_ = 0;
    std::vector<float> depth_; // normalised device depth, -1 near to 1 far
};

} // namespace nh
