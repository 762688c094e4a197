/*
 * Holds a flag, shows or hides the graphic to match, and tells handlers about changes. The flag
 * and graphic are updated before any handler runs, so handlers see the new state.
 */
#include "engine/ui/toggle.h"

namespace nh {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    runUiCalls(onValueChangedCalls_, *this, "onValueChanged", on);
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (auto* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::Awake() {
    checkUiCalls(onValueChangedCalls_, *this, "onValueChanged", false);
}
void Toggle::OnEnable() {
    showGraphic();
}

void Toggle::onRelease(const UiPointer& p, bool canceled) {
    // Releasing away from the control, or a canceled press, leaves the flag alone.
    if (!canceled && p.over && isInteractable()) setIsOn(!isOn_);
}

void Toggle::Describe(ComponentInfo<Toggle>& c) {
    c.NH_FIELD(interactable)
        .field("isOn", &Self::isOn_)
        .NH_FIELD(graphic)
        .field("onValueChanged", &Self::onValueChangedCalls_);
}

} // namespace nh
