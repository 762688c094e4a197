#pragma once
// Scales a screen-space canvas so its layout, made for one reference resolution, fits any screen:
// by the width, by the height, or in between (matchWidthOrHeight 0 = width, 1 = height).
#include "core/describe.h"

namespace nh {

class CanvasScaler : public Behaviour {
    NH_COMPONENT(CanvasScaler);

public:
    NH_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize);

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1; // constant pixel size
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;

    // Pixels per interface unit on a screen of that size.
    float factorFor(Vec2 screenSize) const;

    static void Describe(ComponentInfo<CanvasScaler>& c) {
        c.NH_FIELD(uiScaleMode)
            .NH_FIELD(scaleFactor)
            .NH_FIELD(referenceResolution)
            .NH_FIELD(matchWidthOrHeight);
    }
};

} // namespace nh
