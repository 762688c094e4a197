// Timed routines: waits in game, real and frame time, start and stop by handle and by name,
// nesting, and their end with their object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/describe.h"
#include "core/time.h"
#include "support/log_recorder.h"
#include "support/world.h"

namespace nh {
namespace {

using Lines = std::vector<std::string>;

// Owns the routines under test and writes what they do, with the frame number.
class Runner : public Behaviour {
    NH_COMPONENT(Runner);

public:
    Lines log;
    // Set by the test from the result of startCoroutine, so it is not yet valid during the
    // routine's first step.
    RoutineHandle self;

    void note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::frameCount())); }

    // Started in frame 0, Ticks(n) writes "tick" in frames 0 to n-1 and "ticked" in frame n. The
    // tests below get their expected frames from this.
    Routine Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            note("tick");
            co_await nextFrame();
        }
        note("ticked");
    }
    // Writes one line before the wait and one after, so a log of two lines means that the wait is
    // over.
    Routine Wait(WaitSeconds w) {
        note("began");
        co_await w;
        note("waited");
    }
    // With 0 frames the loop never suspends, and the routine ends inside the call that started it.
    Routine Child(int frames) {
        for (int i = 0; i < frames; ++i) co_await nextFrame();
        note("child");
    }
    Routine Parent(int childFrames) {
        note("parent");
        co_await Child(childFrames);
        note("parent again");
    }
    Routine StopsItself() {
        // This wait lets startCoroutine return, so that the test can store the handle in self
        // before it is used below.
        co_await nextFrame();
        note("first");
        // Stopping does not cut the routine off in the middle of a step; it ends at the wait that
        // follows, so the last note is not reached.
        stopCoroutine(self);
        co_await nextFrame();
        note("never");
    }
    Routine Blink() {
        note("blink");
        co_await nextFrame();
        note("blinked");
    }
    Routine FadeTo(float alpha) {
        note("fade " + std::to_string(int(alpha * 100)));
        // A wait far longer than the tests run, so that the handle still reads as running right
        // after the start.
        co_await seconds(10);
    }
    // Only these two can be started or stopped by name; the others are started by calling them and
    // passing on the Routine.
    static void Describe(ComponentInfo<Runner>& c) { c.NH_ROUTINE(Blink).NH_ROUTINE(FadeTo); }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        registerComponent<Runner>("RoutineRunner");
        // One step is a tenth of a second, so half a second of unscaled time takes 5 frames.
        world.dt = 0.1;
        runner = world.object("R")->addComponent<Runner>();
    }
    test::World world;
    Runner* runner = nullptr;
};

// The first part runs before startCoroutine returns, hence tick@0 with no step taken. Of the three
// steps the second ends the routine, and the third shows that nothing more comes.
TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    RoutineHandle h = runner->startCoroutine(runner->Ticks(2));
    EXPECT_EQ(runner->log, Lines{"tick@0"});
    EXPECT_TRUE(h.running());
    world.step(3);
    EXPECT_EQ(runner->log, (Lines{"tick@0", "tick@1", "ticked@2"}));
    EXPECT_FALSE(h.running());
    EXPECT_EQ(world.runtime.runningRoutineCount(), 0u);
}

TEST_F(Routines, WaitsEndInTheirOwnClock) {
    struct Case {
        const char* name;
        WaitSeconds wait;
        float timeScale;
        int frame; // when the wait ends; 0 for not within 20 frames
    };
    // At half speed each step adds 0.05 game seconds, so 0.5 takes 10 frames, while real seconds
    // ignore the scale and still take 5. A wait of zero is not skipped: it ends in the next frame.
    for (const auto& c : std::vector<Case>{
             {"game seconds", seconds(0.5), 1, 5},
             {"game seconds at half speed", seconds(0.5), 0.5f, 10},
             {"game seconds while paused", seconds(0.5), 0, 0},
             {"zero game seconds", seconds(0), 1, 1},
             {"real seconds at half speed", realSeconds(0.5), 0.5f, 5},
             {"real seconds while paused", realSeconds(0.5), 0, 5},
         }) {
        SCOPED_TRACE(c.name);
        runner->log.clear();
        // The paused row leaves its routine waiting. Were it not stopped here, it would go on once
        // the time scale is raised and write into the log of a later row.
        runner->stopAllCoroutines();
        world.runtime.setTimeScale(c.timeScale);
        // The rows share one world whose frame count keeps rising, so the expected frame is
        // relative to this start.
        const auto start = world.runtime.frameCount();
        runner->startCoroutine(runner->Wait(c.wait));
        for (int i = 0; i < 20 && runner->log.size() < 2; ++i) world.step();
        if (c.frame == 0) {
            EXPECT_EQ(runner->log.size(), 1u);
        } else {
            EXPECT_EQ(runner->log.back(), "waited@" + std::to_string(start + c.frame));
        }
    }
}

