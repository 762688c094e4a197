// Named messages: which handlers receive them, in what order, with which arguments, and what
// is reported when nobody listens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/describe.h"
#include "support/log_recorder.h"
#include "support/world.h"

namespace nh {
namespace {

using Lines = std::vector<std::string>;
// One journal shared by all the handlers of this file. Being a static local it outlives each test,
// so SetUp clears it, and the table tests clear it again before each row; otherwise lines of an
// earlier delivery would be compared too.
Lines& heard() {
    static Lines lines;
    return lines;
}

// Handlers of every argument kind; each writes what it got.
class Listener : public Behaviour {
    NH_COMPONENT(Listener);

public:
    std::string label = "L";
    void Ping() { heard().push_back(label + ".Ping"); }
    void Toggle(bool on) { heard().push_back(label + ".Toggle " + (on ? "true" : "false")); }
    void Count(int n) { heard().push_back(label + ".Count " + std::to_string(n)); }
    void Scale(float f) { heard().push_back(label + ".Scale " + std::to_string(f)); }
    void Say(const std::string& s) { heard().push_back(label + ".Say " + s); }
    // Writes its line before asking for the destruction of its own object. With two Listeners on
    // one object, the first one's call is made while the second has not yet had the message.
    void Leave() {
        heard().push_back(label + ".Leave");
        Destroy(gameObject());
    }
    // Only handlers listed here can be reached by name. These entries give no default, so Say sent
    // without an argument is refused, unlike Name in Mortal.
    static void Describe(ComponentInfo<Listener>& c) {
        c.NH_MESSAGE(Ping).NH_MESSAGE(Toggle).NH_MESSAGE(Count);
        c.NH_MESSAGE(Scale).NH_MESSAGE(Say).NH_MESSAGE(Leave);
    }
};

// A second type that shares one message name with Listener.
class Echo : public Component {
    NH_COMPONENT(Echo);

public:
    void Ping() { heard().push_back("Echo.Ping"); }
    static void Describe(ComponentInfo<Echo>& c) { c.NH_MESSAGE(Ping); }
};

// Handlers whose argument may be left out.
class Mortal : public Component {
public:
    void Kill(float t) { heard().push_back("Mortal.Kill " + std::to_string(t)); }
    void Name(const std::string& s) { heard().push_back("Mortal.Name " + s); }
    // The last argument of message() is the value a handler gets when the sender passes none: Kill
    // sent bare runs as Kill(3.5f), and Name as Name("nobody").
    static void Describe(ComponentInfo<Mortal>& c) {
        c.message("Kill", &Mortal::Kill, 3.5f).message("Name", &Mortal::Name, "nobody");
    }
};

// The target holds Listener, Echo, Listener, added in that order. The expected lists depend on it:
// they show delivery following the order of adding, with Echo between the two Listeners rather
// than grouped by type.
class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        heard().clear();
        registerComponent<Listener>("MessageListener");
        registerComponent<Echo>("MessageEcho");
        registerComponent<Mortal>("MessageMortal");
        target = world.object("T");
        first = target->addComponent<Listener>();
        first->label = "first";
        target->addComponent<Echo>();
        second = target->addComponent<Listener>();
        second->label = "second";
    }
    test::World world;
    GameObject* target = nullptr;
    Listener* first = nullptr;
    Listener* second = nullptr;
};

// Errors are counted per refusing handler. Count with 1.5f reaches two Listeners, each refuses,
// and that makes 2; Echo has no Count and adds nothing. Ping is the one name all three components
// share, so only it gives three lines.
TEST_F(Messages, ArgumentsOfEachKind) {
    struct Case {
        const char* message;
        MessageArg arg;
        Lines heard;
        int errors;
    };
    for (const auto& c : std::vector<Case>{
             {"Ping", {}, {"first.Ping", "Echo.Ping", "second.Ping"}, 0},
             {"Ping", 3, {"first.Ping", "Echo.Ping", "second.Ping"}, 0}, // an argument may be ignored
             {"Toggle", true, {"first.Toggle true", "second.Toggle true"}, 0},
             {"Count", 7, {"first.Count 7", "second.Count 7"}, 0},
             {"Scale", 0.25f, {"first.Scale 0.250000", "second.Scale 0.250000"}, 0},
             {"Scale", 2, {"first.Scale 2.000000", "second.Scale 2.000000"}, 0}, // int widens to float
             {"Say", std::string("boo"), {"first.Say boo", "second.Say boo"}, 0},
             {"Count", 1.5f, {}, 2}, // a float does not narrow to int
             {"Say", {}, {}, 2},
         }) {
        SCOPED_TRACE(std::string(c.message) + " with " + argKindName(c.arg) + " argument");
        heard().clear();
        // Made anew for each row, before the message goes out, so that the count covers this one
        // delivery.
        test::LogRecorder logs;
        target->sendMessage(c.message, c.arg);
        EXPECT_EQ(heard(), c.heard);
        EXPECT_EQ(logs.count(LogLevel::Error), c.errors);
    }
}

