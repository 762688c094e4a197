/*
 * Changes the pressed flag before calling a hook, so onRelease and onPressLost already see
 * pressed() as false. A press ends through one of them, not both.
 */
#include "engine/ui/ui_control.h"

namespace nh {

void UiControl::beginPress(const UiPointer& p) {
    pressed_ = true;
    onPress(p);
}

void UiControl::movePress(const UiPointer& p) {
    if (pressed_) onDrag(p);
}

void UiControl::endPress(const UiPointer& p, bool canceled) {
    if (!pressed_) return;
    pressed_ = false;
    onRelease(p, canceled);
}

void UiControl::OnDisable() {
    if (!pressed_) return;
    pressed_ = false;
    onPressLost();
}

} // namespace nh
