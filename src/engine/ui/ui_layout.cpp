/*
 * Computes frames from the top down: a canvas supplies the first, and childFrame derives each
 * further one from its parent's. visitTree descends a whole canvas this way, while screenFrame
 * climbs from one object to its root canvas and replays that single chain downwards. Both use the
 * same arithmetic, so at the same screen size they agree on where an object is. Nothing is cached;
 * transforms are read afresh on each call.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "core/runtime.h"
#include "core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace nh {

Vec2 screenSize() {
    return {float(Screen::width()), float(Screen::height())};
}

UiFrame canvasFrame(const Canvas& canvas, Vec2 size) {
    UiFrame f;
    f.rect = {Vec2(0), size};
    f.scale = Vec2(canvas.scaleFactor(size));
    return f;
}

UiFrame worldCanvasFrame(const Canvas& canvas) {
    Vec2 size{100, 100}, pivot{0.5f};
    if (auto* rt = canvas.getComponent<RectTransform>()) {
        size = rt->sizeDelta;
        pivot = rt->pivot;
    }
    UiFrame f;
    // Puts the pivot at the origin: size 100 with pivot 0.5 spans -50 to 50, and with pivot 0
    // spans 0 to 100. The next line reorders the corners in case a size is negative.
    f.rect = {-size * pivot, size * (Vec2(1) - pivot)};
    f.rect = {glm::min(f.rect.min, f.rect.max), glm::max(f.rect.min, f.rect.max)};
    return f;
}

UiFrame childFrame(const UiFrame& parent, const GameObject& child) {
    auto* rt = child.getComponent<RectTransform>();
    Vec2 anchorMin{0}, anchorMax{1}, pivot{0.5f}, sizeDelta{0};
    if (rt) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        sizeDelta = rt->sizeDelta;
    }
    const Vec3 local = child.transform().localPosition();
    const Vec3 localScale = child.transform().localScale();
    const Vec2 scale{localScale.x, localScale.y};

    // Everything below is in the parent's units, measured from its rectangle's lower-left corner.
    const Vec2 parentSize{parent.scale.x != 0 ? parent.rect.size().x / parent.scale.x : 0,
                          parent.scale.y != 0 ? parent.rect.size().y / parent.scale.y : 0};
    // An anchor is a fraction of the parent's size. When both anchors are equal, hi - lo is zero
    // and sizeDelta is the whole size; when they differ, sizeDelta is added to the stretch between
    // them.
    const Vec2 lo = anchorMin * parentSize, hi = anchorMax * parentSize;
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 pivotAt = lo + (hi - lo) * pivot + Vec2(local.x, local.y);

    UiFrame f;
    f.scale = parent.scale * scale;
    // Example: a 1920 x 1080 parent at scale 2 measures 960 x 540 units. A 100 x 40 child with
    // anchors and pivot at 0.5, no offset and local scale 1 has its pivot at (480, 270), which is
    // pixel (960, 540), so it covers (860, 500) to (1060, 580).
    const Vec2 pivotPx = parent.rect.min + pivotAt * parent.scale;
    const Vec2 a = pivotPx - size * pivot * f.scale;
    const Vec2 b = pivotPx + size * (Vec2(1) - pivot) * f.scale;
    // A negative scale swaps a and b; sorting them keeps min below max, which UiRect::contains
    // relies on.
    f.rect = {glm::min(a, b), glm::max(a, b)};
    return f;
}

const Canvas* rootCanvas(const GameObject& obj) {
    const Canvas* found = nullptr;
    // The climb goes on past the first canvas found, so the last one assigned is the outermost.
    // Disabled canvases count as well.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->getComponent<Canvas>()) found = c;
    return found;
}

std::optional<UiFrame> screenFrame(const GameObject& obj) {
    const Canvas* canvas = rootCanvas(obj);
    if (!canvas || !canvas->isScreenSpace()) return std::nullopt;
    std::vector<const GameObject*> chain;
    // rootCanvas found this canvas on the object or an ancestor, so the loop reaches it before
    // running out of parents. For the canvas object itself the chain stays empty and the result is
    // the full screen.
    for (const Transform* t = &obj.transform(); t->gameObject() != canvas->gameObject(); t = t->parent())
        chain.push_back(t->gameObject());
    UiFrame f = canvasFrame(*canvas, screenSize());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = childFrame(f, **it);
    return f;
}

std::vector<const Canvas*> screenCanvases(const Runtime& rt) {
    std::vector<const Canvas*> out;
    // Nested canvases are left out because the walk of their root already visits their objects;
    // listing them would draw those twice.
    for (auto* c : rt.findObjectsOfType<Canvas>())
        if (c->isScreenSpace() && rootCanvas(*c->gameObject()) == c) out.push_back(c);
    // At one sorting order, what outlives scene loads (the screen fader) stays above the scene's
    // own canvases, however late the scene was loaded.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Two canvases of the same kind compare as equal, and the stable sort keeps them in the
        // order they were found.
        return !a->gameObject()->survivesLoads() && b->gameObject()->survivesLoads();
    });
    return out;
}

namespace {
void visitTree(const GameObject& obj, const UiFrame& frame,
               const std::function<void(const GameObject&, const UiFrame&)>& visit) {
    visit(obj, frame);
    for (const Transform* t : obj.transform().children()) {
        const GameObject& child = *t->gameObject();
        // Testing the child's own flag is enough, since the root was checked through the hierarchy
        // and each ancestor in between has passed here. Skipping a child drops its whole subtree.
        if (!child.activeSelf() || child.destroyed()) continue;
        if (auto* nested = child.getComponent<Canvas>(); nested && !nested->enabled()) continue;
        visitTree(child, childFrame(frame, child), visit);
    }
}
} // namespace

void forEachCanvasObject(const Canvas& canvas, Vec2 size,
                         const std::function<void(const GameObject&, const UiFrame&)>& visit) {
    forEachCanvasObject(canvas, canvasFrame(canvas, size), visit);
}

void forEachCanvasObject(const Canvas& canvas, const UiFrame& frame,
                         const std::function<void(const GameObject&, const UiFrame&)>& visit) {
    const GameObject& root = *canvas.gameObject();
    if (!root.activeInHierarchy() || !canvas.enabled()) return;
    visitTree(root, frame, visit);
}

std::vector<const Canvas*> worldCanvases(const Runtime& rt) {
    std::vector<const Canvas*> out;
    for (auto* c : rt.findObjectsOfType<Canvas>())
        if (!c->isScreenSpace() && rootCanvas(*c->gameObject()) == c) out.push_back(c);
    return out;
}

Value rectValue(const UiRect& r) {
    return Value(ValueRecord{{"min", r.min}, {"max", r.max}});
}

} // namespace nh
