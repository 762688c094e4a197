#pragma once
// A choice among labelled options. `value` is the selected index; the caption text shows that
// option's label. A tap opens the list of options below it (above it when there is no room);
// a tap on an option selects it, a tap anywhere else closes the list. A change of selection
// raises `onValueChanged` with the new index, scene-bound handlers first, after the caption has
// been updated; selecting the current option raises nothing.
#include <string>
#include <vector>

#include "core/describe.h"
#include "core/event.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_control.h"
#include "engine/ui/ui_layout.h"

namespace nh {

class Dropdown : public UiControl {
    NH_COMPONENT(Dropdown);

public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    Event<int> onValueChanged;

    int value() const { return value_; }
    // Clamped into the options.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // The selected option's label, or empty without options.
    std::string selectedLabel() const;
    void refreshShownValue();

    bool isExpanded() const { return expanded_; }
    void show();
    void hide();
    // Where each option of the open list lies on the screen; empty while closed.
    std::vector<UiRect> optionRects() const;
    int optionAt(Vec2 screenPoint) const;

    void Awake() override;
    void OnDisable() override;

private:
    void onPress(const UiPointer& p) override;
    void onRelease(const UiPointer& p, bool canceled) override;
    int clampIndex(int index) const;

    int value_ = 0;
    bool expanded_ = false;
    // What the current press began on: an option of the open list, the dropdown itself, or
    // nothing (a tap outside that only closed the list).
    enum class PressOn { Option, Self, Outside } pressOn_ = PressOn::Self;
    int pressedOption_ = -1;
    std::vector<UiCall> onValueChangedCalls_;

public:
    static void Describe(ComponentInfo<Dropdown>& c);
};

} // namespace nh
