/*
 * Bakes a fixed set of characters from a TrueType file into one square texture and answers glyph
 * lookups from it. load() packs the glyphs with stb_truetype, then converts their boxes and the
 * font's metrics to y-up values at the baked size. shared() does this once for the whole program,
 * and later lookups only read the map.
 */
#include "engine/render/font_atlas.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "core/log.h"

namespace nh {

namespace {
constexpr int AtlasSize = 1024;
// Printable ASCII, Latin-1, and the typographic quotes, dash and ellipsis that texts use.
const std::pair<int, int> Ranges[] = {{32, 95},    {160, 96},   {0x2013, 2},
                                      {0x2018, 2}, {0x201C, 2}, {0x2026, 1}};
} // namespace

// The static is initialised on the first call only, so a failed load is remembered as null and
// neither retried nor logged again.
const FontAtlas* FontAtlas::shared() {
    static std::unique_ptr<FontAtlas> font = [] {
        auto f = std::make_unique<FontAtlas>();
        const char* env = std::getenv("NH_FONT");
        const std::string path = env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (!f->load(path)) {
            log::warning("render: no font at " + path + " (package fonts-dejavu-core); texts are not drawn");
            f.reset();
        }
        return f;
    }();
    return font.get();
}

// Members are written only once packing has succeeded, so a false return leaves an atlas loaded
// earlier as it was.
bool FontAtlas::load(const std::string& ttfPath, float pixelHeight) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // info keeps pointing into ttf, which must therefore live until the metrics are read below.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return false;

    std::vector<unsigned char> coverage(size_t(AtlasSize) * AtlasSize);
    stbtt_pack_context pack;
    // Wide padding keeps neighbours apart in the smaller mip levels of small text.
    if (!stbtt_PackBegin(&pack, coverage.data(), AtlasSize, AtlasSize, 0, 6, nullptr)) return false;
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    // One array per range, with a slot for each character; the packer writes its results there.
    for (auto [first, count] : Ranges) packed.emplace_back(size_t(count));
    for (size_t i = 0; i < std::size(Ranges); ++i) {
        stbtt_pack_range r{};
        r.font_size = pixelHeight;
        r.first_unicode_codepoint_in_range = Ranges[i].first;
        r.num_chars = Ranges[i].second;
        r.chardata_for_range = packed[i].data();
        ranges.push_back(r);
    }
    // Zero means that not everything could be packed, and the whole load then fails instead of
    // leaving holes.
    const bool ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), int(ranges.size())) != 0;
    stbtt_PackEnd(&pack);
    if (!ok) return false;

    // The same scale the packer uses for a positive font size, so metrics and glyph boxes share
    // one unit.
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    ascent = float(a) * scale;
    descent = float(d) * scale;
    lineGap = float(g) * scale;
    bakedSize = pixelHeight;

    glyphs_.clear();
    for (size_t i = 0; i < std::size(Ranges); ++i)
        for (int c = 0; c < Ranges[i].second; ++c) {
            const stbtt_packedchar& p = packed[i][size_t(c)];
            Glyph gl;
            // stb_truetype measures y downwards, so the signs flip and top and bottom swap: yoff
            // -30 and yoff2 5 become a box from -5 to 30.
            gl.offsetMin = Vec2(p.xoff, -p.yoff2);
            gl.offsetMax = Vec2(p.xoff2, -p.yoff);
            // v is flipped likewise: rows 256 to 512 of 1024 become v 0.5 to 0.75.
            gl.uvMin = Vec2(float(p.x0) / AtlasSize, 1 - float(p.y1) / AtlasSize);
            gl.uvMax = Vec2(float(p.x1) / AtlasSize, 1 - float(p.y0) / AtlasSize);
            gl.advance = p.xadvance;
            glyphs_[uint32_t(Ranges[i].first + c)] = gl;
        }

    texture = std::make_shared<Texture>();
    texture->name = "DejaVuSans atlas";
    texture->width = texture->height = AtlasSize;
    texture->repeat = false;
    texture->rgba.resize(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        // White everywhere with the coverage as alpha, so the edges blend without a dark fringe.
        texture->rgba[i * 4 + 0] = texture->rgba[i * 4 + 1] = texture->rgba[i * 4 + 2] = 255;
        texture->rgba[i * 4 + 3] = coverage[i];
    }
    return true;
}

const Glyph* FontAtlas::glyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return &it->second;
    // Characters outside the baked ranges show as a question mark; null is left for an atlas with
    // no glyphs loaded.
    it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

} // namespace nh
