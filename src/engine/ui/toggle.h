#pragma once
// An on/off switch: a tap flips it. A change of the flag raises `onValueChanged` with the new
// value, scene-bound handlers first; setting the flag it already has raises nothing. Its
// `graphic` (a check mark) is shown only while it is on.
#include <vector>

#include "core/describe.h"
#include "core/event.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_control.h"

namespace nh {

class Toggle : public UiControl {
    NH_COMPONENT(Toggle);

public:
    Ref<Image> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnEnable() override;

private:
    void onRelease(const UiPointer& p, bool canceled) override;
    void showGraphic();

    bool isOn_ = true;
    std::vector<UiCall> onValueChangedCalls_;

public:
    static void Describe(ComponentInfo<Toggle>& c);
};

} // namespace nh
