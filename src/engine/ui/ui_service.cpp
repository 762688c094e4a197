#include "engine/ui/ui_service.h"

#include <algorithm>

#include "core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/ui_control.h"
#include "engine/ui/ui_raycast.h"

namespace nh {

UiService::UiService(TouchSource source) : source_(std::move(source)) {}

void UiService::frameBegin(Runtime& rt) {
    route(rt, source_ ? source_() : Input::touches());
    driveJoysticks(rt, moveSource_ ? moveSource_() : Input::moveAxes());
}

void UiService::driveJoysticks(const Runtime& rt, Vec2 axes) {
    // Only while keys are held, and once when they let go, so axes set by a script stay put.
    const bool drive = axes != Vec2(0) || lastMove_ != Vec2(0);
    lastMove_ = axes;
    if (!drive) return;
    for (auto* j : rt.findObjectsOfType<FixedJoystick>()) j->setAxes(axes.x, axes.y);
}

void UiService::sceneUnloaded(Runtime&) {
    // The controls are gone; their fingers go on being kept from the game until they lift, so a
    // drag on the joystick does not turn into a look in the new scene.
    for (auto& c : captures_) c.control.reset();
}

UiService::Capture* UiService::captureOf(int fingerId) {
    for (auto& c : captures_)
        if (c.fingerId == fingerId) return &c;
    return nullptr;
}

UiControl* UiService::controlFor(const Runtime& rt, Vec2 at) const {
    // An open dropdown list lies over everything and takes any new touch, if only to close.
    for (auto* d : rt.findObjectsOfType<Dropdown>())
        if (d->isExpanded()) return d;
    return raycastUi(rt, at).control;
}

void UiService::release(Runtime& rt, Capture& c, Vec2 at, bool canceled) {
    if (UiControl* control = c.control.get(); control && c.presses) {
        UiPointer p{c.fingerId, at, raycastUi(rt, at).control == control};
        control->endPress(p, canceled);
    }
}

void UiService::route(Runtime& rt, const std::vector<Touch>& touches) {
    touches_ = touches;
    gameTouches_.clear();
    uiFingers_.clear();
    for (const Touch& t : touches) {
        Capture* held = captureOf(t.fingerId);
        if (t.phase == Touch::Phase::Began) {
            if (held) { // the end of its last touch was never seen
                release(rt, *held, t.position, true);
                captures_.erase(captures_.begin() + (held - captures_.data()));
                held = nullptr;
            }
            if (UiControl* control = controlFor(rt, t.position)) {
                const bool presses = !control->pressed();
                captures_.push_back({t.fingerId, Ref<UiControl>(control), presses});
                uiFingers_.push_back(t.fingerId);
                if (presses) control->beginPress({t.fingerId, t.position, true});
                continue;
            }
            gameTouches_.push_back(t);
            continue;
        }
        if (!held) {
            gameTouches_.push_back(t);
            continue;
        }
        uiFingers_.push_back(t.fingerId);
        if (t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled) {
            Capture c = *held;
            captures_.erase(captures_.begin() + (held - captures_.data()));
            release(rt, c, t.position, t.phase == Touch::Phase::Canceled);
            continue;
        }
        // No control cares during a drag whether it is still under the finger; only at the lift.
        if (UiControl* control = held->control.get(); control && held->presses)
            control->movePress({t.fingerId, t.position, true});
    }
}

bool UiService::isTouchOverUi(int fingerId) const {
    return std::find(uiFingers_.begin(), uiFingers_.end(), fingerId) != uiFingers_.end() ||
           std::any_of(captures_.begin(), captures_.end(),
                       [&](const Capture& c) { return c.fingerId == fingerId; });
}

ValueRecord UiService::dumpState(const Runtime&) const {
    ValueArray held;
    for (auto& c : captures_) {
        ValueRecord r{{"finger", int64_t(c.fingerId)}};
        if (UiControl* control = c.control.get()) r.emplace_back("control", control->gameObject()->path());
        held.emplace_back(std::move(r));
    }
    if (held.empty()) return {};
    return {{"heldFingers", std::move(held)}};
}

} // namespace nh
