#pragma once
// A push button: a finger that goes down on it and lifts over it clicks it. The click runs the
// handlers bound in scene data ("onClick", see UiCall), then those added by code to `onClick`.
#include <vector>

#include "core/describe.h"
#include "core/event.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_control.h"

namespace nh {

class Button : public UiControl {
    NH_COMPONENT(Button);

public:
    Event<> onClick;

    // Raises the click whatever the button's state; touches and the runner check that first.
    void click();

    void Awake() override;

private:
    void onRelease(const UiPointer& p, bool canceled) override;

    std::vector<UiCall> onClickCalls_;

public:
    static void Describe(ComponentInfo<Button>& c);
};

} // namespace nh
