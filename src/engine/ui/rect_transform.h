#pragma once
// The rectangle of an interface object inside its parent's: anchors and pivot as fractions of the
// parent's rectangle, a size beyond the anchors' span, and the anchored position, which is the
// transform's local x and y, so moving or tweening the transform moves the widget.
#include "core/describe.h"
#include "engine/ui/ui_layout.h"

namespace nh {

class RectTransform : public Component {
    NH_COMPONENT(RectTransform);

public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // Stretches the rectangle over the whole parent: what a full-screen panel uses.
    void stretchToParent();
    // Where it lies on the screen in pixels; empty when it is not under a screen-space canvas.
    std::optional<UiRect> screenRect() const;

    static void Describe(ComponentInfo<RectTransform>& c);
};

// Moves an interface object under another parent, on another canvas perhaps, so that it keeps
// its rectangle and its text size on the screen as it is now: its rect transform (added when it
// has none) and local scale are worked out again for the new parent's frame. Anchors and pivot
// stay. Off the screen (either side not under a screen-space canvas) it is a plain re-parent.
void setParentKeepingScreenRect(GameObject& obj, Transform* parent);

} // namespace nh
