#pragma once
// Finds what a finger at a screen point lands on: the topmost raycast-target image of the
// canvases that take touches, and the control it belongs to (on its object or above it).
#include "core/math.h"

namespace nh {

class GameObject;
class Runtime;
class UiControl;

struct UiHit {
    const GameObject* target = nullptr; // the object of the image hit; null for none
    UiControl* control = nullptr;       // the active, enabled control it belongs to, if any
};

UiHit raycastUi(const Runtime& rt, Vec2 screenPoint);

} // namespace nh
