/*
 * Turns a screen point or a pair of axes into one limited deflection and moves the handle to
 * match. Finger input passes through pointAt, which divides by the radius in pixels, while keys
 * and scripts enter through setAxes. Both end in apply, which stores the result for the axis
 * getters; lifting the finger clears it through Reset.
 */
#include "engine/ui/fixed_joystick.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

namespace nh {

void FixedJoystick::Reset() {
    input_ = Vec2(0);
    if (Transform* handle = transform().child(0)) handle->setLocalPosition(Vec3(0));
}

void FixedJoystick::setAxes(float horizontal, float vertical) {
    if (pressed()) return;
    apply({horizontal, vertical});
}

void FixedJoystick::pointAt(Vec2 screenPoint) {
    auto frame = screenFrame(*gameObject());
    if (!frame) return;
    const float radiusPx = frame->rect.size().x * 0.5f;
    if (radiusPx <= 0) return;
    apply((screenPoint - frame->rect.center()) / radiusPx);
}

void FixedJoystick::onDrag(const UiPointer& p) {
    if (isInteractable()) pointAt(p.position);
}

void FixedJoystick::apply(Vec2 deflection) {
    // A NaN would fail both length comparisons below and reach the handle's position, so it counts
    // as centred.
    if (!std::isfinite(deflection.x) || !std::isfinite(deflection.y)) deflection = Vec2(0);
    const float length = glm::length(deflection);
    // With a dead zone of 0.05, (0.03, 0.03) has length 0.042 and becomes zero; (3, 4) has length
    // 5 and becomes (0.6, 0.8).
    if (length < deadZone)
        deflection = Vec2(0);
    else if (length > 1)
        deflection /= length;
    input_ = deflection;
    if (Transform* handle = transform().child(0)) {
        const Vec2 at = input_ * radius() * handleRange;
        handle->setLocalPosition({at.x, at.y, handle->localPosition().z});
    }
}

float FixedJoystick::radius() const {
    // Pixels over scale give own units: a base 200 pixels wide at scale 2 has radius 50.
    if (auto frame = screenFrame(*gameObject()); frame && frame->scale.x != 0)
        return frame->rect.size().x / frame->scale.x * 0.5f;
    if (auto* rt = getComponent<RectTransform>()) return rt->sizeDelta.x * 0.5f;
    return 0;
}

void FixedJoystick::Describe(ComponentInfo<FixedJoystick>& c) {
    c.NH_FIELD(interactable).NH_FIELD(handleRange).NH_FIELD(deadZone).state([](const FixedJoystick& j) {
        return ValueRecord{{"horizontal", double(j.Horizontal())},
                           {"vertical", double(j.Vertical())},
                           {"held", j.pressed()}};
    });
}

} // namespace nh
