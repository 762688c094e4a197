// Call lists bound to world events: a pushed button, a tagged body entering a trigger, an
// openable opening; and what a scene author sees for a binding that cannot work.
#include "engine/ui/event_binding.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "receiver.h"
#include "support/log_recorder.h"
#include "ui_fixture.h"

namespace nh::test {
namespace {

struct BindingScene : UiScene {
    GameObject* lift = w.object("Lift");
    Receiver* receiver = nullptr;
    BindingScene() {
        // Calls name their component as text, so the type has to be registered under that name
        // before a binding looks it up.
        Receiver::registerOnce();
        receiver = lift->addComponent<Receiver>();
    }
    // Aims a call at lift. The component comes last here but second in UiCall, so that tests can
    // leave it out; an empty argument counts as none given.
    UiCall call(std::string method, std::string argument = {}, std::string component = "Receiver") {
        return {Ref<GameObject>(lift), std::move(component), std::move(method), std::move(argument)};
    }
    // A binding filled in before it wakes, as the scene loader does.
    EventBinding* binding(const std::string& name, std::vector<UiCall> push, std::vector<UiCall> opened = {},
                          std::vector<UiCall> trigger = {}) {
        GameObject* o = w.runtime.createDetached(name);
        auto* b = o->addComponent<EventBinding>();
        b->onPushButton = std::move(push);
        b->onOpened = std::move(opened);
        b->onTriggerEnter = std::move(trigger);
        // Waking is when calls that cannot work are reported, so the lists have to be filled
        // before this line.
        w.runtime.bringToLife(o);
        return b;
    }
};

TEST_F(BindingScene, PushButtonAndOpenedRunTheirListsInOrder) {
    EventBinding* b =
        binding("Panel", {call("Press"), call("ChangeFloor", "2")}, {call("ToggleDoor", "true")});
    // The result counts the components that took the message, here the one binding, and not the
    // two calls it went on to make.
    EXPECT_EQ(b->gameObject()->sendMessage("PushButton"), 1);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Press", "ChangeFloor 2"}));
    receiver->calls.clear();
    b->gameObject()->sendMessage("Opened");
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"ToggleDoor true"});

