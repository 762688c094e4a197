#pragma once
// The root of a piece of interface. A screen-space overlay canvas covers the whole screen and
// is drawn over the 3D view, lower sorting orders first; a world-space canvas sits in the scene.
#include "core/describe.h"

namespace nh {

class Canvas : public Behaviour {
    NH_COMPONENT(Canvas);

public:
    NH_ENUM(RenderMode, ScreenSpaceOverlay, WorldSpace);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    bool isScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
    // Pixels per interface unit on a screen of that size: the canvas scaler's factor, or 1
    // without a scaler.
    float scaleFactor(Vec2 screenSize) const;

    static void Describe(ComponentInfo<Canvas>& c) { c.NH_FIELD(renderMode).NH_FIELD(sortingOrder); }
};

// Lets touches reach the controls of the canvas it sits on. A canvas without one (the screen
// fader's, for instance) is only drawn: its images never catch a finger, however opaque.
class CanvasRaycaster : public Behaviour {};

} // namespace nh
