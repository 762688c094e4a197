// The runtime's frame: callback order, fixed steps, activation, objects created and destroyed
// in the middle of a frame, and deferred destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/describe.h"
#include "core/time.h"
#include "recorder.h"
#include "support/world.h"

namespace nh {
namespace {

using test::Recorder;
using Lines = std::vector<std::string>;

// Writes each frame point a service sees into the recorders' journal.
class JournalService : public EngineService {
public:
    const char* name() const override { return "journal"; }
    void frameBegin(Runtime& rt) override { note(rt, "frameBegin"); }
    void fixedStep(Runtime& rt, float) override { note(rt, "fixedStep"); }
    void afterUpdate(Runtime& rt) override { note(rt, "afterUpdate"); }
    void frameEnd(Runtime& rt) override { note(rt, "frameEnd"); }

private:
    // Uses the same "who.what@frame" form as the recorders' lines, so one journal shows how
    // services and components interleave.
    static void note(Runtime& rt, const char* what) {
        Recorder::journal().push_back(std::string("Service.") + what + "@" + std::to_string(rt.frameCount()));
    }
};

// A recorder that also owns a routine and a delayed call, to place them in the frame.
class PhasedRecorder : public Recorder {
    NH_COMPONENT(PhasedRecorder);

public:
    // Started in one frame's Update, it writes its line in the next frame, which shows where in a
    // frame routines resume.
    Routine WaitAFrame() {
        co_await nextFrame();
        note("Routine");
    }
    // Needs three resumes, so it is still suspended when its object is destroyed a frame after the
    // start. A line from it after that would mean that it was not stopped.
    Routine WaitThreeFrames() {
        for (int i = 0; i < 3; ++i) co_await nextFrame();
        note("Routine");
    }
    void Ring() { note("Ring"); }
    static void Describe(ComponentInfo<PhasedRecorder>& c) { c.NH_CALL(Ring); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is static and outlives each test. The world is a member and is torn down
        // after TearDown has run, so the OnDisable and OnDestroy lines of its remaining objects
        // arrive after that reset and have to be cleared here.
        Recorder::reset();
        registerComponent<PhasedRecorder>("LifecyclePhasedRecorder");
        world.dt = 0.02; // one fixed step per frame
    }
    void TearDown() override { Recorder::reset(); }

    // On an active object the component gets Awake and OnEnable inside addComponent, before this
    // returns, which is why those lines carry the frame count of the moment of creation.
    Recorder* recorded(const std::string& name, GameObject* parent = nullptr) {
        return world.object(name, parent)->addComponent<Recorder>();
    }

