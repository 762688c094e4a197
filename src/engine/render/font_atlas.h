#pragma once
// The game's one typeface (DejaVu Sans) rasterised once into a texture of glyphs, with the
// metrics to lay text out at any size. CPU data only; the renderer uploads the texture.
#include <memory>
#include <string>
#include <unordered_map>

#include "core/texture.h"

namespace nh {

struct Glyph {
    // Where the glyph sits relative to the pen on the baseline, y up, in baked pixels.
    Vec2 offsetMin{0}, offsetMax{0};
    Vec2 uvMin{0}, uvMax{0}; // v up, as mesh coordinates are
    float advance = 0;
};

class FontAtlas {
public:
    // DejaVu Sans from the system's fonts (or NH_FONT); null, after one warning, when missing.
    static const FontAtlas* shared();

    bool load(const std::string& ttfPath, float pixelHeight = 48);
    const Glyph* glyph(uint32_t codepoint) const;

    std::shared_ptr<Texture> texture;
    float bakedSize = 0;
    float ascent = 0, descent = 0, lineGap = 0; // baked pixels; descent is negative
    float lineHeight() const { return ascent - descent + lineGap; }

private:
    std::unordered_map<uint32_t, Glyph> glyphs_;
};

} // namespace nh
