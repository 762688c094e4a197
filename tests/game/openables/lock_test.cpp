// Padlocks: the key unlocks, the next press opens; the shackle slides and tips, the padlock drops,
// frees the collider it blocked and is gone about 1.55 s later.
#include "game/openables/openables_fixture.h"

namespace nh::test {
namespace {

// Plain pointers into the world. The padlock object is destroyed at the end of a successful
// opening, so a test watches it through a Ref; blocker and key are separate objects and outlive
// it. pivot stays null when the padlock is built without one.
struct Padlock {
    GameObject* object = nullptr;
    GameObject* pivot = nullptr;
    Interact* interact = nullptr;
    Lock* lock = nullptr;
    BoxCollider* blocker = nullptr;
    GameObject* key = nullptr;
};

// On a cupboard door's blocker: the collider in front of the door that the padlock holds shut.
Padlock padlock(OpenablesWorld& w, bool withPivot = true, bool withBlocker = true, bool withBody = true) {
    Padlock p;
    // Starts outside the inventory; the tests hand it to the player by making it a child of the
    // inventory.
    p.key = w.w.object("PadlockKey");
    GameObject* blocker = w.box("Blocker", {0, 1, 3}, {1, 2, 0.05f});
    p.blocker = blocker->getComponent<BoxCollider>();
    p.object = w.w.object("Padlock");
    p.object->tag = "Interact";
    p.object->transform().setPosition({0, 1.2f, 2.9f});
    p.object->addComponent<BoxCollider>()->size = Vec3(0.1f);
    p.object->addComponent<AudioSource>()->playOnAwake = false;
    // Kinematic, so gravity doesn't pull the padlock down before the lock lets go of it.
    if (withBody) p.object->addComponent<Rigidbody>()->isKinematic = true;
    if (withPivot) {
        p.pivot = w.w.object("Pivot", p.object);
        // Sits 0.05 above the pivot, in the direction the shackle slides.
        w.w.object("Open", p.pivot)->transform().setLocalPosition({0, 0.05f, 0});
    }
    p.interact = p.object->addComponent<Interact>();
    p.interact->type = Interact::Type::Lock;
    p.interact->lockedWith = Ref<GameObject>(p.key);
    OpenablesWorld::giveSounds(p.interact);
    p.lock = p.object->addComponent<Lock>();
    if (withBlocker) p.lock->lockedObject = Ref<Collider>(p.blocker);
    return p;
}

TEST(Lock, KeyUnlocksThenThePressOpensAndThePadlockFallsAway) {
    OpenablesWorld w;
    Padlock p = padlock(w);
    w.frames(2);
    const Vec3 pivotStart = p.pivot->transform().position();
    // Without the key: the locked sound, no crowbar talk for a padlock.
    EXPECT_EQ(w.heard([&] { p.interact->Toggle(); }), std::vector<std::string>{"locked"});
    EXPECT_FALSE(stateOf(p.lock, "unlocked"));
    p.key->transform().setParent(&w.inventory->transform());
    EXPECT_EQ(w.heard([&] { p.interact->Toggle(); }), std::vector<std::string>{"unlock"});
    EXPECT_FALSE(stateOf(p.lock, "unlocked"));
    EXPECT_EQ(p.object->tag, "Interact");

    // A Ref turns false once its object is destroyed; the raw pointer would give no sign of it.
    Ref<GameObject> alive(p.object);
    // Counted before the press, so the later +1 stands for the opening routine alone, even after
    // the extra Unlock.
    const size_t routines = w.w.runtime.runningRoutineCount();
    p.interact->Toggle();
    const double pressed = w.w.runtime.time();
    EXPECT_EQ(p.object->tag, "Untagged");
    EXPECT_TRUE(stateOf(p.lock, "unlocked"));
    // A second Unlock before the routine runs starts nothing more.
    p.object->sendMessage("Unlock");
    w.frames(2);
    EXPECT_EQ(w.w.runtime.runningRoutineCount(), routines + 1);
    w.run(0.6);
    EXPECT_GT(p.pivot->transform().position().y, pivotStart.y + 0.01f) << "the shackle slides up";
    EXPECT_TRUE(p.blocker->enabled());
    // This brings the clock to about 1.1 s after the press; from here single frames find the
    // moment the blocker is freed. The loop also ends if the padlock vanishes first, which the
    // ASSERT then reports.
    w.run(0.5);
    while (alive && p.blocker->enabled()) w.frame();
    ASSERT_TRUE(alive);
    EXPECT_NEAR(w.w.runtime.time() - pressed, 1.3, 0.15) << "slide and tip";
    while (alive) w.frame();
    const double lasted = w.w.runtime.time() - pressed;
    // With the blocker freed near 1.3 s, the padlock has about 0.25 s to fall before it is gone.
    EXPECT_GE(lasted, 1.55);
    EXPECT_LT(lasted, 1.75);
    EXPECT_FALSE(p.blocker->enabled());
    EXPECT_TRUE(p.key->transform().parent() == &w.inventory->transform()) << "the key stays";
}

TEST(Lock, PadlockFallsUnderGravityOnceLetGo) {
    OpenablesWorld w;
    Padlock p = padlock(w);
    p.key->transform().setParent(&w.inventory->transform());
    w.frames(2);
    // With the key already held, the first press unlocks and the second starts the opening.
    p.interact->Toggle();
    p.interact->Toggle();
    const float y0 = p.object->transform().position().y;
    w.run(1.2);
    EXPECT_NEAR(p.object->transform().position().y, y0, 1e-4f) << "kinematic while opening";
    // Ends at 1.5 s, between the release near 1.3 s and the removal at about 1.55 s. A longer wait
    // would leave p.object pointing at a destroyed object.
    w.run(0.3);
    EXPECT_LT(p.object->transform().position().y, y0 - 0.01f);
}

TEST(Lock, WronglySetUpPadlocksWarnAndStayPut) {
    struct Case {
        const char* name;
        bool pivot, blocker, body;
        const char* needs;
    };
    const Case cases[] = {
        {"no pivot", false, true, true, "\"Pivot\""},
        {"no lockedObject", true, false, true, "lockedObject"},
        {"no rigid body", true, true, false, "Rigidbody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world, so it is already recording when the world is built and
        // outlives it.
        LogRecorder log;
        OpenablesWorld w;
        Padlock p = padlock(w, c.pivot, c.blocker, c.body);
        p.key->transform().setParent(&w.inventory->transform());
        w.frames(2);
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains("Lock /Padlock: needs"));
        EXPECT_TRUE(log.contains(c.needs));
        p.interact->Toggle();
        p.interact->Toggle();
        Ref<GameObject> alive(p.object);
        // Nearly twice the time a complete padlock takes to disappear, so a late opening would
        // still show.
        w.run(3);
        EXPECT_TRUE(alive);
        EXPECT_TRUE(p.blocker->enabled());
    }
}

} // namespace
} // namespace nh::test