    test::World world;
};

TEST_F(Lifecycle, ObjectCreatedBeforeTheFirstFrame) {
    recorded("A");
    world.step(2);
    // Setup before any step is stamped 0. Start waits for the first frame and comes ahead of its
    // fixed steps, and frame 2 shows that it is not repeated.
    EXPECT_EQ(Recorder::of("A"), (Lines{"Awake@0", "OnEnable@0", "Start@1", "FixedUpdate@1", "Update@1",
                                        "LateUpdate@1", "FixedUpdate@2", "Update@2", "LateUpdate@2"}));
}

TEST_F(Lifecycle, FramePointsInOrder) {
    world.runtime.addService(std::make_unique<JournalService>());
    auto* a = world.object("A")->addComponent<PhasedRecorder>();
    a->onUpdate = [a] {
        // Arms both only in frame 1. The routine then resumes in frame 2, and the call, one frame
        // length later, is due in frame 2 as well.
        if (Time::frameCount() != 1) return;
        a->startCoroutine(a->WaitAFrame());
        a->invoke("Ring", 0.02);
    };
    world.step(2);
    Lines frame2;
    // Only frame 2 is compared, because frame 1 also holds Start and the arming. The "@" in the
    // suffix keeps a frame such as 12 from matching.
    for (auto& l : Recorder::journal())
        if (l.size() > 2 && l.substr(l.size() - 2) == "@2") frame2.push_back(l);
    // In a fixed step the components come before the service. Routines and then delayed calls run
    // between afterUpdate and LateUpdate, so LateUpdate sees what both have changed.
    EXPECT_EQ(frame2, (Lines{"Service.frameBegin@2", "A.FixedUpdate@2", "Service.fixedStep@2", "A.Update@2",
                             "Service.afterUpdate@2", "A.Routine@2", "A.Ring@2", "A.LateUpdate@2",
                             "Service.frameEnd@2"}));
}

TEST_F(Lifecycle, FixedStepsKeepUpWithGameTime) {
    // Game time that does not fill a fixed step is carried over. Frames of 0.05 s with steps of
    // 0.02 s run 2 steps and leave 0.01 s, then 0.06 s gives 3. For the long frame, a third of a
    // second holds 16.67 steps, so the running totals are 16, 33, 50 and 66, which makes 16, 17,
    // 17 and 16 per frame.
    struct Case {
        double frame;
        float fixedStep;
        float timeScale;
        std::vector<int> stepsPerFrame;
    };
    for (const auto& c : std::vector<Case>{
             {0.02, 0.02f, 1, {1, 1, 1, 1}},
             {0.01, 0.02f, 1, {0, 1, 0, 1}},
             {0.05, 0.02f, 1, {2, 3, 2, 3}},
             {0.02, 0.01f, 1, {2, 2, 2, 2}},
             {0.02, 0.02f, 0.5f, {0, 1, 0, 1}},
             {0.02, 0.02f, 0, {0, 0, 0, 0}},
             {1.0, 0.02f, 1, {16, 17, 17, 16}}, // a long frame counts as a third of a second
         }) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " fixed " + std::to_string(c.fixedStep) +
                     " scale " + std::to_string(c.timeScale));
        test::World w;
        w.dt = c.frame;
        w.runtime.setFixedDeltaTime(c.fixedStep);
        w.runtime.setTimeScale(c.timeScale);
        int fixed = 0;
        auto* r = w.object("F")->addComponent<Recorder>();
        r->onFixedUpdate = [&] { ++fixed; };
        std::vector<int> perFrame;
        for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
            // Only the count starts again. The world goes on from frame to frame, so the carried
            // remainder shows up in the pattern.
            fixed = 0;
            w.step();
            perFrame.push_back(fixed);
        }
        EXPECT_EQ(perFrame, c.stepsPerFrame);
    }
}

TEST_F(Lifecycle, DeactivationSilencesTheSubtreeAndReactivationDoesNotRestart) {
    auto* a = recorded("A");
    recorded("B", a->gameObject());
    auto* quiet = recorded("C", a->gameObject());
    // C is switched off by its own flag, apart from its parent's, and that flag must survive the
    // parent going off and on.
    quiet->gameObject()->setActive(false);
    world.step();
    // Drops the setup and frame 1, so the lists below begin with the deactivation.
    Recorder::journal().clear();

    // OnDisable comes inside this call and so is stamped with the last frame run, 1. Frame 2 then
    // leaves no line at all.
    a->gameObject()->setActive(false);
    EXPECT_FALSE(a->isActiveAndEnabled());
    world.step();
    a->gameObject()->setActive(true);
    world.step();
    EXPECT_EQ(Recorder::of("A"),
              (Lines{"OnDisable@1", "OnEnable@2", "FixedUpdate@3", "Update@3", "LateUpdate@3"}));
    // B's own flag is never touched, yet it gets the same callbacks in the same frames as its
    // parent.
    EXPECT_EQ(Recorder::of("B"), Recorder::of("A"));
    EXPECT_EQ(Recorder::of("C"), Lines{}) << "an inactive child stays asleep when its parent wakes";
}

