// Openable objects: the hinged door's table by side, the easing of every kind toward its pose,
// requirements, locking items and the crowbar message, buttons, single use and drawers.
#include "engine/ui/event_binding.h"
#include "game/openables/openables_fixture.h"

namespace nh::test {
namespace {

using State = Interact::State;
using Type = Interact::Type;
using Side = Interact::Side;
using Sounds = std::vector<std::string>;

// Builds small worlds with one or two openable objects, places the player, presses with Toggle and
// compares states, sounds and eased angles with tables of cases. A press changes the state at
// once, while the pose follows over many frames, so state checks come straight after a press and
// pose checks after a long run. Worlds are stepped for a couple of frames before the first press
// so that components have started. Private values are read by field name through stateOf, so
// renaming such a field means changing the text here too.
constexpr Vec3 kHinge{0, 0, 3};
// The door's right axis is +x at yaw 0: the player stands on its Front side east of it.
const Vec3 kFront{1.5f, 0.08f, 3};
// Mirrors kFront across the hinge, so the two places differ only in the side they are on.
const Vec3 kBack{-1.5f, 0.08f, 3};

// Reads the number the component eases, not the transform's angle, so a door turned to -18 gives
// -18 and not an equivalent such as 342.
float yawOf(const Door& d) {
    return stateOf<Vec3>(d.interact, "currentRotation").y;
}

// A closed door goes ajar and records the side of the press. From ajar, the recorded side opens it
// and the other side closes it, and the record stays. From open, the recorded side brings it back
// to ajar, while the other side closes it and becomes the record. For example, two presses from
// the front open the door; a third from the back closes it and leaves Back in openedFrom.
TEST(Interact, VerticalDoorGoesBySideOfThePress) {
    struct Case {
        const char* name;
        std::vector<Vec3> setUp; // presses from these places first
        Vec3 from;
        State after;
        Side openedFrom;
        Sounds sounds;
    };
    const Case cases[] = {
        {"closed, front", {}, kFront, State::Ajar, Side::Front, {"ajar"}},
        {"closed, back", {}, kBack, State::Ajar, Side::Back, {"ajar"}},
        {"ajar front, front", {kFront}, kFront, State::Open, Side::Front, {"open"}},
        {"ajar front, back", {kFront}, kBack, State::Closed, Side::Front, {"close"}},
        {"ajar back, front", {kBack}, kFront, State::Closed, Side::Back, {"close"}},
        {"open front, front", {kFront, kFront}, kFront, State::Ajar, Side::Front, {"close", "ajar"}},
        {"open front, back", {kFront, kFront}, kBack, State::Closed, Side::Back, {"close"}},
        {"open back, back", {kBack, kBack}, kBack, State::Ajar, Side::Back, {"close", "ajar"}},
        {"open back, front", {kBack, kBack}, kFront, State::Closed, Side::Front, {"close"}},
    };
    // Each case gets its own world, so no state, sound or player position carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenablesWorld w;
        Door d = w.door("Door", Type::Vertical, kHinge);
        w.frames(2);
        for (const Vec3& at : c.setUp) {
            w.place(at);
            d.interact->Toggle();
            w.frames(2);
        }
        w.place(c.from);
        // The lists are compared in order: going from open to ajar must play "close" first and
        // then "ajar".
        EXPECT_EQ(w.heard([&] { d.interact->Toggle(); }), c.sounds);
        EXPECT_EQ(d.interact->state, c.after);
        EXPECT_EQ(stateOf<Side>(d.interact, "openedFrom"), c.openedFrom);
    }
}

TEST(Interact, VerticalDoorSwingsTowardThePressingSideAndKnobTurnsBack) {
    for (const Vec3& from : {kFront, kBack}) {
        OpenablesWorld w;
        Door d = w.door("Door", Type::Vertical, kHinge);
        Transform* knob = d.door->transform().find("DoorKnob");
        w.frames(2);
        w.place(from);
        d.interact->Toggle();
        // A quarter of a second falls in the middle of the knob's first half second, so the angle
        // must be clearly off zero yet no more than about 25 degrees.
        w.run(0.25);
        // Half a second one way, about 25 degrees, then back.
        const float sign = from.x > 0 ? -1.0f : 1.0f;
        EXPECT_LT(glm::angle(knob->localRotation()), glm::radians(26.0f));
        EXPECT_GT(glm::angle(knob->localRotation()), glm::radians(8.0f));
        w.run(1.0);
        EXPECT_LT(glm::angle(knob->localRotation()), glm::radians(1.5f));
        w.run(8);
        EXPECT_NEAR(yawOf(d), sign * 18, 0.01f); // ajar: a fifth of 90 toward that side
        // The player has not moved, so this second press comes from the recorded side and takes
        // the door from ajar to open.
        d.interact->Toggle();
        w.run(8);
        EXPECT_NEAR(yawOf(d), sign * 90, 0.01f);
    }
}

// The angles are eased as plain numbers; targets below 0 and beyond 90 degrees must still be
// reached and held, whatever the transform hands back.
TEST(Interact, EveryTurningKindSettlesOnItsTargetFromEitherSide) {
    struct Case {
        Type type;
        float yaw, openAngle;
        Vec3 from;
        int presses;
        Vec3 targetOffset; // from the closed angles
    };
    // Vertical needs two presses to open, the first giving only a fifth of the angle: 90 / 5 = 18.
    // Its sign comes from the side in the door's own frame, which is why kBack at yaw 180 gives
    // -110 where kBack at yaw 0 gives +90. The other two kinds open with one press and take their
    // sign from openAngle alone, Horizontal turning about x.
    const Case cases[] = {
        {Type::Vertical, 0, 90, kFront, 2, {0, -90, 0}},
        {Type::Vertical, 0, 90, kBack, 2, {0, 90, 0}},
        {Type::Vertical, 0, 90, kFront, 1, {0, -18, 0}},
        {Type::Vertical, 180, 110, kBack, 2, {0, -110, 0}},          // turned round: west is its front
        {Type::Vertical, 270, 90, {0, 0.08f, 4.5f}, 2, {0, -90, 0}}, // its right axis points north
        {Type::VerticalInverse, 0, 90, kFront, 1, {0, 90, 0}},
        {Type::VerticalInverse, 0, -90, kBack, 1, {0, -90, 0}},
        {Type::VerticalInverse, 300, 120, kBack, 1, {0, 120, 0}},
        {Type::Horizontal, 0, 100, kFront, 1, {100, 0, 0}},
        {Type::Horizontal, 0, -30, kFront, 1, {-30, 0, 0}},
        {Type::Horizontal, 90, 95, kBack, 1, {95, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " yaw " << c.yaw << " angle " << c.openAngle
                                        << " from x " << c.from.x << " presses " << c.presses);
        OpenablesWorld w;
        Door d = w.door("Door", c.type, kHinge, c.yaw, c.openAngle);
        w.frames(2);
        // Read from the component instead of taken from c.yaw, since the same pose can be written
        // with different angles and the target is added to the numbers the component holds.
        const Vec3 closed = stateOf<Vec3>(d.interact, "closedRotation");
        SCOPED_TRACE(testing::Message() << "closed " << closed.x << " " << closed.y << " " << closed.z);
        w.place(c.from);
        // Two frames are far too few for the swing to finish, so the second press meets a moving
        // door, and the state, not the angle reached, has to decide.
        for (int i = 0; i < c.presses; ++i) {
            d.interact->Toggle();
            w.frames(2);
        }
        w.run(12);
        const Quat expected = math::euler(closed + c.targetOffset);
        const Quat settled = d.pivot->transform().rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. A dot
        // product of 0.99999 allows about half a degree of difference.
        EXPECT_GT(std::fabs(glm::dot(settled, expected)), 0.99999f);
        // One more second must leave the pose where it was, which catches a door that passes its
        // target and keeps turning. The limit is tighter here, about 0.16 degrees.
        w.run(1);
        EXPECT_GT(std::fabs(glm::dot(d.pivot->transform().rotation(), settled)), 0.999999f)
            << "still turning";
        // And back home when closed.
        d.interact->Close();
        w.run(6);
        EXPECT_GT(std::fabs(glm::dot(d.pivot->transform().rotation(), math::euler(closed))), 0.99999f);
    }
}

TEST(Interact, VerticalDoorPlacedOpenOrAjarEasesTowardTheStartTargets) {
    for (State placed : {State::Open, State::Ajar}) {
        OpenablesWorld w;
        Door d = w.door("Door", Type::Vertical, kHinge, 0, 60);
        // Set before the first frame, as if the scene had been saved with the door in this state.
        d.interact->state = placed;
        w.run(15);
        // With no press, an open door heads for openAngle about x, here (60, 0, 0), although
        // presses swing this kind about y. One placed ajar settles at zero.
        const Vec3 want = placed == State::Open ? Vec3(60, 0, 0) : Vec3(0);
        const Vec3 got = stateOf<Vec3>(d.interact, "currentRotation");
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
    }
}

TEST(Interact, RequirementsHoldTheObjectBack) {
    struct Case {
        const char* name;
        State other;
        bool asOpenRequirement;
        State after;
        Sounds sounds;
    };
    // Ajar counts as neither open nor closed, so it fails both kinds of requirement. An unmet open
    // requirement plays "locked"; an unmet closed one is silent.
    const Case cases[] = {
        {"needs open, is open", State::Open, true, State::Open, {"open"}},
        {"needs open, is closed", State::Closed, true, State::Closed, {"locked"}},
        {"needs open, is ajar", State::Ajar, true, State::Closed, {"locked"}},
        {"needs closed, is closed", State::Closed, false, State::Open, {"open"}},
        {"needs closed, is open", State::Open, false, State::Closed, {}},
        {"needs closed, is ajar", State::Ajar, false, State::Closed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenablesWorld w;
        Door other = w.door("Other", Type::Vertical, {4, 0, 3});
        Door cupboard = w.door("Cupboard", Type::VerticalInverse, kHinge);
        (c.asOpenRequirement ? cupboard.interact->requiredToBeOpen : cupboard.interact->requiredToBeClosed)
            .push_back(Ref<Interact>(other.interact));
        w.frames(2);
        // The state is written directly, so the other door makes no sound and needs no press to
        // get there.
        other.interact->state = c.other;
        EXPECT_EQ(w.heard([&] { cupboard.interact->Toggle(); }), c.sounds);
        EXPECT_EQ(cupboard.interact->state, c.after);
    }
}

TEST(Interact, LockedObjectsWantTheirItem) {
    struct Case {
        const char* name;
        Type type;
        const char* itemName;
        bool held;
        Sounds firstSounds;
        std::string message;
        State afterSecond;
    };
    // The first press with the item held only unlocks, and the second one opens. The crowbar
    // message needs the exact name "Crowbar" and an object that is not a padlock: "crowbar" gives
    // the locked sound alone.
    const Case cases[] = {
        {"door, key held", Type::VerticalInverse, "Key", true, {"unlock"}, "", State::Open},
        {"door, no key", Type::VerticalInverse, "Key", false, {"locked"}, "", State::Closed},
        {"door, no crowbar",
         Type::Horizontal,
         "Crowbar",
         false,
         {"locked"},
         "You need a crowbar",
         State::Closed},
        {"door, crowbar held", Type::Horizontal, "Crowbar", true, {"unlock"}, "", State::Open},
        {"door, crowbar with another name",
         Type::Horizontal,
         "crowbar",
         false,
         {"locked"},
         "",
         State::Closed},
        {"padlock, no crowbar", Type::Lock, "Crowbar", false, {"locked"}, "", State::Closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenablesWorld w;
        GameObject* key = w.w.object(c.itemName);
        // Holding an item means being a child of the inventory object.
        if (c.held) key->transform().setParent(&w.inventory->transform());
        Door d = w.door("Door", c.type, kHinge);
        d.interact->lockedWith = Ref<GameObject>(key);
        w.frames(2);
        EXPECT_EQ(w.heard([&] { d.interact->Toggle(); }), c.firstSounds);
        EXPECT_EQ(d.interact->state, State::Closed) << "an unlock never moves the object";
        EXPECT_EQ(w.messageText(), c.message);
        d.interact->Toggle();
        EXPECT_EQ(d.interact->state, c.afterSecond);
        // Unlocking clears the reference, which is why the second press finds nothing in its way.
        // Without the item it stays set and the object remains closed.
        EXPECT_EQ(bool(d.interact->lockedWith), !c.held);
        EXPECT_EQ(key->transform().parent() == &w.inventory->transform(), c.held) << "the key stays held";
    }
}

TEST(Interact, OneKeyOpensEveryObjectThatNamesIt) {
    OpenablesWorld w;
    GameObject* key = w.w.object("Key", w.inventory);
    Door a = w.door("A", Type::Horizontal, kHinge), b = w.door("B", Type::Horizontal, {4, 0, 3});
    a.interact->lockedWith = b.interact->lockedWith = Ref<GameObject>(key);
    w.frames(2);
    for (Door* d : {&a, &b}) {
        d->interact->Toggle();
        // The first press unlocks and this one opens. If unlocking A used up the key, B would stay
        // closed.
        d->interact->Toggle();
        EXPECT_EQ(d->interact->state, State::Open);
    }
}

TEST(Interact, ButtonForwardsEveryPressAndKeepsItsState) {
    OpenablesWorld w;
    Door d = w.door("Switch", Type::Button, kHinge);
    // Gives the button a source of its own, so the press sound can be traced to its path below. It
    // must not play on awake, or it could add a sound that no press made.
    d.door->addComponent<AudioSource>()->playOnAwake = false;
    // Stands in for whatever a button drives. Describe makes PushButton reachable as a message by
    // name, which is how the press arrives.
    struct Counter : Behaviour {
        NH_COMPONENT(Counter);

        int pushes = 0;
        void PushButton() { ++pushes; }
        static void Describe(ComponentInfo<Counter>& c) { c.NH_MESSAGE(PushButton); }
    };
    registerComponent<Counter>("PushCounter");
    auto* counter = d.door->addComponent<Counter>();
    w.frames(2);
    for (int i = 1; i <= 3; ++i) {
        Sounds s = w.heard([&] { d.interact->Toggle(); });
        EXPECT_EQ(s, Sounds{"open"});
        EXPECT_EQ(counter->pushes, i);
        // The sound is "open", yet the state must not change, or the next press would count as a
        // closing.
        EXPECT_EQ(d.interact->state, State::Closed);
    }
    // The press sound is the button's own.
    bool own = false;
    // A voice has to match in both clip and source path, as the sound could also come from another
    // object's source.
    for (const VoiceInfo& v : w.w.runtime.service<AudioService>()->voices())
        own = own || (v.clipName == "open" && v.sourcePath == d.door->path());
    EXPECT_TRUE(own);
}

// An opening (not an ajar swing, not a reopening) runs the object's bound calls once.
TEST(Interact, ReachingOpenRunsTheBoundCallsOnce) {
    OpenablesWorld w;
    Door d = w.door("Lid", Type::Horizontal, kHinge);
    GameObject* lamp = w.w.object("Lamp");
    auto* binding = d.door->addComponent<EventBinding>();
    // The call is plain data: a target, the type and method by name, and the argument as text, so
    // "false" here switches the lamp off.
    binding->onOpened = {
        UiCall{Ref<GameObject>(lamp, lamp->lifetime().token()), "GameObject", "SetActive", "false"}};
    w.frames(2);
    ASSERT_TRUE(lamp->activeSelf());
    d.interact->Toggle();
    w.frame();
    EXPECT_EQ(d.interact->state, State::Open);
    EXPECT_FALSE(lamp->activeSelf());
    // Switched on by hand, so that if it is off later, the bound calls must have run again.
    lamp->setActive(true);
    d.interact->Toggle(); // closes
    w.frame();
    EXPECT_TRUE(lamp->activeSelf());
    d.interact->Toggle(); // opens again: the calls run again
    w.frame();
    EXPECT_FALSE(lamp->activeSelf());
}

TEST(Interact, SingleUseBoltLosesTagAndCollider) {
    // Both names lose the tag, but only "Bolt" loses its collider, so the Latch shows that the
    // name makes the difference.
    for (const char* name : {"Bolt", "Latch"}) {
        SCOPED_TRACE(name);
        OpenablesWorld w;
        Door d = w.door(name, Type::Horizontal, kHinge);
        d.interact->singleUse = true;
        w.frames(2);
        d.interact->Toggle();
        EXPECT_EQ(d.interact->state, State::Open);
        EXPECT_EQ(d.door->tag, "Untagged");
        EXPECT_EQ(d.door->getComponent<BoxCollider>()->enabled(), std::string(name) != "Bolt");
        // Out of the player's reach, still answering other components.
        d.door->sendMessage("Toggle");
        EXPECT_EQ(d.interact->state, State::Closed);
    }
}

TEST(Interact, DrawerSlidesAndEnablesItsObjectOnce) {
    OpenablesWorld w;
    Door d = w.drawer("Drawer", {0, 1, 3});
    GameObject* reveal = w.w.object("Reveal");
    reveal->setActive(false);
    d.interact->enableOnUse = Ref<GameObject>(reveal);
    w.frames(2);
    // Noted before the first press, since the drawer itself moves and must come back to this
    // point.
    const Vec3 closed = d.door->transform().position();
    // The markers stay behind while the drawer moves.
    Transform* open = d.pivot->transform().find("Open");
    ASSERT_TRUE(open);
    EXPECT_EQ(Sounds{"open"}, w.heard([&] { d.interact->Toggle(); }));
    w.run(0.3);
    // The object is enabled on nearing the open marker, not on the press, so 0.3 s is still too
    // early.
    EXPECT_FALSE(reveal->activeSelf()) << "not yet near its open marker";
    w.run(4);
    EXPECT_NEAR(glm::distance(d.door->transform().position(), open->position()), 0, 1e-3f);
    EXPECT_TRUE(reveal->activeSelf());
    // The reference is cleared once used, and that is what limits the effect to one opening.
    EXPECT_FALSE(d.interact->enableOnUse);
    // Hidden again by hand, so that a second enabling would show after the drawer is reopened.
    reveal->setActive(false);
    d.interact->Toggle();
    w.run(4);
    EXPECT_NEAR(glm::distance(d.door->transform().position(), closed), 0, 1e-3f);
    d.interact->Toggle();
    w.run(3);
    EXPECT_FALSE(reveal->activeSelf()) << "only the first opening";
}

TEST(Interact, WronglySetUpObjectsWarnOnceAndStayInert) {
    struct Case {
        const char* name;
        Type type;
        bool parented, markers, badRequirement;
        const char* warning;
    };
    // Each row breaks one thing: the drawer has a parent but no markers, the door has no parent to
    // serve as its pivot, and the last has a parent but an empty reference among its requirements.
    const Case cases[] = {
        {"drawer without markers", Type::Linear, true, false, false, "\"Open\" and \"Closed\""},
        {"door without a pivot", Type::Vertical, false, true, false, "pivot"},
        {"empty requirement", Type::Horizontal, true, true, true, "requirement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        OpenablesWorld w;
        GameObject* parent = w.w.object("Cabinet");
        GameObject* o = w.w.object("Broken", c.parented ? parent : nullptr);
        o->tag = "Interact";
        if (c.markers && c.type == Type::Linear) {
            w.w.object("Open", o);
            w.w.object("Closed", o);
        }
        auto* i = o->addComponent<Interact>();
        i->type = c.type;
        if (c.badRequirement) i->requiredToBeOpen.push_back(Ref<Interact>());
        Door good = w.door("Good", Type::VerticalInverse, kHinge);
        w.frames(2);
        // Exactly one warning after two frames: it is not repeated per frame, and the well-formed
        // door beside it adds none.
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains(std::string("Interact ") + o->path())) << "names the object";
        EXPECT_TRUE(log.contains(c.warning));
        i->Toggle();
        w.frames(2);
        // The press must be ignored, leaving the state as it was.
        EXPECT_EQ(i->state, State::Closed);
        good.interact->Toggle();
        EXPECT_EQ(good.interact->state, State::Open) << "the rest works";
    }
}

} // namespace
} // namespace nh::test
