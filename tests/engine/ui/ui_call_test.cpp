// Scene-bound handlers: finding the operation by name, reading the argument, and the errors a
// scene author sees for a handler that can never work.
#include "engine/ui/ui_call.h"

#include "receiver.h"
#include "support/log_recorder.h"
#include "ui_fixture.h"

namespace nh::test {
namespace {

struct CallScene : UiScene {
    GameObject* target = w.object("Lift");
    Receiver* receiver = nullptr;
    CallScene() {
        // Binding finds the component type by its registered name, so this has to come before the
        // first lookup.
        Receiver::registerOnce();
        receiver = target->addComponent<Receiver>();
    }
    UiCall call(std::string component, std::string method, std::string argument = {}) {
        return {Ref<GameObject>(target), std::move(component), std::move(method), std::move(argument)};
    }
};

TEST_F(CallScene, BindsByNameAndReadsTheArgumentAsTheOperationWants) {
    struct Case {
        const char* method;
        const char* argument;
        // What the raising control passes along, empty for an event without a value. It is used
        // when the handler gives no argument of its own: 0.75 reaches SetLevel, but a float is not
        // handed to ChangeFloor, which wants an int.
        MessageArg eventValue;
        const char* called; // empty: binding fails
        const char* error;  // a fragment of the reason
    };
    // The text is read as the operation's parameter type demands, with no loose conversions: "2.5"
    // is no int and "yes" is no bool, while "7" for enter remains text.
    const std::vector<Case> cases = {
        {"Press", "", {}, "Press", ""},
        {"Press", "", 0.5f, "Press", ""}, // a value event may call an operation without one
        {"ChangeFloor", "2", {}, "ChangeFloor 2", ""},
        {"ToggleDoor", "true", {}, "ToggleDoor true", ""},
        {"SetLevel", "0.25", {}, "SetLevel 0.250000", ""},
        {"enter", "7", {}, "enter 7", ""}, // a digit stays text for a text operation
        {"SetLevel", "", 0.75f, "SetLevel 0.750000", ""},
        {"ToggleDoor", "", true, "ToggleDoor true", ""},
        {"Press", "1", {}, "", "takes no argument"},
        {"ChangeFloor", "two", {}, "", "takes an int"},
        {"ChangeFloor", "2.5", {}, "", "takes an int"},
        {"ToggleDoor", "yes", {}, "", "takes a bool"},
        {"ChangeFloor", "", {}, "", "gives no \"argument\""},
        {"ChangeFloor", "", 0.5f, "", "gives no \"argument\""},
        {"Pres", "", {}, "", "no operation \"Pres\" on Receiver (it has Press, ChangeFloor"},
    };
    for (auto& c : cases) {
        receiver->calls.clear();
        BoundUiCall bound;
        std::string error;
        const bool ok = bindUiCall(call("Receiver", c.method, c.argument), c.eventValue, bound, error);
        // Looks at the first character of the expected call: an empty string there means that
        // binding has to fail.
        EXPECT_EQ(ok, *c.called != 0) << c.method << " " << c.argument << ": " << error;
        if (ok) {
            runBoundUiCall(bound);
            EXPECT_EQ(receiver->calls, std::vector<std::string>{c.called}) << c.method;
        } else {
            // A fragment is enough, since the full reason may go on to list the operations that do
            // exist.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST_F(CallScene, TargetsThatCannotReceive) {
    BoundUiCall bound;
    std::string error;
    EXPECT_FALSE(bindUiCall(call("NoSuchType", "Press"), {}, bound, error));
    EXPECT_NE(error.find("unknown component \"NoSuchType\""), std::string::npos);
    // Lift has no Image, yet the reason given is the operation: what the type offers is checked
    // before the target is searched for the component.
    EXPECT_FALSE(bindUiCall(call("Image", "Press"), {}, bound, error));
    EXPECT_NE(error.find("no operation"), std::string::npos);
    GameObject* bare = w.object("Bare");
    UiCall c = call("Receiver", "Press");
    // Same component and operation as a call that works, so the target alone is to blame for the
    // two failures that follow.
    c.target = Ref<GameObject>(bare);
    EXPECT_FALSE(bindUiCall(c, {}, bound, error));
    EXPECT_EQ(error, "no Receiver on /Bare");
    c.target = {};
    EXPECT_FALSE(bindUiCall(c, {}, bound, error));
    EXPECT_EQ(error, "no target object");
}

TEST_F(CallScene, GameObjectSetActiveShowsAndHidesTheTarget) {
    BoundUiCall bound;
    std::string error;
    // "GameObject" stands for the target itself, so no component of that name is looked for.
    ASSERT_TRUE(bindUiCall(call("GameObject", "SetActive", "false"), {}, bound, error)) << error;
    runBoundUiCall(bound);
    EXPECT_FALSE(target->activeSelf());
    // No argument this time, so the event's true is used. The target is still hidden from the
    // first call, and the call has to reach it all the same.
    ASSERT_TRUE(bindUiCall(call("GameObject", "SetActive"), true, bound, error)) << error;
    runBoundUiCall(bound);
    EXPECT_TRUE(target->activeSelf());
    // Being a target does not open up the whole object: this name is refused.
    EXPECT_FALSE(bindUiCall(call("GameObject", "Destroy"), {}, bound, error));
}

TEST_F(CallScene, CheckAndRunLogWhereTheBrokenHandlerIs) {
    LogRecorder log;
    GameObject* owner = w.object("Button");
    // This component merely owns the list, lending its path and type to the log line; the calls
    // themselves go to the receiver on Lift.
    auto* c = owner->addComponent<Receiver>();
    const std::vector<UiCall> calls = {call("Receiver", "Press"), call("Receiver", "Jump"),
                                       call("Receiver", "ChangeFloor", "3")};
    // Checking reports the broken entry but calls nothing, as the recorded calls further down
    // show: they hold one run's worth.
    checkUiCalls(calls, *c, "onClick", {});
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("/Button: Receiver.onClick[1]: no operation \"Jump\""));
    runUiCalls(calls, *c, "onClick", {});
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Press", "ChangeFloor 3"}));
    // One error from the check and one more from the run, which reports the broken entry again and
    // carries on with the one after it.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

} // namespace
} // namespace nh::test