TEST_F(Lifecycle, AwakeWaitsForTheFirstActivation) {
    GameObject* o = world.object("A");
    // Has to come before addComponent, because on an active object Awake would run as the
    // component is added.
    o->setActive(false);
    o->addComponent<Recorder>();
    world.step(2);
    EXPECT_EQ(Recorder::of("A"), Lines{});
    // Awake and OnEnable run inside this call, after two frames, hence their 2. Start waits for
    // the next frame, as it does for a new object.
    o->setActive(true);
    world.step();
    EXPECT_EQ(Recorder::of("A"),
              (Lines{"Awake@2", "OnEnable@2", "Start@3", "FixedUpdate@3", "Update@3", "LateUpdate@3"}));
}

TEST_F(Lifecycle, DisabledBehaviourIsAwokenButNotStepped) {
    GameObject* o = world.object("A");
    o->setActive(false);
    auto* r = o->addComponent<Recorder>();
    // Set while the object is inactive, so the component is already disabled when its Awake comes.
    r->setEnabled(false);
    // Activating the object runs Awake even on a disabled behaviour. OnEnable and Start are held
    // back until it is enabled.
    o->setActive(true);
    world.step();
    EXPECT_EQ(Recorder::of("A"), Lines{"Awake@0"});
    r->setEnabled(true);
    world.step();
    r->setEnabled(false);
    // Disabling what is already disabled must not give a second OnDisable.
    r->setEnabled(false);
    world.step();
    EXPECT_EQ(Recorder::of("A"), (Lines{"Awake@0", "OnEnable@1", "Start@2", "FixedUpdate@2", "Update@2",
                                        "LateUpdate@2", "OnDisable@2"}));
}

TEST_F(Lifecycle, StartWaitsForTheFirstFrameTheObjectIsActiveIn) {
    auto* r = recorded("A");
    // Awake and OnEnable have already run, so only Start is outstanding. It is not lost in the two
    // inactive frames and comes in frame 3, after the second OnEnable.
    r->gameObject()->setActive(false);
    world.step(2);
    r->gameObject()->setActive(true);
    world.step();
    EXPECT_EQ(Recorder::of("A"), (Lines{"Awake@0", "OnEnable@0", "OnDisable@0", "OnEnable@2", "Start@3",
                                        "FixedUpdate@3", "Update@3", "LateUpdate@3"}));
}

// Where, during frame 2, a recorder on "S" creates the object "N".
enum class SpawnPoint { Start, FixedUpdate, Update, Awake, Routine, LateUpdate };

// Started in frame 1, it creates N when it resumes in frame 2. The world is held by reference
// across the wait, so it must outlive the routine.
Routine spawnFromRoutine(test::World& w) {
    co_await nextFrame();
    w.object("N")->addComponent<Recorder>();
}

