/*
 * Tests touches against the same canvas order and object walk that drawing uses, so what is seen
 * on top is what gets hit. Canvases are tried from last drawn to first, and within one the last
 * matching image wins.
 */
#include "engine/ui/ui_raycast.h"

#include "core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_control.h"
#include "engine/ui/ui_layout.h"

namespace nh {

namespace {
bool catchesTouches(const Canvas& c) {
    auto* r = c.getComponent<CanvasRaycaster>();
    return r && r->enabled();
}

UiControl* controlOf(const GameObject& target, const Canvas& canvas) {
    // Climbs up to and including the canvas object. A disabled control is passed over in favour of
    // one higher up, but a non-interactable one is still returned.
    for (const Transform* t = &target.transform(); t; t = t->parent()) {
        for (auto* c : t->gameObject()->getComponents<UiControl>())
            if (c->enabled()) return c;
        if (t->gameObject() == canvas.gameObject()) break;
    }
    return nullptr;
}
} // namespace

UiHit raycastUi(const Runtime& rt, Vec2 point) {
    const auto canvases = screenCanvases(rt);
    const Vec2 size = screenSize();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        if (!catchesTouches(canvas)) continue;
        const GameObject* top = nullptr;
        forEachCanvasObject(canvas, size, [&](const GameObject& obj, const UiFrame& frame) {
            for (auto* image : obj.getComponents<Image>())
                if (image->enabled() && image->raycastTarget && frame.rect.contains(point)) top = &obj;
        });
        // A hit ends the search even without a control, so a plain raycast-target image shields
        // whatever lies beneath it.
        if (top) return {top, controlOf(*top, canvas)};
    }
    return {};
}

} // namespace nh