TEST_F(Routines, StoppingByHandleNameOrAll) {
    struct Case {
        const char* name;
        std::function<void(Runner&, const RoutineHandle& byHandle)> stop;
        bool blinkRuns, ticksRun;
    };
    for (const auto& c : std::vector<Case>{
             {"by handle", [](Runner&r, const RoutineHandle&h) { r.stopCoroutine(h); }, true, false},
             {"by name", [](Runner&r, const RoutineHandle&) { r.stopCoroutine("Blink"); }, false, true},
             {"by a name not running", [](Runner&r, const RoutineHandle&) { r.stopCoroutine("FadeTo"); },
              true, true},
             {"all", [](Runner&r, const RoutineHandle&) { r.stopAllCoroutines(); }, false, false},
         }) {
        SCOPED_TRACE(c.name);
        test::World w;
        auto* r = w.object("R")->addComponent<Runner>();
        RoutineHandle ticks = r->startCoroutine(r->Ticks(5));
        RoutineHandle blink = r->startCoroutine("Blink");
        // Both routines have already run their first part in frame 0, so stopping can only take
        // away what follows: blinked@1 and ticked@5.
        c.stop(*r, ticks);
        // One step past the end of the longer routine, so neither handle may still be running,
        // whether its routine was stopped or finished.
        w.step(6);
        auto has = [&](const std::string& l) {
            return std::find(r->log.begin(), r->log.end(), l) != r->log.end();
        };
        EXPECT_EQ(has("blinked@1"), c.blinkRuns);
        EXPECT_EQ(has("ticked@5"), c.ticksRun);
        EXPECT_FALSE(ticks.running());
        EXPECT_FALSE(blink.running());
        r->stopCoroutine(ticks); // a handle to an ended routine is harmless
        r->stopCoroutine(RoutineHandle());
    }
}

TEST_F(Routines, StartedByNameWithAnArgument) {
    test::LogRecorder logs;
    EXPECT_TRUE(runner->startCoroutine("FadeTo", 0.5f).running());
    EXPECT_EQ(runner->log, Lines{"fade 50@0"});
    EXPECT_EQ(logs.count(LogLevel::Error), 0);

    // A refused argument and an unknown name each give a handle that is not running and one error.
    // The log keeps its single line, so no part of FadeTo ran for the string.
    EXPECT_FALSE(runner->startCoroutine("FadeTo", std::string("half")).running());
    EXPECT_FALSE(runner->startCoroutine("Sparkle"));
    EXPECT_EQ(logs.count(LogLevel::Error), 2);
    EXPECT_EQ(runner->log.size(), 1u);
}

TEST_F(Routines, StoppingItselfEndsAtItsNextWait) {
    runner->self = runner->startCoroutine(runner->StopsItself());
    world.step(3);
    EXPECT_FALSE(runner->self.running());
    EXPECT_EQ(runner->log, Lines{"first@1"});
    EXPECT_EQ(world.runtime.runningRoutineCount(), 0u);
}

