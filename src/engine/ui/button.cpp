/*
 * Turns a release into a click if the pointer is still over the button, which must be interactable
 * at that moment, not just when pressed.
 */
#include "engine/ui/button.h"

namespace nh {

void Button::click() {
    runUiCalls(onClickCalls_, *this, "onClick", {});
    onClick.invoke();
}

void Button::Awake() {
    // Uses the same event name and empty arguments as click().
    checkUiCalls(onClickCalls_, *this, "onClick", {});
}

void Button::onRelease(const UiPointer& p, bool canceled) {
    if (!canceled && p.over && isInteractable()) click();
}

void Button::Describe(ComponentInfo<Button>& c) {
    c.NH_FIELD(interactable).field("onClick", &Self::onClickCalls_).state([](const Button& b) {
        return ValueRecord{{"pressed", b.pressed()}};
    });
}

} // namespace nh
