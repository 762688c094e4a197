#pragma once
// A control's event handler written in scene data: a public operation, by name, of a component
// on some object, with an optional fixed argument. Scene files write
//   { "target": "/Menu", "component": "mainUi", "method": "play" }
//   { "target": "/Lift", "component": "Elevator", "method": "ChangeFloor", "argument": "2" }
// The argument is text read as the operation's own argument type (bool "true"/"false", int,
// float or string); without one, an operation that takes the event's type gets the event's value.
// The component "GameObject" offers "SetActive" (bool) on the target itself.
#include <string>
#include <vector>

#include "core/describe.h"

namespace nh {

struct UiCall {
    NH_RECORD(UiCall);

    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::string argument;

    static void Describe(RecordInfo<UiCall>& r) {
        r.NH_FIELD(target).NH_FIELD(component).NH_FIELD(method).NH_FIELD(argument);
    }
    // At load: the operation must exist. Whether the target carries the component is known only
    // once the scene wakes (code may add it), so that stays a wake-time check.
    static bool Check(const UiCall& call, std::string& error);
};

// One call made ready to run: the receiver, its operation and the argument to pass.
struct BoundUiCall {
    Component* receiver = nullptr;
    GameObject* object = nullptr; // the target, for "GameObject.SetActive"
    const MessageInfo* message = nullptr;
    MessageArg arg;
};

// Finds the receiver and operation of `call` for an event carrying `eventValue` (empty for a
// click). On failure says why in `error`.
bool bindUiCall(const UiCall& call, const MessageArg& eventValue, BoundUiCall& out, std::string& error);
void runBoundUiCall(const BoundUiCall& call);

// Logs an error for each call of a control's event (`eventName`, e.g. "onClick") that can never
// work. Controls run it when the scene has been built, so a misspelt name shows at load, not at
// the first press.
void checkUiCalls(const std::vector<UiCall>& calls, const Component& owner, const char* eventName,
                  const MessageArg& sampleValue);
// Runs the calls in order; one that cannot run is logged and skipped.
void runUiCalls(const std::vector<UiCall>& calls, const Component& owner, const char* eventName,
                const MessageArg& eventValue);

} // namespace nh
