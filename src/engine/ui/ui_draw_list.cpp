/*
 * Flattens the live interface into quads and texts whose order is the drawing order, so a later
 * item covers an earlier one. Both collectors walk canvases with forEachCanvasObject and append
 * through addObject, which pairs an object's images and texts with the frame the layout computed.
 * Only the screen collector adds open dropdown lists.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>

#include "core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace nh {

namespace {

const Color kListBackground{0.12f, 0.12f, 0.12f, 0.95f};
const Color kListSelected{0.3f, 0.3f, 0.3f, 0.95f};

// A button shows its state on the image of its own object: darker while pressed, faded while
// it cannot be used.
Color tinted(const GameObject& obj, Color c) {
    // A white image turns 0.78 grey at alpha 0.5 when the button is not interactable, and 0.78
    // grey at full alpha while pressed. The first case wins if both hold. A disabled Button
    // component leaves the colour alone.
    auto* button = obj.getComponent<Button>();
    if (!button || !button->enabled()) return c;
    if (!button->interactable) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
    if (button->pressed()) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    return c;
}

UiQuad quadOf(const Image& image, const UiFrame& frame, Color color) {
    UiQuad q;
    q.min = frame.rect.min;
    q.max = frame.rect.max;
    q.color = color;
    q.sprite = image.sprite;
    q.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    q.fillHorizontal = image.fillMethod == Image::FillMethod::Horizontal;
    q.fillOrigin = image.fillOrigin;
    return q;
}

UiText textOf(const Text& text, const UiFrame& frame) {
    // Only the vertical scale sizes the letters: size 14 at scale 2 gives 28 pixels. A wider
    // horizontal scale stretches the rectangle, not the font.
    return {frame.rect.min, frame.rect.max,     text.text, text.fontSize * frame.scale.y,
            text.color,     int(text.alignment)};
}

// Draws a background over the union of the option rectangles, then each label, with the selected
// one's highlight pushed just before it so it lies beneath. One index reads both the rectangles
// and `options`, so there must not be more rectangles than options.
void addOpenList(const Dropdown& d, std::vector<UiDrawItem>& out) {
    const auto rects = d.optionRects();
    if (rects.empty()) return;
    UiRect all = rects.front();
    for (auto& r : rects) {
        all.min = glm::min(all.min, r.min);
        all.max = glm::max(all.max, r.max);
    }
    out.push_back({UiQuad{all.min, all.max, kListBackground, nullptr}});
    const Text* caption = d.captionText.get();
    auto frame = screenFrame(*d.gameObject());
    // Without a screen frame the scale is 1, and without a caption the size is 14 units.
    const float scale = frame ? frame->scale.y : 1;
    const float fontSize = (caption ? caption->fontSize : 14) * scale;
    const Color textColor = caption ? caption->color : Color{};
    for (size_t i = 0; i < rects.size(); ++i) {
        if (int(i) == d.value()) out.push_back({UiQuad{rects[i].min, rects[i].max, kListSelected, nullptr}});
        out.push_back({UiText{rects[i].min, rects[i].max, d.options[i], fontSize, textColor,
                              int(TextAnchor::MiddleCenter)}});
    }
}

void addObject(const GameObject& obj, const UiFrame& frame, std::vector<UiDrawItem>& out) {
    for (auto& c : obj.components()) {
        // Components are taken in their order on the object, so an Image listed before a Text lies
        // under it.
        if (c->destroyed() || !c->isEnabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            const Color color = tinted(obj, image->color);
            if (color.a > 0) out.push_back({quadOf(*image, frame, color)});
        } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
            if (!text->text.empty() && text->color.a > 0) out.push_back({textOf(*text, frame)});
        }
    }
}

} // namespace

std::vector<UiDrawItem> collectWorldCanvas(const Canvas& canvas) {
    std::vector<UiDrawItem> out;
    forEachCanvasObject(canvas, worldCanvasFrame(canvas),
                        [&](const GameObject& obj, const UiFrame& frame) { addObject(obj, frame, out); });
    return out;
}

std::vector<UiDrawItem> collectScreenUi(const Runtime& rt) {
    std::vector<UiDrawItem> out;
    const Vec2 size = screenSize();
    for (const Canvas* canvas : screenCanvases(rt))
        forEachCanvasObject(*canvas, size,
                            [&](const GameObject& obj, const UiFrame& frame) { addObject(obj, frame, out); });
    // A separate pass, because a list drawn along with its dropdown would be covered by later
    // siblings and by canvases of higher sorting order.
    for (auto* d : rt.findObjectsOfType<Dropdown>())
        if (d->isExpanded()) addOpenList(*d, out);
    return out;
}

} // namespace nh
