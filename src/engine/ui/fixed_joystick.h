#pragma once
// The on-screen movement stick: a fixed base whose handle is the first child of its transform.
// A finger that goes down on it holds it until it lifts; the axes, each -1 to 1, are the
// handle's offset from the base's centre over the base's radius (half its width), with
// offsets inside the dead zone read as none. Keys and gamepads set the axes with setAxes.
#include "core/describe.h"
#include "engine/ui/ui_control.h"

namespace nh {

class FixedJoystick : public UiControl {
    NH_COMPONENT(FixedJoystick);

public:
    // How far the handle travels at full deflection, in base radii.
    float handleRange = 1;
    // Deflections shorter than this (a fraction of the radius) count as none.
    float deadZone = 0.05f;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 direction() const { return input_; }
    // Both axes to 0 and the handle back to the centre.
    void Reset();
    // Axes from keys, a gamepad or a script; ignored while a finger holds the stick.
    void setAxes(float horizontal, float vertical);
    // Deflects the stick toward a screen point (pixels), as the holding finger does.
    void pointAt(Vec2 screenPoint);

private:
    void onPress(const UiPointer& p) override { onDrag(p); }
    void onDrag(const UiPointer& p) override;
    void onRelease(const UiPointer&, bool) override { Reset(); }
    void onPressLost() override { Reset(); }
    void apply(Vec2 deflection);
    // The base's radius in its own units, which are the handle's position units.
    float radius() const;

    Vec2 input_{0};

public:
    static void Describe(ComponentInfo<FixedJoystick>& c);
};

} // namespace nh
