#pragma once
// What the renderer draws of the screen-space interface, in order: canvases by sorting order,
// then each canvas's objects in hierarchy order (parents before children), then any open
// dropdown list on top of everything.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/math.h"
#include "core/texture.h"

namespace nh {

class Runtime;

// A rectangle filled with a colour, or with a sprite tinted by it. With fillAmount below 1 only
// that fraction of the quad shows (its texture coordinates cut the same way): of its width
// when fillHorizontal, from the left (fillOrigin 0) or the right (1); otherwise of its height,
// from the bottom (0) or the top (1).
struct UiQuad {
    Vec2 min, max; /* pixels, origin bottom-left */
    Color color;
    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1;
    bool fillHorizontal = false;
    int fillOrigin = 0;
};

// Text laid out inside its rectangle, lines split at "\n"; fontSize is the em size in pixels,
// with the canvas scale already applied.
struct UiText {
    Vec2 min, max;
    std::string text;
    float fontSize;
    Color color;
    int alignment; /* 0..8: upper-left .. lower-right */
};

struct UiDrawItem {
    std::variant<UiQuad, UiText> item;
};

class Canvas;

std::vector<UiDrawItem> collectScreenUi(const nh::Runtime&);
// What a world-space canvas draws, in hierarchy order, in the canvas's own units (positions
// and font sizes), for the renderer to place with the canvas object's transform.
std::vector<UiDrawItem> collectWorldCanvas(const Canvas& canvas);

} // namespace nh
