#include "engine/ui/event_binding.h"

#include "core/game_object.h"
#include "core/log.h"
#include "engine/physics/collider.h"

namespace nh {

namespace {

// Which calls of the list can never run, each warned about once.
std::vector<bool> check(const std::vector<UiCall>& calls, const Component& owner, const char* event) {
    std::vector<bool> broken(calls.size(), false);
    for (size_t i = 0; i < calls.size(); ++i) {
        BoundUiCall bound;
        std::string error;
        if (bindUiCall(calls[i], {}, bound, error)) continue;
        broken[i] = true;
        log::warning(owner.gameObject()->path() + ": EventBinding." + event + "[" + std::to_string(i) +
                     "] does nothing: " + error);
    }
    return broken;
}

} // namespace

void EventBinding::Awake() {
    pushBroken_ = check(onPushButton, *this, "onPushButton");
    triggerBroken_ = check(onTriggerEnter, *this, "onTriggerEnter");
    openedBroken_ = check(onOpened, *this, "onOpened");
    takenBroken_ = check(onTaken, *this, "onTaken");
}

void EventBinding::run(std::vector<UiCall>& calls, std::vector<bool>& broken, const char* event) {
    if (!isActiveAndEnabled()) return;
    runCalls(calls, broken, event);
}

void EventBinding::runCalls(std::vector<UiCall>& calls, std::vector<bool>& broken, const char* event) {
    // A call may edit the list or destroy this object; run a copy.
    const std::vector<UiCall> snapshot = calls;
    const std::vector<bool> skip = broken;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        if (i < skip.size() && skip[i]) continue;
        BoundUiCall bound;
        std::string error;
        // A target destroyed since wake is found here.
        if (bindUiCall(snapshot[i], {}, bound, error))
            runBoundUiCall(bound);
        else
            log::warning(gameObject()->path() + ": EventBinding." + event + "[" + std::to_string(i) +
                         "]: " + error);
    }
}

void EventBinding::PushButton() {
    run(onPushButton, pushBroken_, "onPushButton");
}
void EventBinding::Opened() {
    run(onOpened, openedBroken_, "onOpened");
}
void EventBinding::Taken() {
    // A taken item is an inactive child of the inventory: only the binding's own switch counts.
    if (!enabled() || destroyed()) return;
    runCalls(onTaken, takenBroken_, "onTaken");
}

void EventBinding::OnTriggerEnter(Collider& other) {
    if (onTriggerEnter.empty() || !other.gameObject()->compareTag(triggerTag)) return;
    if (triggerOnce && triggerCount_ > 0) return;
    ++triggerCount_;
    run(onTriggerEnter, triggerBroken_, "onTriggerEnter");
}

} // namespace nh
