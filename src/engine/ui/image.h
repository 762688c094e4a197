#pragma once
// A rectangle of the interface drawn with a sprite, or a plain colour without one; it can show
// only part of itself (a fill bar) and, as a raycast target, catches touches for its control.
#include "core/describe.h"
#include "core/texture.h"

namespace nh {

class Image : public Behaviour {
    NH_COMPONENT(Image);

public:
    NH_ENUM(FillMethod, Horizontal, Vertical);

    std::shared_ptr<Sprite> sprite;
    Color color;
    // The part shown, 0 to 1; values outside show as empty or full.
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0; // 0: from the left or bottom; 1: from the right or top
    bool raycastTarget = true;

    static void Describe(ComponentInfo<Image>& c);
};

} // namespace nh
