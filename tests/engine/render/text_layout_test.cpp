// Text layout: alignment in a box, wrapping, lines, and UTF-8.
#include <gtest/gtest.h>

#include "engine/render/font_atlas.h"
#include "engine/render/sprite_geometry.h"
#include "engine/render/text_layout.h"

namespace nh {
namespace {

// Checks text layout by the bounding box of the glyph quads, not by single glyphs, so the tests do
// not depend on exact letter shapes. An Extent starts inside out, so the first quad replaces both
// corners; with no quads it stays that way. Coordinates have y pointing up, so further lines lower
// min.y. The layout tests need an installed font and are skipped without one, while the UTF-8 and
// fill tests run regardless.
struct Extent {
    Vec2 min{1e9f}, max{-1e9f};
};
Extent extentOf(const std::vector<GlyphQuad>& quads) {
    Extent e;
    for (const GlyphQuad& q : quads) {
        e.min = glm::min(e.min, q.min);
        e.max = glm::max(e.max, q.max);
    }
    return e;
}

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        font = FontAtlas::shared();
        if (!font) GTEST_SKIP() << "no font installed";
    }
    const FontAtlas* font = nullptr;
};

TEST_F(TextLayout, AlignsInsideTheBox) {
    const TextBox base{Vec2(0, 0), Vec2(400, 200), 0, true};
    struct Case {
        int alignment;
        bool left, right, top, bottom; // which sides the text hugs
    };
    // Alignments count row by row from the top left, three to a row: 2 is top right, 4 the centre
    // and 8, with 8 / 3 = 2 and 8 % 3 = 2, bottom right.
    for (const Case& c : {Case{0, true, false, true, false}, Case{4, false, false, false, false},
                          Case{8, false, true, false, true}, Case{2, false, true, true, false}}) {
        TextBox box = base;
        box.alignment = c.alignment;
        const Extent e = extentOf(layoutText(*font, "Fuse", 30, box));
        SCOPED_TRACE(c.alignment);
        // Comparing the two bools tests both ways: the text must touch the sides it is aligned to
        // and keep away from the others.
        EXPECT_EQ(e.min.x < 10, c.left);
        EXPECT_EQ(e.max.x > 390, c.right);
        EXPECT_EQ(e.max.y > 185, c.top);
        EXPECT_EQ(e.min.y < 15, c.bottom);
        EXPECT_GE(e.min.x, -1);
        EXPECT_LE(e.max.x, 401);
    }
    const Extent centred = extentOf(layoutText(*font, "Fuse", 30, TextBox{Vec2(0), Vec2(400, 200), 4, true}));
    EXPECT_NEAR((centred.min.x + centred.max.x) / 2, 200, 3);
}

TEST_F(TextLayout, SplitsLinesAndWrapsLongOnes) {
    const TextBox box{Vec2(0), Vec2(120, 400), 0, true};
    // The atlas holds its line height at the baked size, so it is scaled to the 20 used below.
    const float line = font->lineHeight() * 20 / font->bakedSize;
    const Extent one = extentOf(layoutText(*font, "Dab", 20, box));
    const Extent two = extentOf(layoutText(*font, "Dab\nDab", 20, box));
    EXPECT_NEAR(one.min.y - two.min.y, line, 2);
    const Extent wrapped = extentOf(layoutText(*font, "You need a crowbar to open it", 20, box));
    EXPECT_LE(wrapped.max.x, 120);
    EXPECT_LT(wrapped.min.y, one.min.y - 2 * line);
    // With nothing to break at, a long word keeps its line.
    const Extent word = extentOf(layoutText(*font, "Sssssssssssssssssssss", 20, box));
    EXPECT_GT(word.max.x, 120);
}

TEST_F(TextLayout, SizeScalesTheGlyphs) {
    const TextBox box{Vec2(0), Vec2(0), 6, false};
    const Extent small = extentOf(layoutText(*font, "H", 10, box));
    const Extent big = extentOf(layoutText(*font, "H", 40, box));
    // Sizes 10 and 40 must give glyph heights in the ratio 4.
    EXPECT_NEAR((big.max.y - big.min.y) / (small.max.y - small.min.y), 4, 0.1);
    EXPECT_TRUE(layoutText(*font, "H", 0, box).empty());
    // Spaces produce no quads, so text made of nothing else comes back empty.
    EXPECT_TRUE(layoutText(*font, "   ", 20, box).empty());
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    EXPECT_EQ(decodeUtf8("Ab"), (std::vector<uint32_t>{'A', 'b'}));
    // Two bytes join as 0x03 << 6 | 0x29 = 0xE9. The three-byte case below gives 0x2 << 12 | 0x00
    // << 6 | 0x26 = 0x2026.
    EXPECT_EQ(decodeUtf8("\xC3\xA9"), (std::vector<uint32_t>{0xE9}));
    EXPECT_EQ(decodeUtf8("\xE2\x80\xA6"), (std::vector<uint32_t>{0x2026}));
    // A lead byte with nothing after it becomes a single question mark.
    EXPECT_EQ(decodeUtf8("\xC3"), (std::vector<uint32_t>{'?'}));
    // The literal is split because the a would otherwise be read as another digit of the hex
    // escape. The bad byte must not swallow the letter after it.
    EXPECT_EQ(decodeUtf8("\xFF"
                         "a"),
              (std::vector<uint32_t>{'?', 'a'}));
}

TEST(UiGeometry, FillCutsTheQuadAndItsTextureFromItsOrigin) {
    struct Case {
        bool horizontal;
        int origin;
        Vec2 min, max, uvMin, uvMax;
    };
    // A fill of 0.25 keeps 25 of the 100 units across or 12.5 of the 50 upwards. Origin 1 keeps
    // the far end instead, from 75 or 37.5. The texture range shrinks by the same fraction, so the
    // image is cut off and not squeezed.
    for (const Case& c : {Case{true, 0, {0, 0}, {25, 50}, {0, 0}, {0.25f, 1}},
                          Case{true, 1, {75, 0}, {100, 50}, {0.75f, 0}, {1, 1}},
                          Case{false, 0, {0, 0}, {100, 12.5f}, {0, 0}, {1, 0.25f}},
                          Case{false, 1, {0, 37.5f}, {100, 50}, {0, 0.75f}, {1, 1}}}) {
        auto sprite = std::make_shared<Sprite>();
        UiQuad q{Vec2(0), Vec2(100, 50), Color{}, sprite, 0.25f, c.horizontal, c.origin};
        std::vector<SpriteVertex> v;
        std::vector<SpriteRun> runs;
        buildUiGeometry({UiDrawItem{q}}, nullptr, v, runs);
        // One quad is two triangles of three vertices each, with no index list.
        ASSERT_EQ(v.size(), 6u);
        Vec2 lo(1e9f), hi(-1e9f), uvLo(1e9f), uvHi(-1e9f);
        for (const SpriteVertex& s : v) {
            lo = glm::min(lo, Vec2(s.position[0], s.position[1]));
            hi = glm::max(hi, Vec2(s.position[0], s.position[1]));
            uvLo = glm::min(uvLo, Vec2(s.uv[0], s.uv[1]));
            uvHi = glm::max(uvHi, Vec2(s.uv[0], s.uv[1]));
        }
        EXPECT_EQ(lo, c.min);
        EXPECT_EQ(hi, c.max);
        EXPECT_EQ(uvLo, c.uvMin);
        EXPECT_EQ(uvHi, c.uvMax);
    }
}

} // namespace
} // namespace nh
