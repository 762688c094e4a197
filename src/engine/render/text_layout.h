#pragma once
// Lays a string out as glyph rectangles inside a box (interface text) or around a point
// (world text, a box of no size): lines split at "\n" and, in a box, wrapped at spaces to fit
// its width; aligned by TextAnchor's nine positions (0 upper-left .. 8 lower-right); y up.
#include <string>
#include <vector>

#include "core/math.h"

namespace nh {

class FontAtlas;

struct GlyphQuad {
    Vec2 min, max;     // layout units (pixels for the interface)
    Vec2 uvMin, uvMax; // v up
};

struct TextBox {
    Vec2 min{0}, max{0};
    int alignment = 0;
    bool wrap = true; // only boxes wider than nothing wrap
};

std::vector<GlyphQuad> layoutText(const FontAtlas& font, const std::string& text, float fontSize,
                                  const TextBox& box);

// Splits UTF-8 into code points; a broken byte reads as '?'.
std::vector<uint32_t> decodeUtf8(const std::string& s);

} // namespace nh
