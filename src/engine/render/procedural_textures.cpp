/*
 * Computes images pixel by pixel on the CPU from hashes and distance formulas, keeping no state
 * between calls. Wood, tiles, wallpaper and the overlays hand paint a function from pixel centre
 * to colour; flat sprites go through shape, which turns a signed distance into alpha and calls
 * paint itself. Distances combine by plain arithmetic: min joins two shapes, max keeps their
 * overlap, and abs(d) - w leaves an outline of half-width w. Since v runs down, a larger y is
 * lower in the picture.
 */
#include "engine/render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nh::textures {

namespace {

constexpr float Pi = 3.14159265358979f;

// The arithmetic stays unsigned so that overflow wraps by definition; with signed ints it would be
// undefined and the pixels could differ between builds.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Keeps the low 24 bits because a float holds integers of that size exactly; dividing by 2^24 - 1
// gives 0 to 1, both ends included.
float hash01(int x, int y, unsigned seed) {
    return float(hash(uint32_t(x), uint32_t(y), seed) & 0xffffff) / 16777215.0f;
}

// Smooth value noise on a lattice of `cells` a side, wrapping so the texture tiles.
float valueNoise(float u, float v, int cells, unsigned seed) {
    const float x = u * float(cells), y = v * float(cells);
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // Wraps lattice indices into 0..cells-1; the second modulo is needed because % keeps the sign
    // in C++. With 8 cells, 8 becomes 0 and -1 becomes 7, so u = 1 continues where u = 0 began.
    // cells must be above zero.
    auto at = [&](int i, int j) {
        return hash01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    // Smoothstep weights have zero slope at 0 and 1, so the lattice lines don't show as creases.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

std::shared_ptr<Texture> make(int w, int h) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    // Widened to size_t before multiplying, so a large image can't overflow int. All zeros is
    // transparent black.
    t->rgba.assign(size_t(w) * size_t(h) * 4, 0);
    return t;
}

// Clamps first, so out-of-range colours saturate instead of wrapping in the cast; 0.5 gives 127.5,
// which rounds to 128.
uint8_t byte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Rows are stored one after another, four bytes a pixel. There is no bounds check: x and y must
// lie inside the texture.
void put(Texture& t, int x, int y, const Color& c) {
    uint8_t* p = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

// Fills every pixel from a function of its centre in [0, 1]^2 (v down, as the rows are stored).
std::shared_ptr<Texture> paint(int w, int h, const std::function<Color(Vec2)>& colourAt) {
    auto t = make(w, h);
    // Sampling at centres keeps both coordinates strictly between 0 and 1: a width of 4 gives
    // 0.125, 0.375, 0.625 and 0.875. Callers that floor a scaled coordinate therefore never get an
    // index one past the end.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            put(*t, x, y, colourAt(Vec2((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h))));
    return t;
}

// A shape given by its signed distance (negative inside) in texture units, drawn in one
// colour with an edge of about one pixel.
std::shared_ptr<Texture> shape(int w, int h, const Color& c, const std::function<float(Vec2)>& distance) {
    const float pixel = 1.0f / float(std::max(w, h));
    auto t = paint(w, h, [&](Vec2 p) {
        // Coverage is 0.5 on the outline, 1 from half a pixel inside and 0 from half a pixel
        // outside. Only alpha is scaled; the colour stays the same across the edge, so blending
        // doesn't darken it.
        const float coverage = std::clamp(0.5f - distance(p) / pixel, 0.0f, 1.0f);
        return Color{c.r, c.g, c.b, c.a * coverage};
    });
    t->repeat = false;
    return t;
}

float circleSd(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}
// Projects p onto the segment and clamps to its ends, which makes the ends round. For the key's
// shaft, from x = 0.44 to 0.86, a point at x = 0.9 clamps to h = 1 and gets 0.04 - 0.045 = -0.005,
// still inside. a and b must differ, or the division is by zero.
float segmentSd(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}
// half is the full half-extent with the rounding included: the box is shrunk by radius, then grown
// back by it. On the right side of a box with half-width 0.28 and radius 0.05, q.x is 0.05 and the
// result is 0.05 - 0.05 = 0. Keep radius no larger than the smaller half-extent.
float boxSd(Vec2 p, Vec2 c, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

} // namespace

std::shared_ptr<Texture> solid(const Color& c, int size) {
    return paint(size, size, [&](Vec2) { return c; });
}

std::shared_ptr<Texture> noise(int size, unsigned seed) {
    // Filled directly rather than through paint, because the hash needs whole pixel indices, not
    // fractional centres.
    auto t = make(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float v = hash01(x, y, seed);
            put(*t, x, y, Color{v, v, v, 1});
        }
    return t;
}

std::shared_ptr<Texture> wood(int size) {
    return paint(size, size, [&](Vec2 p) {
        // Planks across, grain along them, bent by noise, with a darker gap between planks.
        const float planks = 4;
        const float plank = std::floor(p.y * planks);
        // Shifts each plank by its own hashed amount so neighbouring planks don't share a pattern.
        // The noise wraps, so values of along above 1 are fine.
        const float along = p.x + hash01(int(plank), 7, 3);
        const float warp = valueNoise(along, p.y, 8, 11) * 0.6f;
        // Nine grain lines a plank; the warp moves them by up to 0.6 * 6 = 3.6 cycles.
        const float grain = 0.5f + 0.5f * std::sin((p.y * planks * 9 + warp * 6) * 2 * Pi);
        const float fine = valueNoise(along * 4, p.y * 0.5f, 32, 5);
        // The weights add up to 1, so shade stays between 0.72 and 1 before the gap darkens it.
        float shade = 0.72f + 0.18f * grain * fine + 0.1f * hash01(int(plank), 1, 9);
        // The gap takes 3% from both sides of a plank's border. At 256 pixels a plank is 64 rows,
        // so its first two and last two are dark, making a line four rows thick.
        const float edge = std::fmod(p.y * planks, 1.0f);
        if (edge < 0.03f || edge > 0.97f) shade *= 0.55f;
        return Color{0.55f * shade, 0.36f * shade, 0.2f * shade, 1};
    });
}

std::shared_ptr<Texture> tiles(int size, int tilesPerSide) {
    return paint(size, size, [&](Vec2 p) {
        const float fx = std::fmod(p.x * float(tilesPerSide), 1.0f),
                    fy = std::fmod(p.y * float(tilesPerSide), 1.0f);
        const float grout = 0.04f;
        // Grout lies only on the low sides of a tile; the next tile's grout closes the other two,
        // also across the wrap. At the default size a tile is 64 pixels and the grout three.
        if (fx < grout || fy < grout) return Color{0.55f, 0.55f, 0.53f, 1};
        const int tx = int(p.x * float(tilesPerSide)), ty = int(p.y * float(tilesPerSide));
        // Each tile gets its own level from its index, with faint noise over it; v stays within
        // 0.85 to 0.97.
        const float v = 0.85f + 0.08f * hash01(tx, ty, 21) + 0.04f * valueNoise(p.x, p.y, 16, 4);
        return Color{v, v, 0.97f * v, 1};
    });
}

std::shared_ptr<Texture> wallpaper(int size) {
    return paint(size, size, [&](Vec2 p) {
        // Faded stripes with a small diamond between them, and a little dirt.
        const float stripe = std::fmod(p.x * 8, 1.0f);
        float v = stripe < 0.12f ? 0.8f : 1.0f;
        // 0.56 is the middle of the space between stripes, which runs from 0.12 to 1. The diamond
        // reaches 0.12 to either side, 0.44 to 0.68, so it never touches a stripe.
        const Vec2 cell(std::fmod(p.x * 8, 1.0f) - 0.56f, std::fmod(p.y * 8, 1.0f) - 0.5f);
        if (std::abs(cell.x) + std::abs(cell.y) < 0.12f) v = 0.78f;
        v *= 0.9f + 0.1f * valueNoise(p.x, p.y, 8, 17);
        return Color{0.62f * v, 0.66f * v, 0.52f * v, 1};
    });
}

std::shared_ptr<Texture> crosshair(int size) {
    return shape(size, size, Color{1, 1, 1, 0.9f}, [](Vec2 p) {
        // A ring 0.09 thick around radius 0.3, joined by min with a dot in the middle.
        const float ring = std::abs(circleSd(p, Vec2(0.5f), 0.3f)) - 0.045f;
        return std::min(ring, circleSd(p, Vec2(0.5f), 0.07f));
    });
}

std::shared_ptr<Texture> softDot(int size) {
    auto t = paint(size, size, [](Vec2 p) {
        const float d = std::clamp(glm::length(p - Vec2(0.5f)) * 2, 0.0f, 1.0f);
        // Falls with zero slope at both the centre and the rim: halfway out, d = 0.5 gives 0.75
        // squared, about 0.56. The clamp on d keeps the corners at zero.
        const float a = (1 - d * d) * (1 - d * d);
        return Color{1, 1, 1, a};
    });
    t->repeat = false;
    return t;
}

std::shared_ptr<Texture> rippleRing(int size) {
    // Peaks at 1 where d equals r and eases to 0 at halfWidth to either side. The outer band ends
    // at 0.47, short of the image's border at 0.5, so it isn't cut off.
    auto band = [](float d, float r, float halfWidth) {
        const float x = std::clamp(1 - std::abs(d - r) / halfWidth, 0.0f, 1.0f);
        return x * x * (3 - 2 * x);
    };
    auto t = paint(size, size, [&](Vec2 p) {
        const float d = glm::length(p - Vec2(0.5f));
        return Color{1, 1, 1, std::max(band(d, 0.42f, 0.05f), 0.5f * band(d, 0.27f, 0.04f))};
    });
    t->repeat = false;
    return t;
}

std::shared_ptr<Texture> rainStreak(int size) {
    auto t = paint(size, size, [](Vec2 p) {
        const float across = std::clamp(1 - std::abs(p.x - 0.5f) / 0.035f, 0.0f, 1.0f);
        const float along = std::clamp(1 - std::abs(p.y - 0.5f) / 0.5f, 0.0f, 1.0f);
        // The square root keeps the streak bright for longer before it fades: a quarter of the way
        // down, along is 0.5 but the alpha factor is about 0.71.
        return Color{1, 1, 1, across * std::sqrt(along)};
    });
    t->repeat = false;
    return t;
}

// Same centre and radius as the dot in crosshair, so swapping the two textures leaves the dot in
// place, only fainter.
std::shared_ptr<Texture> crosshairGameOver(int size) {
    return shape(size, size, Color{1, 1, 1, 0.35f}, [](Vec2 p) { return circleSd(p, Vec2(0.5f), 0.07f); });
}

std::shared_ptr<Texture> tick(int size) {
    return shape(size, size, Color{0.2f, 0.85f, 0.25f, 1}, [](Vec2 p) {
        // Both strokes share the point (0.42, 0.76), where their round ends overlap into a smooth
        // corner.
        return std::min(segmentSd(p, {0.18f, 0.52f}, {0.42f, 0.76f}, 0.07f),
                        segmentSd(p, {0.42f, 0.76f}, {0.84f, 0.24f}, 0.07f));
    });
}

std::shared_ptr<Texture> cross(int size) {
    return shape(size, size, Color{0.9f, 0.15f, 0.12f, 1}, [](Vec2 p) {
        return std::min(segmentSd(p, {0.22f, 0.22f}, {0.78f, 0.78f}, 0.07f),
                        segmentSd(p, {0.78f, 0.22f}, {0.22f, 0.78f}, 0.07f));
    });
}

std::shared_ptr<Texture> circle(int size) {
    // Stops 0.02 short of the border to leave room for the smoothed edge.
    return shape(size, size, Color{1, 1, 1, 1}, [](Vec2 p) { return circleSd(p, Vec2(0.5f), 0.48f); });
}

std::shared_ptr<Texture> ring(int size) {
    return shape(size, size, Color{1, 1, 1, 1},
                 [](Vec2 p) { return std::abs(circleSd(p, Vec2(0.5f), 0.45f)) - 0.03f; });
}

std::shared_ptr<Texture> roundedButton(int width, int height) {
    const float aspect = float(height) / float(width);
    auto t = make(width, height);
    const float pixel = 1.0f / float(width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Both coordinates are divided by the width, so y runs from 0 to aspect and corners
            // stay circular. That is why this doesn't use shape, whose coordinates stretch with
            // the image. At 128 by 64 the half-extents are 0.48 and 0.24, and the corner radius
            // 0.12.
            const Vec2 p((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(width));
            const float d =
                boxSd(p, Vec2(0.5f, 0.5f * aspect), Vec2(0.48f, 0.48f * aspect), 0.12f * aspect * 2);
            put(*t, x, y, Color{1, 1, 1, std::clamp(0.5f - d / pixel, 0.0f, 1.0f)});
        }
    t->repeat = false;
    return t;
}

std::shared_ptr<Texture> bloodOverlay(int size) {
    auto t = paint(size, size, [&](Vec2 p) {
        // Thick at the edges of the screen, splashes reaching in, clear in the middle.
        const Vec2 c = p - Vec2(0.5f);
        // Zero within 0.25 of the centre and full from 0.7, just short of the corners at about
        // 0.71; the middle of a side gets about 0.56.
        const float edge = std::clamp((glm::length(c) - 0.25f) / 0.45f, 0.0f, 1.0f);
        const float blobs = valueNoise(p.x, p.y, 6, 31) * 0.7f + valueNoise(p.x, p.y, 24, 8) * 0.3f;
        float a = std::clamp(edge * 1.3f + (blobs - 0.55f) * 1.6f, 0.0f, 1.0f);
        // Ten times finer across than down, which draws the noise out into vertical streaks. The
        // fourth power keeps only its peaks: 0.5 drops to about 0.06.
        const float streaks = std::pow(valueNoise(p.x * 3, p.y * 0.3f, 24, 12), 4.0f);
        a = std::clamp(a + streaks * (1 - edge) * 0.8f * edge, 0.0f, 1.0f);
        const float dark = 0.55f + 0.45f * blobs;
        return Color{0.6f * dark, 0.02f, 0.02f, a};
    });
    t->repeat = false;
    return t;
}

std::shared_ptr<Texture> splatOverlay(int variant, int size) {
    // Variants lie 17 seeds apart, more than the offsets 3 and 5 added below, so neighbouring
    // variants share no noise pattern.
    const unsigned seed = 53u + 17u * unsigned(variant);
    auto t = paint(size, size, [&](Vec2 p) {
        // Lumps thrown from the edges and a few drips running down from the top.
        const Vec2 c = p - Vec2(0.5f);
        const float edge = std::clamp((glm::length(c) - 0.3f) / 0.4f, 0.0f, 1.0f);
        const float lumps =
            valueNoise(p.x, p.y, 5, seed) * 0.75f + valueNoise(p.x, p.y, 20, seed + 3) * 0.25f;
        float a = std::clamp(edge * 1.2f + (lumps - 0.6f) * 2.2f, 0.0f, 1.0f);
        const float nearEdge = std::clamp(1 - std::min(p.y, 1 - p.y) * 5, 0.0f, 1.0f);
        // v is fixed, so the noise changes only across and each drip is a vertical bar. The tenth
        // power leaves few of them: 0.9 gives about 0.35, 0.5 about 0.001. nearEdge fades them out
        // within a fifth of the height.
        const float drip = std::pow(valueNoise(p.x * 2, 0.5f, 30, seed + 5), 10.0f) * nearEdge * 2;
        a = std::clamp(a + drip, 0.0f, 1.0f);
        const float shade = 0.5f + 0.5f * lumps;
        return Color{0.75f * shade, 0.5f * shade, 0.25f * shade, a};
    });
    t->repeat = false;
    return t;
}

// Names are matched exactly, case included. An unmatched name returns a plain white square of
// solid's default size, ignoring size.
std::shared_ptr<Texture> icon(const std::string& which, int size) {
    const Color white{1, 1, 1, 1};
    if (which == "JerryCan")
        return shape(size, size, Color{0.85f, 0.2f, 0.15f, 1}, [](Vec2 p) {
            const float body = boxSd(p, {0.5f, 0.58f}, {0.28f, 0.32f}, 0.05f);
            const float spout = segmentSd(p, {0.62f, 0.24f}, {0.74f, 0.1f}, 0.05f);
            // The outline of a rounded box; its lower side overlaps the body, so can and handle
            // join.
            const float handle = std::abs(boxSd(p, {0.42f, 0.2f}, {0.12f, 0.05f}, 0.03f)) - 0.025f;
            return std::min({body, spout, handle});
        });
    if (which == "Key")
        return shape(size, size, Color{0.95f, 0.8f, 0.3f, 1}, [](Vec2 p) {
            const float bow = std::abs(circleSd(p, {0.3f, 0.5f}, 0.14f)) - 0.05f;
            const float shaft = segmentSd(p, {0.44f, 0.5f}, {0.86f, 0.5f}, 0.045f);
            const float bit1 = segmentSd(p, {0.72f, 0.5f}, {0.72f, 0.64f}, 0.04f);
            const float bit2 = segmentSd(p, {0.84f, 0.5f}, {0.84f, 0.66f}, 0.04f);
            return std::min({bow, shaft, bit1, bit2});
        });
    if (which == "Fuse")
        return shape(size, size, Color{0.9f, 0.9f, 0.85f, 1}, [](Vec2 p) {
            const float body = boxSd(p, {0.5f, 0.5f}, {0.14f, 0.26f}, 0.04f);
            const float top = boxSd(p, {0.5f, 0.2f}, {0.18f, 0.05f}, 0.02f);
            const float bottom = boxSd(p, {0.5f, 0.8f}, {0.18f, 0.05f}, 0.02f);
            return std::min({body, top, bottom});
        });
    if (which == "Hand")
        return shape(size, size, white, [](Vec2 p) {
            float d = boxSd(p, {0.5f, 0.66f}, {0.2f, 0.18f}, 0.08f);
            for (int i = 0; i < 4; ++i) {
                const float x = 0.35f + 0.1f * float(i);
                // The outer two fingers end lower, at 0.3, than the middle two at 0.2.
                d = std::min(d, segmentSd(p, {x, 0.5f}, {x, i == 0 || i == 3 ? 0.3f : 0.2f}, 0.045f));
            }
            return std::min(d, segmentSd(p, {0.3f, 0.7f}, {0.18f, 0.52f}, 0.05f));
        });
    if (which == "Toilet")
        return shape(size, size, white, [](Vec2 p) {
            const float tank = boxSd(p, {0.34f, 0.3f}, {0.12f, 0.2f}, 0.03f);
            const float seat = boxSd(p, {0.56f, 0.5f}, {0.26f, 0.06f}, 0.03f);
            const float bowl = circleSd(p, {0.56f, 0.56f}, 0.2f);
            const float cut = -(p.y - 0.52f); // the bowl's upper half is under the seat
            const float base = boxSd(p, {0.54f, 0.82f}, {0.1f, 0.08f}, 0.02f);
            // max keeps only the part of the circle below y = 0.52: at y = 0.5, cut is 0.02, so
            // the point counts as outside.
            return std::min({tank, seat, std::max(bowl, cut), base});
        });
    if (which == "Pause")
        return shape(size, size, white, [](Vec2 p) {
            return std::min(boxSd(p, {0.36f, 0.5f}, {0.08f, 0.26f}, 0.03f),
                            boxSd(p, {0.64f, 0.5f}, {0.08f, 0.26f}, 0.03f));
        });
    if (which == "Exclamation")
        return shape(size, size, Color{1, 0.85f, 0.1f, 1}, [](Vec2 p) {
            return std::min(segmentSd(p, {0.5f, 0.15f}, {0.5f, 0.6f}, 0.08f),
                            circleSd(p, {0.5f, 0.82f}, 0.08f));
        });
    return solid(white);
}

} // namespace nh::textures
