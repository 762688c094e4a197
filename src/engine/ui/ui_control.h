#pragma once
// The base of every control a finger can use (button, toggle, slider, dropdown, joystick): the
// interactable flag and the press a touch makes on it, from the finger going down on it until
// the finger lifts, as the interface service hands it over.
#include "core/component.h"
#include "core/math.h"

namespace nh {

// Where a pressing finger is: pixels from the bottom-left corner, and, when it lifts, whether
// the control is still the one under it.
struct UiPointer {
    int fingerId = 0;
    Vec2 position{0};
    bool over = true;
};

class UiControl : public Behaviour {
public:
    bool interactable = true;

    // Takes touches and runner commands: active, enabled and interactable.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    // A finger went down on it and has not lifted; hiding the control ends the press.
    bool pressed() const { return pressed_; }

    void beginPress(const UiPointer& p);
    void movePress(const UiPointer& p);
    // `canceled`: the finger was taken away (focus loss) rather than lifted.
    void endPress(const UiPointer& p, bool canceled);

    void OnDisable() override;

protected:
    virtual void onPress(const UiPointer&) {}
    virtual void onDrag(const UiPointer&) {}
    virtual void onRelease(const UiPointer&, bool canceled) {}
    // The press ended because the control was hidden or disabled.
    virtual void onPressLost() {}

private:
    bool pressed_ = false;
};

} // namespace nh
