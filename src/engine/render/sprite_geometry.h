#pragma once
// Flat textured triangles for the interface and for world texts: interface items become runs
// of triangles that share a texture (one draw each); a world text becomes its glyphs in the
// object's own x-y plane.
#include <memory>
#include <vector>

#include "core/texture.h"
#include "engine/ui/ui_draw_list.h"

namespace nh {

class FontAtlas;
class WorldText;
class ParticleSystem;

struct SpriteVertex {
    float position[3];
    float uv[2];
    uint8_t color[4];
};

struct SpriteRun {
    std::shared_ptr<const Texture> texture; // null: plain white
    bool font = false;
    size_t first = 0, count = 0; // vertices
};

// Appends the visible items, starting a run wherever the texture changes (as countUiDraws
// counts). Without a font, texts keep their runs but add no triangles.
void buildUiGeometry(const std::vector<UiDrawItem>& items, const FontAtlas* font,
                     std::vector<SpriteVertex>& vertices, std::vector<SpriteRun>& runs);

// The live particles of an emitter as quads in the world facing a camera whose view has
// `right` and `up`, in its colours of the moment, with the texture rectangle `uv` (x, y, w, h).
// With `backToFront`, the farthest from `eye` come first, for alpha blending. Particles within a
// few of their sizes of `eye` fade out, and one within its own size is not drawn.
void buildParticleQuads(const ParticleSystem& system, Vec3 right, Vec3 up, Vec3 eye, bool backToFront,
                        Vec4 uv, std::vector<SpriteVertex>& vertices);

// The glyphs of a world text in its object's units, lines `lineHeight()` apart.
void buildWorldText(const WorldText& text, const FontAtlas& font, std::vector<SpriteVertex>& vertices);

} // namespace nh