TEST_F(Messages, AHandlerWithADefaultTakesTheMessageWithoutArgument) {
    GameObject* body = world.object("Body");
    body->addComponent<Mortal>();
    struct Case {
        const char* message;
        MessageArg arg;
        Lines heard;
        int errors;
    };
    for (const auto& c : std::vector<Case>{
             {"Kill", {}, {"Mortal.Kill 3.500000"}, 0},
             {"Kill", 1.0f, {"Mortal.Kill 1.000000"}, 0},
             {"Kill", 2, {"Mortal.Kill 2.000000"}, 0},
             // Refused, and so no receiver: a default is no stand-in for a wrong argument.
             {"Kill", true, {}, 2},
             {"Name", {}, {"Mortal.Name nobody"}, 0},
             {"Name", std::string("Ann"), {"Mortal.Name Ann"}, 0},
         }) {
        SCOPED_TRACE(std::string(c.message) + " with " + argKindName(c.arg) + " argument");
        heard().clear();
        test::LogRecorder logs;
        // The receiver is required here, which is why the bool row expects 2 errors from a single
        // Mortal: one for the refused argument and one because, after the refusal, nobody took the
        // message.
        body->sendMessage(c.message, c.arg, true);
        EXPECT_EQ(heard(), c.heard);
        EXPECT_EQ(logs.count(LogLevel::Error), c.errors);
    }
}

// Neither a disabled behaviour nor an inactive object stops a message. The return value counts the
// handlers that ran: two Listeners and the Echo make 3.
TEST_F(Messages, ReachDisabledBehavioursAndInactiveObjects) {
    first->setEnabled(false);
    target->setActive(false);
    EXPECT_EQ(target->sendMessage("Ping"), 3);
    EXPECT_EQ(heard(), (Lines{"first.Ping", "Echo.Ping", "second.Ping"}));
}

TEST_F(Messages, MissingReceiver) {
    struct Case {
        bool requireReceiver;
        int errors;
    };
    for (const auto& c : std::vector<Case>{{false, 0}, {true, 1}}) {
        SCOPED_TRACE(c.requireReceiver);
        test::LogRecorder logs;
        // No component on the target describes "Wave". The result is 0 either way; the flag only
        // decides whether that is logged as an error.
        EXPECT_EQ(target->sendMessage("Wave", {}, c.requireReceiver), 0);
        EXPECT_EQ(logs.count(LogLevel::Error), c.errors);
    }
    test::LogRecorder logs;
    // The counterpart: requiring a receiver costs nothing when there is one.
    target->sendMessage("Ping", {}, true);
    EXPECT_EQ(logs.count(LogLevel::Error), 0);
}

TEST_F(Messages, DestroyedObjectsIgnoreThem) {
    Destroy(target);
    test::LogRecorder logs;
    // A destroyed object takes no message and also reports no missing receiver, although one is
    // required. No step runs after Destroy, so this holds from the moment of the call and not only
    // from the next frame.
    EXPECT_EQ(target->sendMessage("Ping", {}, true), 0);
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(logs.count(LogLevel::Error), 0);
}

TEST_F(Messages, DestroyedComponentsIgnoreThem) {
    // Destroying one component silences that one at once; the others on the object still get the
    // message in their usual order.
    Destroy(first);
    target->sendMessage("Ping");
    EXPECT_EQ(heard(), (Lines{"Echo.Ping", "second.Ping"}));
}

TEST_F(Messages, ADeliveryUnderWayFinishesWhenAHandlerDestroysTheObject) {
    // The first Leave destroys the object, yet the second Listener still hears the same message.
    // This differs from a message sent after Destroy, which reaches nobody. The object itself can
    // no longer be found after the next step.
    target->sendMessage("Leave");
    EXPECT_EQ(heard(), (Lines{"first.Leave", "second.Leave"}));
    world.step();
    EXPECT_EQ(world.runtime.find("T"), nullptr);
}

} // namespace
} // namespace nh
