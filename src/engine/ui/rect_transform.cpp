/*
 * Reads and writes a widget's placement through its transform and anchors, and moves a widget
 * between parents without a visible jump. The move measures the screen frame first, re-parents,
 * then solves scale, size and position in that order, each step using the one before.
 */
#include "engine/ui/rect_transform.h"

#include "core/game_object.h"

namespace nh {

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    const Vec3 old = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, old.z});
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    setAnchoredPosition({0, 0});
}

std::optional<UiRect> RectTransform::screenRect() const {
    auto frame = screenFrame(*gameObject());
    if (!frame) return std::nullopt;
    return frame->rect;
}

void setParentKeepingScreenRect(GameObject& obj, Transform* parent) {
    // Must be measured before setParent, because afterwards the frame would follow the new parent.
    const std::optional<UiFrame> before = screenFrame(obj);
    obj.transform().setParent(parent, false);
    if (!before || !parent) return;
    const std::optional<UiFrame> to = screenFrame(*parent->gameObject());
    // Both scales are divisors below; with a zero one the object keeps its plain re-parenting.
    if (!to || to->scale.x == 0 || to->scale.y == 0 || before->scale.x == 0 || before->scale.y == 0) return;

    auto* rect = obj.getComponent<RectTransform>();
    if (!rect) {
        rect = obj.addComponent<RectTransform>();
        rect->anchorMin = Vec2(0);
        rect->anchorMax = Vec2(1);
    }
    // One own unit must span as many pixels as before.
    Vec3 localScale = obj.transform().localScale();
    // Going from 2 pixels per unit to a parent with 4 gives a local scale of 0.5.
    localScale.x = before->scale.x / to->scale.x;
    localScale.y = before->scale.y / to->scale.y;
    obj.transform().setLocalScale(localScale);

    // The inverse of childFrame: the same size in own units, the pivot on the same pixel.
    const Vec2 parentSize = to->rect.size() / to->scale;
    const Vec2 lo = rect->anchorMin * parentSize, hi = rect->anchorMax * parentSize;
    const Vec2 pixelsPerUnit = glm::abs(before->scale);
    const Vec2 size = before->rect.size() / pixelsPerUnit;
    // sizeDelta is what remains beyond the anchors' span: 100 units wide between anchors spanning
    // 300 gives -200.
    rect->sizeDelta = size - (hi - lo);
    const Vec2 pivotPx = before->rect.min + size * rect->pivot * pixelsPerUnit;
    const Vec2 pivotAt = (pivotPx - to->rect.min) / to->scale;
    // The anchored position counts from the pivot's point within the anchor span, so that point is
    // taken off.
    rect->setAnchoredPosition(pivotAt - (lo + (hi - lo) * rect->pivot));
}

void RectTransform::Describe(ComponentInfo<RectTransform>& c) {
    c.NH_FIELD(anchorMin).NH_FIELD(anchorMax).NH_FIELD(pivot).NH_FIELD(sizeDelta).state(
        [](const RectTransform& r) {
            ValueRecord s{{"anchoredPosition", r.anchoredPosition()}};
            if (auto rect = r.screenRect()) s.emplace_back("screenRect", rectValue(*rect));
            return s;
        });
}

} // namespace nh