TEST_F(Lifecycle, ObjectsCreatedMidFrameJoinAtTheDocumentedStep) {
    struct Case {
        const char* name;
        SpawnPoint where;
        double frame;
        Lines lines; // of "N", through frame 3
    };
    // What N gets when it is made in Update or later: it wakes at once, but the rest of frame 2
    // passes it by. This local name hides the awaitable nextFrame() inside the test, so a routine
    // that waits has to be written outside it.
    const Lines nextFrame = {"Awake@2", "OnEnable@2", "Start@3", "FixedUpdate@3", "Update@3", "LateUpdate@3"};
    // New objects are started at the top of the frame, before each fixed step and before Update,
    // so the point of creation decides how much of frame 2 N still gets. Made in a lone fixed step
    // it joins at Update, made in the first of two it also gets the second, and made in Start it
    // gets the whole frame.
    for (const auto& c : std::vector<Case>{
             {"in Update", SpawnPoint::Update, 0.02, nextFrame},
             {"in the Awake of an object made in Update", SpawnPoint::Awake, 0.02, nextFrame},
             {"in a routine", SpawnPoint::Routine, 0.02, nextFrame},
             {"in LateUpdate", SpawnPoint::LateUpdate, 0.02, nextFrame},
             {"in FixedUpdate",
              SpawnPoint::FixedUpdate,
              0.02,
              {"Awake@2", "OnEnable@2", "Start@2", "Update@2", "LateUpdate@2", "FixedUpdate@3", "Update@3",
               "LateUpdate@3"}},
             {"in the first of two fixed steps",
              SpawnPoint::FixedUpdate,
              0.04,
              {"Awake@2", "OnEnable@2", "Start@2", "FixedUpdate@2", "Update@2", "LateUpdate@2",
               "FixedUpdate@3", "FixedUpdate@3", "Update@3", "LateUpdate@3"}},
             {"in Start",
              SpawnPoint::Start,
              0.02,
              {"Awake@2", "OnEnable@2", "Start@2", "FixedUpdate@2", "Update@2", "LateUpdate@2",
               "FixedUpdate@3", "Update@3", "LateUpdate@3"}},
         }) {
        SCOPED_TRACE(c.name);
        Recorder::reset();
        test::World w;
        w.dt = c.frame;
        bool spawned = false;
        auto spawnOnce = [&] {
            // With frames of 0.04 s FixedUpdate runs twice in frame 2, so the frame number alone
            // would let a second N through.
            if (spawned || Time::frameCount() != 2) return;
            spawned = true;
            w.object("N")->addComponent<Recorder>();
        };
        auto* s = w.object("S")->addComponent<Recorder>();
        switch (c.where) {
        case SpawnPoint::FixedUpdate:
            s->onFixedUpdate = spawnOnce;
            break;
        case SpawnPoint::Update:
            s->onUpdate = spawnOnce;
            break;
        case SpawnPoint::LateUpdate:
            s->onLateUpdate = spawnOnce;
            break;
        case SpawnPoint::Routine:
            s->onUpdate = [&] {
                // Started a frame early, because the routine waits one frame before it creates N.
                if (Time::frameCount() == 1) s->startCoroutine(spawnFromRoutine(w));
            };
            break;
        case SpawnPoint::Awake:
            s->onUpdate = [&] {
                if (Time::frameCount() == 2) w.object("M")->addComponent<Recorder>();
            };
            // M's Awake runs inside addComponent, before a hook could be set on M itself, so the
            // hook has to be the one shared by all recorders. The name check keeps N's own Awake
            // from creating another N.
            Recorder::onAnyAwake() = [&](Recorder& r) {
                if (r.gameObject()->name == "M") w.object("N")->addComponent<Recorder>();
            };
            break;
        case SpawnPoint::Start:
            // A starter made in frame 1's Update starts at the top of frame 2.
            s->onUpdate = [&] {
                if (Time::frameCount() != 1) return;
                auto* starter = w.object("T")->addComponent<Recorder>();
                // Setting the hook after addComponent is early enough, because Start does not run
                // until the next frame.
                starter->onStart = spawnOnce;
            };
            break;
        }
        w.step(3);
        EXPECT_EQ(Recorder::of("N"), c.lines);
    }
    Recorder::reset();
}

