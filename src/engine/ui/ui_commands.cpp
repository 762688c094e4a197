/*
 * Operates controls directly for a script, with no touch involved. Each command passes its object
 * through usable(), which yields a control ready for use or fills `error`, and then calls the
 * control's own method. The return value says whether the command was carried out.
 */
#include "engine/ui/ui_commands.h"

#include "core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace nh::ui {

namespace {
// The checks run in a fixed order, so `error` names only the first obstacle. On success `error`
// keeps its old text, so callers must go by the result and not by an empty string.
template <class C> C* usable(GameObject* obj, const char* what, std::string& error) {
    if (!obj) {
        error = "no object";
        return nullptr;
    }
    C* c = obj->getComponent<C>();
    if (!c) {
        error = obj->path() + " has no " + what;
        return nullptr;
    }
    if (!obj->activeInHierarchy())
        error = obj->path() + " is hidden";
    else if (!c->enabled())
        error = obj->path() + ": the " + what + " is disabled";
    else if (!c->interactable)
        error = obj->path() + ": the " + what + " is not interactable";
    else
        return c;
    return nullptr;
}
} // namespace

bool click(GameObject* obj, std::string& error) {
    // An object with both a Button and a Toggle is clicked as a button. A null object skips this
    // test and the next, and gets its message from usable().
    if (obj && !obj->getComponent<Button>() && obj->getComponent<Toggle>()) {
        auto* toggle = usable<Toggle>(obj, "toggle", error);
        if (toggle) toggle->setIsOn(!toggle->isOn());
        return toggle != nullptr;
    }
    if (obj && !obj->getComponent<Button>()) {
        error = obj->path() + " has no button or toggle";
        return false;
    }
    auto* button = usable<Button>(obj, "button", error);
    if (button) button->click();
    return button != nullptr;
}

bool select(GameObject* obj, int index, std::string& error) {
    auto* dropdown = usable<Dropdown>(obj, "dropdown", error);
    if (!dropdown) return false;
    // With 3 options, 0 to 2 pass; -1 and 3 are refused before the dropdown is touched.
    if (index < 0 || index >= int(dropdown->options.size())) {
        error = obj->path() + ": the dropdown has no option " + std::to_string(index) + " (it has " +
                std::to_string(dropdown->options.size()) + ")";
        return false;
    }
    dropdown->hide();
    dropdown->setValue(index);
    return true;
}

bool slide(GameObject* obj, float value, std::string& error) {
    auto* slider = usable<Slider>(obj, "slider", error);
    if (slider) slider->setValue(value);
    return slider != nullptr;
}

FixedJoystick* findJoystick(const Runtime& rt) {
    return rt.findObjectOfType<FixedJoystick>();
}

} // namespace nh::ui
