/*
 * Turns interface items, particles and world texts into lists of coloured, textured triangles, six
 * vertices to a rectangle and no index buffer. Interface items also yield runs, vertex ranges that
 * can each be drawn with one texture. Interface rectangles and all glyphs go through rectangle(),
 * flat at z 0, while particles are placed directly in the world. All three builders append to the
 * caller's vertices and clear nothing.
 */
#include "engine/render/sprite_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font_atlas.h"
#include "engine/render/frame_plan.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_layout.h"
#include "engine/ui/world_text.h"

namespace nh {

namespace {

// Clamping first keeps colours above 1 from wrapping around; 0.5 becomes 127.5 and rounds to 128.
uint8_t byte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void rectangle(std::vector<SpriteVertex>& out, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& c) {
    const uint8_t rgba[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    auto v = [&](float x, float y, float u, float w) {
        SpriteVertex s{{x, y, 0}, {u, w}, {rgba[0], rgba[1], rgba[2], rgba[3]}};
        out.push_back(s);
    };
    // Two triangles sharing the diagonal from min to max, both wound the same way.
    v(min.x, min.y, uvMin.x, uvMin.y);
    v(max.x, min.y, uvMax.x, uvMin.y);
    v(max.x, max.y, uvMax.x, uvMax.y);
    v(min.x, min.y, uvMin.x, uvMin.y);
    v(max.x, max.y, uvMax.x, uvMax.y);
    v(min.x, max.y, uvMin.x, uvMax.y);
}

void quad(std::vector<SpriteVertex>& out, const UiQuad& q) {
    Vec2 min = q.min, max = q.max;
    Vec2 uvMin(0), uvMax(1);
    if (q.sprite) {
        const Vec4& r = q.sprite->rect;
        uvMin = Vec2(r.x, r.y);
        uvMax = Vec2(r.x + r.z, r.y + r.w);
    }
    // With x from 10 to 110 and a fill of 0.25, origin 0 keeps 10 to 35 and any other origin keeps
    // 85 to 110. The texture is cropped in the same proportion, not squeezed.
    const float f = std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (f < 1) {
        // Cut the rectangle and its texture coordinates alike, from the fill's origin.
        const int axis = q.fillHorizontal ? 0 : 1;
        const float size = max[axis] - min[axis], uvSize = uvMax[axis] - uvMin[axis];
        if (q.fillOrigin == 0) {
            max[axis] = min[axis] + size * f;
            uvMax[axis] = uvMin[axis] + uvSize * f;
        } else {
            min[axis] = max[axis] - size * f;
            uvMin[axis] = uvMax[axis] - uvSize * f;
        }
    }
    rectangle(out, min, max, uvMin, uvMax, q.color);
}

} // namespace

void buildUiGeometry(const std::vector<UiDrawItem>& items, const FontAtlas* font,
                     std::vector<SpriteVertex>& vertices, std::vector<SpriteRun>& runs) {
    const void* last = nullptr;
    for (const UiDrawItem& item : items) {
        if (!uiVisible(item)) continue;
        const void* key = uiTextureKey(item);
        // The test for empty runs gives the first item a run even if its key is null, which would
        // equal the initial last.
        if (key != last || runs.empty()) {
            SpriteRun run;
            run.font = uiIsText(item);
            if (run.font)
                run.texture = font ? font->texture : nullptr;
            else if (const auto& q = std::get<UiQuad>(item.item); q.sprite)
                run.texture = q.sprite->texture;
            run.first = vertices.size();
            runs.push_back(run);
            last = key;
        }
        if (const UiQuad* q = std::get_if<UiQuad>(&item.item))
            quad(vertices, *q);
        else if (font) {
            const UiText& t = std::get<UiText>(item.item);
            TextBox box{t.min, t.max, t.alignment, true};
            for (const GlyphQuad& g : layoutText(*font, t.text, t.fontSize, box))
                rectangle(vertices, g.min, g.max, g.uvMin, g.uvMax, t.color);
        }
        // Recounted from the run's start after each item, so a run grows with every item that
        // joins it. A text without a font leaves the count unchanged.
        runs.back().count = vertices.size() - runs.back().first;
    }
}

void buildParticleQuads(const ParticleSystem& system, Vec3 right, Vec3 up, Vec3 eye, bool backToFront,
                        Vec4 uv, std::vector<SpriteVertex>& vertices) {
    const auto& particles = system.particles();
    std::vector<std::pair<float, size_t>> order;
    order.reserve(particles.size());
    for (size_t i = 0; i < particles.size(); ++i) {
        const Vec3 d = system.worldPosition(particles[i]) - eye;
        // Negated squared distance makes an ascending sort put the farthest first: distances 2 and
        // 5 give -4 and -25, so 5 leads. Equal keys fall back to the index, keeping the emitter's
        // order.
        order.emplace_back(backToFront ? -glm::dot(d, d) : 0.0f, i);
    }
    if (backToFront) std::stable_sort(order.begin(), order.end());
    vertices.reserve(vertices.size() + particles.size() * 6);
    for (const auto& [key, i] : order) {
        const auto& p = particles[i];
        const Vec3 at = system.worldPosition(p);
        const float half = system.sizeOf(p) * 0.5f;
        Color c = system.colorOf(p);
        // A particle brushing the eye would cover half the view (a raindrop as a beam of light):
        // it fades out within a few of its sizes of the camera.
        const float near = glm::length(at - eye) - 2 * half;
        // For a particle of size 1, half is 0.5 and the fade spans 4 units: alpha is 0 at distance
        // 1, half at 3 and full from 5. A size of 0 never reaches the division, as near is then
        // not below 0.
        if (near < 8 * half) c.a *= std::clamp(near / (8 * half), 0.0f, 1.0f);
        const uint8_t rgba[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        if (rgba[3] == 0 || half <= 0) continue;
        // Scaled camera axes span the quad, so it faces the view whatever way the emitter is
        // turned.
        const Vec3 r = right * half, u = up * half;
        auto v = [&](const Vec3& pos, float s, float t) {
            vertices.push_back(SpriteVertex{{pos.x, pos.y, pos.z},
                                            {uv.x + uv.z * s, uv.y + uv.w * t},
                                            {rgba[0], rgba[1], rgba[2], rgba[3]}});
        };
        v(at - r - u, 0, 0);
        v(at + r - u, 1, 0);
        v(at + r + u, 1, 1);
        v(at - r - u, 0, 0);
        v(at + r + u, 1, 1);
        v(at - r + u, 0, 1);
    }
}

void buildWorldText(const WorldText& text, const FontAtlas& font, std::vector<SpriteVertex>& vertices) {
    // The em size that makes one line lineHeight() units tall.
    const float em = text.lineHeight() * font.bakedSize / font.lineHeight();
    // The box has no extent and sits at the object's origin, so the anchor decides where the text
    // lies around it. No world transform is applied here.
    TextBox box{Vec2(0), Vec2(0), int(text.anchor), false};
    for (const GlyphQuad& g : layoutText(font, text.text, em, box))
        rectangle(vertices, g.min, g.max, g.uvMin, g.uvMax, text.color);
}

} // namespace nh