TEST_F(Lifecycle, ObjectsDestroyedMidFrameLeaveAtTheEndOfIt) {
    struct Case {
        const char* name;
        Lines lines; // of "V" in frames 2 and 3
    };
    // Keeps, in their order, the lines whose frame suffix is listed. V exists before frame 2 in
    // some cases, and its setup lines would otherwise differ from case to case.
    auto inFrame = [](const Lines& all, const std::vector<std::string>& frames) {
        Lines out;
        for (auto& l : all)
            for (auto& f : frames)
                if (l.size() > f.size() && l.compare(l.size() - f.size(), f.size(), f) == 0) out.push_back(l);
        return out;
    };
    // A destroyed object gets the rest of its frame and then OnDisable and OnDestroy. V made and
    // destroyed in one Update was never started, so it gets neither Start nor Update, yet it is
    // still disabled and destroyed in order.
    for (const auto& c : std::vector<Case>{
             {"made and destroyed in one Update", {"Awake@2", "OnEnable@2", "OnDisable@2", "OnDestroy@2"}},
             {"made in FixedUpdate, destroyed in Update",
              {"Awake@2", "OnEnable@2", "Start@2", "Update@2", "LateUpdate@2", "OnDisable@2", "OnDestroy@2"}},
             {"destroyed by another's FixedUpdate",
              {"FixedUpdate@2", "Update@2", "LateUpdate@2", "OnDisable@2", "OnDestroy@2"}},
             {"destroyed by itself in Update",
              {"FixedUpdate@2", "Update@2", "LateUpdate@2", "OnDisable@2", "OnDestroy@2"}},
         }) {
        SCOPED_TRACE(c.name);
        Recorder::reset();
        test::World w;
        w.dt = 0.02;
        std::string name = c.name;
        auto* s = w.object("S")->addComponent<Recorder>();
        // The returned function holds its own copy of f, since it is called long after this helper
        // has returned.
        auto onFrame2 = [](std::function<void()> f) {
            return [f] {
                if (Time::frameCount() == 2) f();
            };
        };
        // Shared by the hooks below. Frame 2 has one fixed step and it runs before Update, so the
        // pointer is set once and before it is destroyed.
        GameObject* made = nullptr;
        // The setup is picked by the case's name, which must match the table word for word. A name
        // that matches none of these gets the last setup, where V destroys itself.
        if (name == "made and destroyed in one Update") {
            s->onUpdate = onFrame2([&] { Destroy(w.object("V")->addComponent<Recorder>()->gameObject()); });
        } else if (name == "made in FixedUpdate, destroyed in Update") {
            s->onFixedUpdate =
                onFrame2([&] { made = w.object("V")->addComponent<Recorder>()->gameObject(); });
            s->onUpdate = onFrame2([&] { Destroy(made); });
        } else if (name == "destroyed by another's FixedUpdate") {
            made = w.object("V")->addComponent<Recorder>()->gameObject();
            s->onFixedUpdate = onFrame2([&] { Destroy(made); });
        } else {
            auto* v = w.object("V")->addComponent<Recorder>();
            v->onUpdate = onFrame2([v] { Destroy(v->gameObject()); });
        }
        // The third frame is there to show that no callback follows OnDestroy.
        w.step(3);
        EXPECT_EQ(inFrame(Recorder::of("V"), {"@2", "@3"}), c.lines);
        EXPECT_EQ(w.runtime.find("V"), nullptr);
    }
    Recorder::reset();
}

TEST_F(Lifecycle, DestroyedThingsStayUsableUntilTheFrameEnds) {
    GameObject* parent = world.object("P");
    GameObject* child = world.object("C", parent);
    auto* onChild = child->addComponent<Recorder>();
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Recorder> recorderRef(onChild);
    world.step();

    bool checked = false;
    // Made after frame 1, so its first Update falls in frame 2.
    auto* killer = world.object("K")->addComponent<Recorder>();
    killer->onUpdate = [&] {
        // After frame 2 the captured parent and child are gone, so the body must not run a second
        // time. The flag also proves to the test that the checks inside were reached.
        if (checked) return;
        checked = true;
        Destroy(parent);
        Destroy(parent); // twice is harmless
        EXPECT_TRUE(parentRef) << "still there until the end of the frame";
        EXPECT_EQ(parent->name, "P");
        // The child and its component are still whole, although only the parent was named in the
        // call.
        EXPECT_EQ(child->getComponent<Recorder>(), onChild);
        EXPECT_EQ(world.runtime.find("P"), nullptr) << "but no longer found";
    };
    world.step();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.get(), nullptr);
    EXPECT_EQ(Recorder::of("C").back(), "OnDestroy@2");
    // The size is tested first, so the element is not read when there are no roots.
    EXPECT_TRUE(world.runtime.roots().size() == 1 && world.runtime.roots()[0]->name == "K");
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    GameObject* o = world.object("A");
    auto* r = o->addComponent<Recorder>();
    Ref<Recorder> ref(r);
    world.step();
    // Called between frames, so the component lives through frame 2 and leaves at its end.
    Destroy(r);
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr) << "a destroyed component is not found again";
    EXPECT_TRUE(ref) << "but lives to the end of the frame";
    world.step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o->components().empty());
    EXPECT_EQ(Recorder::of("A").back(), "OnDestroy@2");
    // OnDisable comes directly before OnDestroy, both in the frame the component leaves.
    EXPECT_EQ(Recorder::of("A")[Recorder::of("A").size() - 2], "OnDisable@2");
    world.step();
    EXPECT_EQ(Recorder::of("A").back(), "OnDestroy@2") << "no callbacks after destruction";
}

