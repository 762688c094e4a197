/*
 * Turns a UTF-8 string into positioned glyph quads. Bytes become code points, code points become
 * lines, and each line is laid along its own baseline by a moving pen. Wrapping, alignment and
 * placing all add up the same scaled glyph advances, so they must go on treating code points
 * alike. Nothing is kept between calls.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

#include "engine/render/font_atlas.h"

namespace nh {

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow; a stray continuation byte fits
        // none of the patterns and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: 0xC3 0xA9 starts as 3, then becomes 3 * 64 + 0x29 =
        // 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = ok && (n >> 6) == 2;
            cp = (cp << 6) | (n & 0x3f);
        }
        out.push_back(ok ? cp : '?');
        // After a bad sequence only the lead byte is passed over, so a plain character right
        // behind it is still read.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

namespace {

using Line = std::vector<uint32_t>;

// Code points the font lacks add no width, matching the placing loop in layoutText; if the two
// differed, centred and right-aligned lines would sit off their mark.
float widthOf(const FontAtlas& font, const Line& line, float scale) {
    float w = 0;
    for (uint32_t c : line)
        if (const Glyph* g = font.glyph(c)) w += g->advance * scale;
    return w;
}

// Lines at "\n", then each broken at its last space before `maxWidth` (a word longer than the
// width gets a line of its own).
std::vector<Line> splitLines(const FontAtlas& font, const std::vector<uint32_t>& text, float scale,
                             float maxWidth) {
    std::vector<Line> lines(1);
    for (uint32_t c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back().push_back(c);
    }
    if (maxWidth <= 0) return lines;
    std::vector<Line> wrapped;
    for (const Line& line : lines) {
        Line current;
        size_t lastSpace = 0;
        bool hasSpace = false;
        for (uint32_t c : line) {
            current.push_back(c);
            if (c == ' ') {
                lastSpace = current.size() - 1;
                hasSpace = true;
                continue;
            }
            if (hasSpace && widthOf(font, current, scale) > maxWidth) {
                // The space at the break goes to neither line, and what follows it starts the next
                // one.
                wrapped.emplace_back(current.begin(), current.begin() + long(lastSpace));
                current.erase(current.begin(), current.begin() + long(lastSpace) + 1);
                hasSpace = false;
                for (size_t i = 0; i < current.size(); ++i)
                    if (current[i] == ' ') {
                        lastSpace = i;
                        hasSpace = true;
                    }
            }
        }
        wrapped.push_back(current);
    }
    return wrapped;
}

} // namespace

std::vector<GlyphQuad> layoutText(const FontAtlas& font, const std::string& text, float fontSize,
                                  const TextBox& box) {
    std::vector<GlyphQuad> quads;
    if (fontSize <= 0 || font.bakedSize <= 0) return quads;
    const float scale = fontSize / font.bakedSize;
    const float boxWidth = box.max.x - box.min.x;
    // A width of 0 turns wrapping off in splitLines, which then breaks only at newlines.
    const std::vector<Line> lines = splitLines(font, decodeUtf8(text), scale, box.wrap ? boxWidth : 0);
    const float lineHeight = font.lineHeight() * scale;
    const float blockHeight = lineHeight * float(lines.size());
    const int row = std::clamp(box.alignment, 0, 8) / 3, column = std::clamp(box.alignment, 0, 8) % 3;
    // Alignment 5 is row 1, column 2. In the middle row, a block 40 high in a box from 0 to 100
    // starts at (0 + 100 + 40) / 2 = 70 and ends at 30.
    const float top = row == 0   ? box.max.y
                      : row == 1 ? (box.min.y + box.max.y + blockHeight) * 0.5f
                                 : box.min.y + blockHeight;
    float baseline = top - font.ascent * scale;
    for (const Line& line : lines) {
        const float w = widthOf(font, line, scale);
        float pen = column == 0   ? box.min.x
                    : column == 1 ? (box.min.x + box.max.x - w) * 0.5f
                                  : box.max.x - w;
        for (uint32_t c : line) {
            const Glyph* g = font.glyph(c);
            if (!g) continue;
            // Spaces and glyphs without width make no quad but still move the pen.
            if (c != ' ' && g->offsetMax.x > g->offsetMin.x)
                quads.push_back({Vec2(pen, baseline) + g->offsetMin * scale,
                                 Vec2(pen, baseline) + g->offsetMax * scale, g->uvMin, g->uvMax});
            pen += g->advance * scale;
        }
        baseline -= lineHeight;
    }
    return quads;
}

} // namespace nh