TEST_F(Routines, AwaitingAChildResumesWhenTheChildEnds) {
    struct Case {
        int childFrames;
        Lines log;
    };
    // The parent goes on in the very frame in which the child ends, with no extra frame in
    // between; a child that never waits lets the parent finish within the start call.
    for (const auto& c : std::vector<Case>{
             {0, {"parent@0", "child@0", "parent again@0"}},
             {1, {"parent@0", "child@1", "parent again@1"}},
             {3, {"parent@0", "child@3", "parent again@3"}},
         }) {
        SCOPED_TRACE(c.childFrames);
        test::World w;
        auto* r = w.object("R")->addComponent<Runner>();
        r->startCoroutine(r->Parent(c.childFrames));
        w.step(5);
        EXPECT_EQ(r->log, c.log);
    }
}

// Takes the handle by value, so the coroutine keeps its own copy after the caller's call has
// ended. The Runner is only referred to and must outlive the routine.
Routine awaitHandle(Runner& r, RoutineHandle h) {
    co_await h;
    r.note("after handle");
}

TEST_F(Routines, AwaitingAHandleOfAnotherComponentsRoutine) {
    auto* other = world.object("O")->addComponent<Runner>();
    RoutineHandle ticks = other->startCoroutine(other->Ticks(2));
    // The waiting routine belongs to another object than the one it waits for, and still resumes
    // in frame 2, when Ticks(2) ends.
    runner->startCoroutine(awaitHandle(*runner, ticks));
    world.step(4);
    EXPECT_EQ(other->log.back(), "ticked@2");
    EXPECT_EQ(runner->log, Lines{"after handle@2"});
}

TEST_F(Routines, EndWithTheirObject) {
    struct Case {
        const char* name;
        std::function<void(Runner&)> end;
        bool destroys;
    };
    for (const auto& c : std::vector<Case>{
             {"deactivated", [](Runner& r) { r.gameObject()->setActive(false); }, false},
             {"parent deactivated", [](Runner& r) { r.transform().parent()->gameObject()->setActive(false); },
              false},
             {"object destroyed", [](Runner& r) { Destroy(r.gameObject()); }, true},
             {"parent destroyed", [](Runner& r) { Destroy(r.transform().parent()->gameObject()); }, true},
             {"component destroyed", [](Runner& r) { Destroy(&r); }, true},
         }) {
        SCOPED_TRACE(c.name);
        test::World w;
        GameObject* parent = w.object("P");
        auto* r = w.object("R", parent)->addComponent<Runner>();
        auto* bystander = w.object("B")->addComponent<Runner>();
        RoutineHandle h = r->startCoroutine(r->Ticks(10));
        // Shows that only the routines of the affected object end. It ticks in frame 0 and in each
        // of the five steps, which makes 6 lines, and it is the one routine still counted as
        // running.
        bystander->startCoroutine(bystander->Ticks(10));
        w.step(2);
        c.end(*r);
        w.step(3);
        EXPECT_FALSE(h.running());
        EXPECT_EQ(w.runtime.runningRoutineCount(), 1u);
        EXPECT_EQ(bystander->log.size(), 6u) << "others carry on";
        // The Runner may be gone in the other rows, so its log is read only where it was merely
        // deactivated. It holds 3 lines, from frames 0, 1 and 2.
        if (!c.destroys) {
            EXPECT_EQ(r->log.size(), 3u);
            // Both are switched on again, so the same lines serve whether the object or its parent
            // was deactivated.
            parent->setActive(true);
            r->gameObject()->setActive(true);
            w.step(2);
            EXPECT_EQ(r->log.size(), 3u) << "reactivation does not resume it";
        }
    }
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    test::LogRecorder logs;
    runner->gameObject()->setActive(false);
    // The refusal comes before the first step: the log stays empty, where an active object would
    // already show tick@0.
    RoutineHandle h = runner->startCoroutine(runner->Ticks(2));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(runner->log.empty());
    EXPECT_EQ(logs.count(LogLevel::Error), 1);
}

// Disabling the component is weaker than deactivating its object: the routine runs to its end in
// frame 3.
TEST_F(Routines, DisablingTheBehaviourDoesNotStopThem) {
    runner->startCoroutine(runner->Ticks(3));
    runner->setEnabled(false);
    world.step(3);
    EXPECT_EQ(runner->log.back(), "ticked@3");
}

} // namespace
} // namespace nh
