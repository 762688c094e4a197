/*
 * Resolves calls written as text in scene data into a receiver, an operation and a typed argument,
 * then runs them. Check tests just the names, without needing a target; bindUiCall also needs the
 * live target and a fitting argument. Controls use checkUiCalls to report bad calls early and
 * runUiCalls to bind and run the list when the event comes. Errors travel back as text, and the
 * two list functions add the place they came from.
 */
#include "engine/ui/ui_call.h"

#include <charconv>

#include "core/log.h"

namespace nh {

namespace {

// The kind numbers equal the positions of the types in MessageArg, which chooseArgument relies on
// when it compares them with index().
bool parseArgument(const std::string& text, int kind, MessageArg& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    switch (kind) {
    case 1:
        if (text != "true" && text != "false") return false;
        out = text == "true";
        return true;
    case 2: {
        int v = 0;
        auto r = std::from_chars(first, last, v);
        // from_chars stops at the first character that doesn't fit, so the end must be checked
        // too: "2" is accepted, "2x" and "2.5" are not.
        if (r.ec != std::errc{} || r.ptr != last) return false;
        out = v;
        return true;
    }
    case 3: {
        float v = 0;
        auto r = std::from_chars(first, last, v);
        if (r.ec != std::errc{} || r.ptr != last) return false;
        out = v;
        return true;
    }
    case 4:
        out = text;
        return true;
    }
    return false;
}

// Builds the hint that ends an unknown-operation error, so that a misspelt name can be corrected
// from the log.
std::string knownMessages(const TypeInfo& t) {
    std::string names;
    for (auto& m : t.messages) names += (names.empty() ? "" : ", ") + m.name;
    return names.empty() ? "it has none" : "it has " + names;
}

// The argument for an operation taking argument kind `kind`.
bool chooseArgument(const UiCall& call, int kind, const MessageArg& eventValue, MessageArg& out,
                    std::string& error, const MessageArg& defaultArg = {}) {
    if (kind == 0) {
        // An argument that would go unused is refused rather than ignored.
        if (!call.argument.empty()) {
            error = call.method + " takes no argument, but the call gives \"" + call.argument + "\"";
            return false;
        }
        out = std::monostate{};
        return true;
    }
    // A written argument takes precedence over the event's value; if it can't be read, the call
    // fails instead of falling back.
    if (!call.argument.empty()) {
        if (parseArgument(call.argument, kind, out)) return true;
        error = call.method + " takes " + argKindName(size_t(kind)) + ", and \"" + call.argument +
                "\" is not one";
        return false;
    }
    // Kinds must match exactly, with no conversion: a slider's float is not passed to an operation
    // taking an int, which then needs a default or a written argument.
    if (int(eventValue.index()) == kind) {
        out = eventValue;
        return true;
    }
    if (int(defaultArg.index()) == kind) {
        out = defaultArg;
        return true;
    }
    error = call.method + " takes " + argKindName(size_t(kind)) + " and the call gives no \"argument\"";
    return false;
}

// Stands in for an operation that belongs to the object itself rather than to a component. It has
// no function to call, so runBoundUiCall recognizes it by its address.
const MessageInfo kSetActive{"SetActive", 1, nullptr, {}};

} // namespace

bool UiCall::Check(const UiCall& call, std::string& error) {
    if (call.component == "GameObject") {
        if (call.method == "SetActive") return true;
        error = "GameObject has only SetActive, not \"" + call.method + "\"";
        return false;
    }
    const TypeInfo* type = TypeRegistry::instance().find(call.component);
    if (!type) {
        error = "unknown component \"" + call.component + "\"";
        return false;
    }
    if (!type->message(call.method)) {
        error =
            "no operation \"" + call.method + "\" on " + call.component + " (" + knownMessages(*type) + ")";
        return false;
    }
    return true;
}

// Use `out` only when this returns true: a failure over the argument comes after the receiver and
// message have been filled in.
bool bindUiCall(const UiCall& call, const MessageArg& eventValue, BoundUiCall& out, std::string& error) {
    out = {};
    GameObject* target = call.target.get();
    if (!target) {
        // A reference that still holds a raw value but yields no object was once set, which
        // separates a lost target from one never given.
        error = call.target.raw() ? "the target object is gone" : "no target object";
        return false;
    }
    if (call.component == "GameObject") {
        if (call.method != "SetActive") {
            error = "GameObject has only SetActive, not \"" + call.method + "\"";
            return false;
        }
        out.object = target;
        out.message = &kSetActive;
        return chooseArgument(call, 1, eventValue, out.arg, error);
    }
    const TypeInfo* type = TypeRegistry::instance().find(call.component);
    if (!type) {
        error = "unknown component \"" + call.component + "\"";
        return false;
    }
    const MessageInfo* message = type->message(call.method);
    if (!message) {
        error =
            "no operation \"" + call.method + "\" on " + call.component + " (" + knownMessages(*type) + ")";
        return false;
    }
    // Looked up at each binding, so a component added or removed since the last one is taken into
    // account.
    Component* receiver = target->getComponent(*type);
    if (!receiver) {
        error = "no " + call.component + " on " + target->path();
        return false;
    }
    out.receiver = receiver;
    out.object = target;
    out.message = message;
    return chooseArgument(call, message->argIndex, eventValue, out.arg, error, message->defaultArg);
}

void runBoundUiCall(const BoundUiCall& call) {
    // Must come first, since this message has a null function and its call has no receiver. The
    // std::get relies on bindUiCall having chosen a bool.
    if (call.message == &kSetActive) {
        call.object->setActive(std::get<bool>(call.arg));
        return;
    }
    call.message->call(call.receiver, call.arg);
}

namespace {
// Gives a prefix such as "/Menu/Volume: Slider.onValueChanged[0]: ", with the index counted from
// 0.
std::string where(const Component& owner, const char* eventName, size_t index) {
    return owner.gameObject()->path() + ": " + owner.type().name + "." + eventName + "[" +
           std::to_string(index) + "]: ";
}
} // namespace

// Binds each call and discards the result, so nothing runs. Of `sampleValue` only the type affects
// the outcome, which is why callers pass a plain 0.0f or false.
void checkUiCalls(const std::vector<UiCall>& calls, const Component& owner, const char* eventName,
                  const MessageArg& sampleValue) {
    for (size_t i = 0; i < calls.size(); ++i) {
        BoundUiCall bound;
        std::string error;
        if (!bindUiCall(calls[i], sampleValue, bound, error)) log::error(where(owner, eventName, i) + error);
    }
}

void runUiCalls(const std::vector<UiCall>& calls, const Component& owner, const char* eventName,
                const MessageArg& eventValue) {
    // A handler may edit the list it was called from; run a copy.
    const std::vector<UiCall> snapshot = calls;
    // Each call is bound just before it runs, not all in advance, so a target destroyed by an
    // earlier call is found and logged, and the later calls still run.
    for (size_t i = 0; i < snapshot.size(); ++i) {
        BoundUiCall bound;
        std::string error;
        if (bindUiCall(snapshot[i], eventValue, bound, error))
            runBoundUiCall(bound);
        else
            log::error(where(owner, eventName, i) + error);
    }
}

} // namespace nh
