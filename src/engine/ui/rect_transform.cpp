#include "engine/ui/rect_transform.h"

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

void RectTransform::Describe(ComponentInfo<RectTransform>& c) {
    c.NH_FIELD(anchorMin).NH_FIELD(anchorMax).NH_FIELD(pivot).NH_FIELD(sizeDelta).state(
        [](const RectTransform& r) {
            ValueRecord s{{"anchoredPosition", r.anchoredPosition()}};
            if (auto rect = r.screenRect()) s.emplace_back("screenRect", rectValue(*rect));
            return s;
        });
}

} // namespace nh
