#pragma once
// Calls bound in scene data to world events rather than to a control: the same call lists a
// button runs (target object, component, operation, argument; see UiCall), run when
//   - the object gets the named message "PushButton" (what an Interact of kind Button sends to
//     its own object),
//   - a collider whose object has the tag `triggerTag` enters a trigger on this object,
//   - an openable on this object reaches its open state: it sends the named message "Opened"
//     to its own object (or calls Opened() directly),
//   - the player takes the item on this object into the inventory: the named message "Taken"
//     (the item is hidden by then, so these calls run on an inactive object too; disabling the
//     binding still silences them).
// Scene files write
//   { "type": "EventBinding", "fields": { "onPushButton": [ { "target": "/Radio",
//       "component": "Radio", "method": "Play" } ] } }
// A call that can never work is a warning at wake naming the object and the list, and does
// nothing when its event comes; the other calls of the list still run.
#include <string>
#include <vector>

#include "core/describe.h"
#include "engine/ui/ui_call.h"

namespace nh {

class EventBinding : public Behaviour {
    NH_COMPONENT(EventBinding);

public:
    std::vector<UiCall> onPushButton;
    std::string triggerTag = "Player";
    std::vector<UiCall> onTriggerEnter;
    // Trigger calls run for the first entry only (a scripted scare that happens once).
    bool triggerOnce = false;
    std::vector<UiCall> onOpened;
    std::vector<UiCall> onTaken;

    void PushButton();
    void Opened();
    void Taken();

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void run(std::vector<UiCall>& calls, std::vector<bool>& broken, const char* event);
    void runCalls(std::vector<UiCall>& calls, std::vector<bool>& broken, const char* event);
    std::vector<bool> pushBroken_, triggerBroken_, openedBroken_, takenBroken_;
    int triggerCount_ = 0;

public:
    static void Describe(ComponentInfo<EventBinding>& c) {
        c.NH_FIELD(onPushButton)
            .NH_FIELD(triggerTag)
            .NH_FIELD(onTriggerEnter)
            .NH_FIELD(triggerOnce)
            .NH_FIELD(onOpened)
            .NH_FIELD(onTaken)
            .state("triggerCount", &Self::triggerCount_)
            .NH_MESSAGE(PushButton)
            .NH_MESSAGE(Opened)
            .NH_MESSAGE(Taken);
    }
};

} // namespace nh