    // Disabled, it does nothing.
    receiver->calls.clear();
    b->setEnabled(false);
    b->gameObject()->sendMessage("PushButton");
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(BindingScene, TakenRunsItsListEvenOnTheHiddenItem) {
    GameObject* o = w.runtime.createDetached("Teddy");
    auto* b = o->addComponent<EventBinding>();
    // The second name matches no operation: waking reports it as entry 1, and the first entry
    // still runs when the message comes.
    b->onTaken = {call("Press"), call("Prss")};
    // Has to exist before the object wakes, since the warning is logged at that moment.
    LogRecorder log;
    w.runtime.bringToLife(o);
    EXPECT_TRUE(log.contains("/Teddy: EventBinding.onTaken[1] does nothing"));
    // Taken into the inventory, the item is hidden before it is told.
    o->setActive(false);
    EXPECT_EQ(o->sendMessage("Taken"), 1);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Press"});
    // The other events do nothing on a hidden object, and a disabled binding hears nothing.
    receiver->calls.clear();
    // Gives the list something to run, so the silence that follows comes from the hidden object
    // and not from an empty list.
    b->onPushButton = {call("Press")};
    o->sendMessage("PushButton");
    EXPECT_TRUE(receiver->calls.empty());
    b->setEnabled(false);
    o->sendMessage("Taken");
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(BindingScene, ACallThatCannotWorkIsAWarningAtWakeAndIsSkipped) {
    struct Case {
        UiCall call;
        // A fragment of the expected log line; the longer ones also pin the object path, the list
        // and the index.
        const char* warning;
    };
    GameObject* bare = w.object("Bare");
    std::vector<Case> cases = {
        {call("Pres"),
         "/Panel: EventBinding.onPushButton[0] does nothing: no operation \"Pres\" on Receiver"},
        {call("Press", "", "NoSuchType"),
         "/Panel: EventBinding.onPushButton[0] does nothing: unknown component"},
        {{Ref<GameObject>(bare), "Receiver", "Press", ""}, "does nothing: no Receiver on /Bare"},
        {{{}, "Receiver", "Press", ""}, "does nothing: no target object"},
        {call("ChangeFloor"), "gives no \"argument\""},
    };
    for (auto& c : cases) {
        receiver->calls.clear();
        // A recorder for each case, made ahead of the binding, so that the count of one covers
        // this wake alone.
        LogRecorder log;
        // The broken call goes first, hence the index 0 in the expected texts.
        EventBinding* b = binding("Panel", {c.call, call("Press")});
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << c.warning;
        EXPECT_TRUE(log.contains(c.warning)) << (log.lines().empty() ? "" : log.lines()[0].text);
        // Emptied here so that the line count further down covers the push alone.
        log.clear();
        b->PushButton();
        // The good call after it still runs; the broken one is not retried or reported again.
        EXPECT_EQ(receiver->calls, std::vector<std::string>{"Press"}) << c.warning;
        EXPECT_EQ(log.lines().size(), 0u);
        // The next case builds another Panel, so this one is removed and a frame is run first.
        Destroy(b->gameObject());
        w.step();
    }
}

TEST_F(BindingScene, ATargetDestroyedAfterWakeIsReportedWhenTheEventComes) {
    EventBinding* b = binding("Panel", {call("Press")});
    Destroy(lift);
    w.step();
    // Recording starts after the target is gone. The binding was sound when it woke, so this
    // message can come only from the push, and its wording differs from the warning given at wake.
    LogRecorder log;
    b->PushButton();
    EXPECT_TRUE(log.contains("/Panel: EventBinding.onPushButton[0]: the target object is gone"));
}

TEST_F(BindingScene, ArgumentLessCallsReachAHandlerWithADefault) {
    // A handler that declares a default takes the call without "argument".
    struct Corpse : Behaviour {
        std::vector<float> kills;
        void Kill(float t) { kills.push_back(t); }
        // The third argument is the default: the call with no argument arrives as 3.5, while the
        // text "1" is converted to 1.0.
        static void Describe(ComponentInfo<Corpse>& c) { c.message("Kill", &Corpse::Kill, 3.5f); }
    };
    // The calls below use this registered name, which is not the name of the C++ struct.
    registerComponent<Corpse>("BindingCorpse");
    auto* corpse = lift->addComponent<Corpse>();
    EventBinding* b =
        binding("Panel", {call("Kill", "", "BindingCorpse"), call("Kill", "1", "BindingCorpse")});
    b->PushButton();
    EXPECT_EQ(corpse->kills, (std::vector<float>{3.5f, 1.0f}));
}

struct TriggerBindingScene : BindingScene {
    // The base scene is complete before this member is initialised, so the runtime is there to
    // take the service, and physics is in place before a test adds its first collider or body.
    PhysicsService* physics = w.runtime.addService(std::make_unique<PhysicsService>());
    GameObject* ball(const std::string& name, const std::string& tag, float x) {
        GameObject* o = w.object(name);
        o->tag = tag;
        // Starts well above the zone, a box 1 high centred at y 2, so the ball begins outside and
        // has to fall in to count as entering.
        o->transform().setPosition({x, 6, 0});
        o->addComponent<SphereCollider>()->radius = 0.25f;
        o->addComponent<Rigidbody>();
        return o;
    }
    EventBinding* zone(bool once) {
        GameObject* o = w.runtime.createDetached("Zone");
        o->transform().setPosition({0, 2, 0});
        auto* box = o->addComponent<BoxCollider>();
        box->size = {20, 1, 4};
        // As a trigger the box reports the balls without holding them up.
        box->isTrigger = true;
        auto* b = o->addComponent<EventBinding>();
        b->onTriggerEnter = {call("Press")};
        b->triggerOnce = once;
        w.runtime.bringToLife(o);
        return b;
    }
};

TEST_F(TriggerBindingScene, EntryByAnObjectWithTheTagRunsTheCalls) {
    struct Case {
        bool once;
        std::vector<std::pair<const char*, const char*>> balls; // name, tag
        // One press for each ball tagged "Player", none for the untagged one, and a single press
        // for two balls when triggerOnce is set. The zone is given no tag of its own, so this also
        // fixes what it listens for by default.
        size_t presses;
    };
    const std::vector<Case> cases = {
        {false, {{"Stone", "Untagged"}}, 0},
        {false, {{"Body", "Player"}}, 1},
        {false, {{"Body", "Player"}, {"Other", "Player"}}, 2},
        {true, {{"Body", "Player"}, {"Other", "Player"}}, 1},
    };
    for (auto& c : cases) {
        receiver->calls.clear();
        EventBinding* z = zone(c.once);
        std::vector<GameObject*> made;
        float x = -4;
        // The addition happens before the ball is placed, so the first stands at x -1 and the
        // second at 2. With a radius of 0.25 they do not touch, and both are over the zone, which
        // is 20 wide.
        for (auto& [name, tag] : c.balls) made.push_back(ball(name, tag, x += 3));
        w.run(2.0);
        EXPECT_EQ(receiver->calls.size(), c.presses) << c.balls.size() << " once " << c.once;
        // A ball or zone left over could add presses to the next case.
        for (auto* o : made) Destroy(o);
        Destroy(z->gameObject());
        w.step();
    }
}

} // namespace
} // namespace nh::test