// Everything destroyed in one frame goes in one batch: a child listed before its parent, a
// parent before its child and an object listed twice each get their callbacks once, their routines
// stop and their delayed calls are dropped, while the survivors keep theirs.
TEST_F(Lifecycle, ObjectsDestroyedTogetherGoInOneBatch) {
    auto phased = [&](const std::string& name, GameObject* parent = nullptr) {
        auto* r = world.object(name, parent)->addComponent<PhasedRecorder>();
        return r;
    };
    PhasedRecorder* a = phased("A");
    PhasedRecorder* a1 = phased("A1", a->gameObject());
    PhasedRecorder* b = phased("B");
    PhasedRecorder* b1 = phased("B1", b->gameObject());
    PhasedRecorder* keep = phased("Keep");
    PhasedRecorder* keepChild = phased("KeepChild", keep->gameObject());
    // Runs frame 1, so everything is awake and started before the routines and calls are armed.
    world.step();
    for (PhasedRecorder* r : {a, a1, b, b1, keep, keepChild}) {
        r->startCoroutine(r->WaitThreeFrames());
        // Armed at 0.02 s, the call is due at 0.07 s and so in frame 4, two frames after the
        // destroyed objects have gone. It is given by method pointer here, where the other tests
        // use the name.
        r->invoke(&PhasedRecorder::Ring, 0.05);
    }
    Destroy(a1->gameObject());
    Destroy(a->gameObject());
    Destroy(b->gameObject());
    Destroy(b1->gameObject());
    Destroy(b->gameObject());
    // Only the child goes here, so its surviving parent has to let go of it.
    Destroy(keepChild->gameObject());
    // Runs to frame 6, past the point where each routine and each delayed call would have written
    // its line.
    world.step(5);
    for (const char* gone : {"A", "A1", "B", "B1", "KeepChild"}) {
        SCOPED_TRACE(gone);
        Lines lines = Recorder::of(gone);
        // Exactly one: a child reached both by its own entry and through its parent must not be
        // disabled or destroyed twice.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "OnDisable@2"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "OnDestroy@2"), 1);
        EXPECT_EQ(lines.back(), "OnDestroy@2") << "no routine or delayed call after destruction";
    }
    Lines kept = Recorder::of("Keep");
    // Looks for lines that begin with the prefix, leaving the frame number open.
    auto has = [&](const std::string& prefix) {
        return std::any_of(kept.begin(), kept.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("Routine@")) << "the survivor's routine ran on";
    EXPECT_TRUE(has("Ring@")) << "the survivor's delayed call came";
    // Stops the test here if the count is wrong, because the next line reads the first root.
    ASSERT_EQ(world.runtime.roots().size(), 1u);
    EXPECT_EQ(world.runtime.roots()[0], keep->gameObject());
    EXPECT_TRUE(keep->transform().children().empty());
    // Zero for two reasons: the destroyed objects' routines were stopped, and the survivor's has
    // run to its end.
    EXPECT_EQ(world.runtime.runningRoutineCount(), 0u);
}

TEST_F(Lifecycle, EveryCallbackOnceAtTeardown) {
    {
        // The inner block ends this world before the journal is read, so its teardown lines are
        // included. It keeps the default frame length, and the list below expects no fixed step
        // from a single such frame.
        test::World w;
        w.object("A")->addComponent<Recorder>();
        w.step();
    }
    EXPECT_EQ(Recorder::of("A"), (Lines{"Awake@0", "OnEnable@0", "Start@1", "Update@1", "LateUpdate@1",
                                        "OnDisable@1", "OnDestroy@1"}));
}

} // namespace
} // namespace nh
