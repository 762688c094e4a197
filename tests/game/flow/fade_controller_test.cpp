/*
 * Drives the shared screen fader by stepping a simulated world and reading back the panel's
 * colour, the finished flag and the pending callback. A fade out raises the panel's alpha towards
 * 1 and a fade in lowers it towards 0, one frame's share at a time. The fader holds a single
 * callback for however many fades overlap, so several tests check which fade takes it and when the
 * slot is emptied. Tests that time a fade step the world once first, because the very first change
 * is scaled by the last frame's time.
 */
#include "game/flow/fade_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/registry.h"
#include "engine/ui/image.h"
#include "support/world.h"

namespace {

using namespace nh;

class FadeTest : public ::testing::Test {
protected:
    void SetUp() override { content::registerAllComponents(); }
    float alpha() { return FadeController::fadePanel()->color.a; }
    test::World world;
};

// The path holds the object names exactly as the controller builds them, so renaming one there
// means changing it here too. The root object survives loads, which the later scene load test
// relies on.
TEST_F(FadeTest, InstanceBuildsTheObjectsOnceWithTheirNames) {
    FadeController* f = FadeController::Instance();
    ASSERT_TRUE(f);
    EXPECT_EQ(FadeController::Instance(), f);
    ASSERT_TRUE(world.runtime.findByPath("/FadeControllerObject/FadeCnavas/FadePanel"));
    EXPECT_EQ(world.runtime.roots().size(), 1u) << "a second access builds nothing";
    EXPECT_TRUE(world.runtime.findByPath("/FadeControllerObject")->survivesLoads());
    EXPECT_FALSE(f->IsFinish());
}

TEST_F(FadeTest, FadesEndAtTheirTargetsAboutTheirTimeLater) {
    struct Case {
        const char* name;
        bool out;
        float time;
        // The call itself already applies one frame's change: a one-second fade out at 60 frames a
        // second reads 1/60, about 0.0167, before any further step.
        float startAlpha; // right after the call
        float endAlpha;   // clamped reading of the panel once finished
        int framesAtLeast, framesAtMost;
    };
    const float dt = 1.0f / 60;
    // One second is 60 frames, and the range 59 to 62 leaves room for rounding and for the frame
    // on which the end is noticed. A negative time reverses the direction. A zero time gives an
    // infinite first change, so the fade is over after a single step.
    const std::vector<Case> cases = {
        {"FadeOut(1) from clear", true, 1, dt, 1, 59, 62},
        {"FadeIn(1) from opaque", false, 1, 1 - dt, 0, 59, 62},
        {"FadeOut(-1) is a fade in", true, -1, 1 - dt, 0, 59, 62},
        {"FadeIn(-1) is a fade out", false, -1, dt, 1, 59, 62},
        {"FadeOut(0) is opaque at once", true, 0, INFINITY, 1, 1, 1},
        {"FadeIn(0) is clear at once", false, 0, -INFINITY, 0, 1, 1},
    };
    for (const auto& c : cases) {
        test::World w;
        w.step(); // a frame has passed, so the frame time is known
        FadeController* f = FadeController::Instance();
        if (c.out)
            f->FadeOut(c.time);
        else
            f->FadeIn(c.time);
        float a = FadeController::fadePanel()->color.a;
        // Subtracting two equal infinities gives NaN, so a tolerance is no use here and the
        // zero-time cases are compared exactly.
        if (std::isinf(c.startAlpha))
            EXPECT_EQ(a, c.startAlpha) << c.name;
        else
            EXPECT_NEAR(a, c.startAlpha, 1e-4) << c.name;
        int frames = 0;
        // The limit of 200 frames keeps a fade that never finishes from hanging the test; the
        // upper bound below then fails instead.
        while (!f->IsFinish() && frames < 200) {
            w.step();
            ++frames;
        }
        EXPECT_GE(frames, c.framesAtLeast) << c.name;
        EXPECT_LE(frames, c.framesAtMost) << c.name;
        // The stored alpha may run past its target, up to infinity for a zero time, so it is
        // clamped to what the screen would show before the exact comparison.
        EXPECT_EQ(std::clamp(FadeController::fadePanel()->color.a, 0.0f, 1.0f), c.endAlpha) << c.name;
    }
}

TEST_F(FadeTest, ColourAndCallbackOverloadsStoreThenFade) {
    world.step();
    FadeController* f = FadeController::Instance();
    int calls = 0;
    f->FadeOut(0.1f, Color{1, 0, 0, 1}, [&] { ++calls; });
    EXPECT_EQ(FadeController::fadePanel()->color.r, 1);
    // Twice the length of the fade, so its end and its callback both fall inside this run.
    world.run(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(f->m_callBack) << "cleared after it ran";
    // The colour stays stored for a later call that names none.
    f->FadeIn(0.1f);
    EXPECT_EQ(FadeController::fadePanel()->color.r, 1);
    world.run(0.2);
    EXPECT_EQ(calls, 1);
}

// Three fades run together: two of 1 s and one of 0.5 s. At 0.55 s only the short one has ended,
// yet it takes the callback and sets the finished flag. At 1.15 s the long ones have ended too,
// and the count must still be 1.
TEST_F(FadeTest, OverlappingFadesShareOneCallbackTakenByTheFirstToEnd) {
    world.step();
    FadeController* f = FadeController::Instance();
    int a = 0, replaced = 0;
    f->FadeIn(1, [&] { ++replaced; });
    f->FadeIn(1, [&] { ++a; }); // replaces the pending one, which never runs
    f->FadeOut(0.5f);
    world.run(0.55);
    EXPECT_EQ(a, 1) << "the shorter fade ended first and ran the callback";
    EXPECT_TRUE(f->IsFinish());
    world.run(0.6);
    EXPECT_EQ(a, 1) << "the longer one ends later without a callback";
    EXPECT_EQ(replaced, 0);
}

// The callback stores a new callback while it is itself being run. The controller therefore has to
// empty its slot before the call; emptying it afterwards would wipe the inner one and leave the
// count at 0.
TEST_F(FadeTest, ACallbackThatChainsAFadeKeepsItsNewCallback) {
    world.step();
    FadeController* f = FadeController::Instance();
    int second = 0;
    f->FadeOut(0.1f, [&] { f->FadeIn(0.1f, [&] { ++second; }); });
    world.run(0.5);
    EXPECT_EQ(second, 1);
}

TEST_F(FadeTest, ASceneLoadDoesNotInterruptAFade) {
    world.runtime.setSceneLoader([](Runtime& rt, int) {
        rt.createDetached("Fresh");
        return true;
    });
    world.step();
    FadeController* f = FadeController::Instance();
    int done = 0;
    f->FadeOut(0.5f, [&] { ++done; });
    // The load falls at 0.2 s of a 0.5 s fade. The later 0.5 s run passes the end only if the fade
    // kept its progress or carried on through the load.
    world.run(0.2);
    world.runtime.loadScene(1);
    world.step();
    ASSERT_TRUE(world.runtime.findByPath("/Fresh"));
    EXPECT_EQ(FadeController::Instance(), f);
    world.run(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_GE(FadeController::fadePanel()->color.a, 1.0f);
}

// A scene component that asks the fader to call it back.
struct Waker : Behaviour {
    // Static, so the count can still be read after the component is gone.
    static inline int woken = 0;
    void wake() { ++woken; }
};

TEST_F(FadeTest, AMethodCallbackRunsOnlyWhileItsComponentLives) {
    registerComponent<Waker>("FadeTestWaker");
    // This loader builds nothing, so after a load the old scene's objects are gone and no new ones
    // take their place.
    world.runtime.setSceneLoader([](Runtime&, int) { return true; });
    struct Case {
        const char* name;
        bool loadDuringFade;
        bool colourForm;
        int woken;
    };
    for (const auto& c : std::vector<Case>{{"kept", false, false, 1},
                                           {"kept, with a colour", false, true, 1},
                                           {"its scene unloaded", true, false, 0}}) {
        Waker::woken = 0;
        world.step();
        FadeController* f = FadeController::Instance();
        auto* waker = world.object("Player")->addComponent<Waker>();
        Ref<Waker> ref(waker);
        if (c.colourForm)
            f->FadeIn(1.5f, Color{0, 0, 0, 1}, waker, &Waker::wake);
        else
            f->FadeIn(1.5f, waker, &Waker::wake);
        world.run(0.2);
        if (c.loadDuringFade) {
            // Paused and quit within the revival fade: the menu's short fade ends first and
            // takes the pending callback, whose owner is gone.
            world.runtime.loadScene(1);
            world.step();
            // Makes sure the component really is gone; otherwise a count of 0 would prove nothing
            // about the callback's owner check.
            ASSERT_FALSE(ref) << c.name;
            f->FadeIn(0.1f);
        }
        // With the 0.2 s before, this reaches 1.8 s, past the end of the 1.5 s fade in each case.
        world.run(1.6);
        EXPECT_EQ(Waker::woken, c.woken) << c.name;
        EXPECT_FALSE(f->m_callBack) << c.name << ": cleared, run or not";
        EXPECT_TRUE(f->IsFinish()) << c.name;
        // Where no load took place the component is still alive, so its object is removed before
        // the next case adds its own.
        if (ref) Destroy(ref->gameObject());
    }
}

} // namespace
