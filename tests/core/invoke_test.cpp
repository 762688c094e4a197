// Delayed calls of registered methods: timing, cancelling, and what drops them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/describe.h"
#include "core/time.h"
#include "support/log_recorder.h"
#include "support/world.h"

namespace nh {
namespace {

// Counts its registered calls and the frames they came in.
class Bell : public Behaviour {
    NH_COMPONENT(Bell);

public:
    std::vector<std::string> rung;
    void Ring() { rung.push_back("ring@" + std::to_string(Time::frameCount())); }
    void Chime() { rung.push_back("chime@" + std::to_string(Time::frameCount())); }
    void Again() {
        rung.push_back("again@" + std::to_string(Time::frameCount()));
        invoke("Again", 0); // re-arming from inside a call waits for the next frame
    }
    // Lists the methods that invoke can reach by name. Toll, in a later test, is not listed here
    // and is refused.
    static void Describe(ComponentInfo<Bell>& c) { c.NH_CALL(Ring).NH_CALL(Chime).NH_CALL(Again); }
};

class Invokes : public ::testing::Test {
protected:
    void SetUp() override {
        registerComponent<Bell>("InvokeBell");
        // With frames of 0.1 s, frame n ends at n * 0.1 s of game time, so the frame a call is due
        // in can be read off its delay.
        world.dt = 0.1;
        bell = world.object("B")->addComponent<Bell>();
    }
    test::World world;
    Bell* bell = nullptr;
};

TEST_F(Invokes, DueInGameSeconds) {
    // A call comes in the first frame whose game time reaches its delay: 0.55 s is past frame 5
    // (0.5 s), so it rings in frame 6. At scale 0.5 a frame adds 0.05 s and 0.5 s takes ten of
    // them. A negative delay acts like zero, and at scale 0 the call stays pending.
    struct Case {
        double delay;
        float timeScale;
        std::vector<std::string> rung; // within 12 frames
    };
    for (const auto& c : std::vector<Case>{
             {0, 1, {"ring@1"}},
             {0.5, 1, {"ring@5"}},
             {0.55, 1, {"ring@6"}},
             {-1, 1, {"ring@1"}},
             {0.5, 0.5f, {"ring@10"}},
             {0.1, 0, {}},
         }) {
        SCOPED_TRACE(std::to_string(c.delay) + " s at scale " + std::to_string(c.timeScale));
        test::World w;
        w.dt = 0.1;
        w.runtime.setTimeScale(c.timeScale);
        auto* b = w.object("B")->addComponent<Bell>();
        b->invoke("Ring", c.delay);
        EXPECT_EQ(b->isInvoking("Ring"), true);
        w.step(12);
        EXPECT_EQ(b->rung, c.rung);
        // A call is made once and then forgotten, so it is still pending only in the case where
        // nothing rang.
        EXPECT_EQ(b->isInvoking("Ring"), c.rung.empty());
    }
}

TEST_F(Invokes, CallsDueTogetherRunInDueOrder) {
    // Frame 3 covers game time from 0.2 to 0.3 s, so both 0.25 and 0.3 fall due in it, and Chime
    // goes first although it was armed later. The two Ring calls are pending together and neither
    // replaces the other.
    bell->invoke("Ring", 0.3);
    bell->invoke("Chime", 0.25);
    bell->invoke("Ring", 0.05);
    world.step(3);
    EXPECT_EQ(bell->rung, (std::vector<std::string>{"ring@1", "chime@3", "ring@3"}));
}

TEST_F(Invokes, CancelOneOrAll) {
    bell->invoke("Ring", 0.2);
    bell->invoke("Chime", 0.2);
    bell->cancelInvoke("Ring");
    EXPECT_FALSE(bell->isInvoking("Ring"));
    EXPECT_TRUE(bell->isInvoking("Chime"));
    world.step(3);
    EXPECT_EQ(bell->rung, std::vector<std::string>{"chime@2"});

    bell->rung.clear();
    // Armed after frame 3, these would be due in frame 5, and the three steps below run to frame
    // 6.
    bell->invoke("Ring", 0.2);
    bell->invoke("Chime", 0.2);
    bell->cancelInvoke();
    EXPECT_FALSE(bell->isInvoking("Ring"));
    EXPECT_FALSE(bell->isInvoking("Chime"));
    world.step(3);
    EXPECT_TRUE(bell->rung.empty());
    EXPECT_EQ(world.runtime.pendingInvokeCount(), 0u);
}

TEST_F(Invokes, OnlyForTheirOwnComponent) {
    auto* other = world.object("O")->addComponent<Bell>();
    bell->invoke("Ring", 0.1);
    other->invoke("Ring", 0.1);
    // Both components have a pending call of the same name, so a cancel matched by name alone
    // would also silence bell.
    other->cancelInvoke();
    EXPECT_TRUE(bell->isInvoking("Ring"));
    world.step(2);
    EXPECT_EQ(bell->rung.size(), 1u);
    EXPECT_TRUE(other->rung.empty());
}

TEST_F(Invokes, ReArmingInsideTheCallWaitsAFrame) {
    bell->invoke("Again", 0);
    // Three frames must give exactly three lines: a call re-armed with no delay and run in the
    // same pass would never let the frame end.
    world.step(3);
    EXPECT_EQ(bell->rung, (std::vector<std::string>{"again@1", "again@2", "again@3"}));
}

TEST_F(Invokes, UnregisteredMethodIsAnError) {
    // Must exist before the invoke, since the error is expected from that call itself and not from
    // a later frame.
    test::LogRecorder logs;
    bell->invoke("Toll", 0.1);
    EXPECT_EQ(logs.count(LogLevel::Error), 1);
    EXPECT_TRUE(logs.contains("Toll"));
    EXPECT_FALSE(bell->isInvoking("Toll"));
    world.step(3);
    EXPECT_TRUE(bell->rung.empty());
}

TEST_F(Invokes, DroppedWithTheirComponent) {
    bell->invoke("Ring", 0.3);
    world.step();
    // The call is due in frame 3, and the component goes at the end of frame 2, so it is dropped
    // while still pending.
    Destroy(bell);
    world.step();
    EXPECT_EQ(world.runtime.pendingInvokeCount(), 0u);
    world.step(3); // nothing calls into the freed component
}

TEST_F(Invokes, ThoseOfKeptObjectsOutliveASceneChange) {
    // Reports success without building anything, so what is left after the load is only what was
    // kept.
    world.runtime.setSceneLoader([](Runtime&, int) { return true; });
    GameObject* keeper = world.object("Kept");
    auto* kept = keeper->addComponent<Bell>();
    // A child of a kept root is kept with it, and so are its calls.
    auto* child = world.object("Child", keeper)->addComponent<Bell>();
    keeper->dontDestroyOnLoad();
    kept->invoke("Ring", 0.3);
    child->invoke("Ring", 0.2);
    bell->invoke("Ring", 0.3);
    world.runtime.loadScene(1);
    world.step();
    EXPECT_TRUE(kept->isInvoking("Ring"));
    EXPECT_EQ(world.runtime.pendingInvokeCount(), 2u) << "the dropped scene's call is gone";
    // Thirty frames are 3 s, far past both delays, so a size of one also shows that neither call
    // repeats.
    world.step(30);
    EXPECT_EQ(kept->rung.size(), 1u);
    EXPECT_EQ(child->rung.size(), 1u);
}

} // namespace
} // namespace nh
