// The touch list the input service builds from raw finger events: small reused ids, phases
// across frames, deltas, taps shorter than a frame, and the desktop keys and sticks.
#include <gtest/gtest.h>

#include <vector>

#include "core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_service.h"
#include "support/log_recorder.h"
#include "support/world.h"

namespace nh {
namespace {

using Phase = Touch::Phase;

// Drives an InputService in a test world: raw events go in, world.step() closes the frame, and the
// touch list and key presses are read back. Several events sent before one step fall into the same
// frame, which is how the tests build short taps and quick re-presses. Axes, by contrast, are also
// read straight after an event. The ids passed in are raw ones, while the touches carry small ids
// that the service hands out. The static Input functions are checked both with a service in the
// world and without.
struct InputFixture : ::testing::Test {
    test::World world;
    // The runtime takes ownership and hands back a plain pointer. The world must be declared
    // first, because this initialiser already uses it.
    InputService* input = world.runtime.addService(std::make_unique<InputService>());

    // The stick test depends on this size for the point where its finger begins.
    void SetUp() override { Screen::setSize(800, 600); }

    // Searches by the small id, not the raw one, and gives null when this frame has no such touch.
    // The pointer leads into the service's own list, so fetch it again after each step.
    const Touch* touch(int fingerId) const {
        for (const Touch& t : input->touches())
            if (t.fingerId == fingerId) return &t;
        return nullptr;
    }
};

TEST_F(InputFixture, LowestFreeIdGoesToEachNewFinger) {
    input->fingerDown(100, {10, 10});
    input->fingerDown(200, {20, 20});
    input->fingerDown(300, {30, 30});
    world.step();
    ASSERT_EQ(input->touches().size(), 3u);
    EXPECT_EQ(input->touches()[0].fingerId, 0);
    EXPECT_EQ(input->touches()[1].fingerId, 1);
    EXPECT_EQ(input->touches()[2].fingerId, 2);

    input->fingerUp(200);
    world.step();
    ASSERT_NE(touch(1), nullptr);
    EXPECT_EQ(touch(1)->phase, Phase::Ended);

    // The freed id goes to the next finger, while the others keep theirs.
    input->fingerDown(400, {40, 40});
    world.step();
    // Three, not four: the touch that ended in the last frame has left the list.
    ASSERT_EQ(input->touches().size(), 3u);
    ASSERT_NE(touch(1), nullptr);
    EXPECT_EQ(touch(1)->phase, Phase::Began);
    EXPECT_EQ(touch(1)->position, Vec2(40, 40));
    EXPECT_EQ(touch(0)->phase, Phase::Stationary);
    EXPECT_EQ(touch(2)->phase, Phase::Stationary);

    // Another one takes the next id above the three in use.
    input->fingerDown(500, {50, 50});
    world.step();
    ASSERT_NE(touch(3), nullptr);
    EXPECT_EQ(touch(3)->phase, Phase::Began);
}

TEST_F(InputFixture, IdStaysTakenUntilItsEndHasBeenReported) {
    input->fingerDown(1, {10, 10});
    world.step();
    // Up and a new down in the same frame: both fingers show, so the id must differ.
    input->fingerUp(1);
    input->fingerDown(2, {20, 20});
    world.step();
    ASSERT_EQ(input->touches().size(), 2u);
    EXPECT_EQ(input->touches()[0].fingerId, 0);
    EXPECT_EQ(input->touches()[0].phase, Phase::Ended);
    EXPECT_EQ(input->touches()[1].fingerId, 1);
    EXPECT_EQ(input->touches()[1].phase, Phase::Began);
}

TEST_F(InputFixture, PhasesAndDeltasAcrossFrames) {
    struct Frame {
        // The action is sent before the step; the other fields are what the touch must show after
        // it.
        enum { None, Move, Up } action;
        Vec2 to;
        Phase phase;
        Vec2 position, delta;
    };
    // A move to the point where the finger already is counts as no move, so the second move to
    // (110, 45) gives Stationary. The lift keeps the last position and has no delta.
    const Frame frames[] = {
        {Frame::None, {}, Phase::Began, {100, 50}, {0, 0}},
        {Frame::None, {}, Phase::Stationary, {100, 50}, {0, 0}},
        {Frame::Move, {110, 45}, Phase::Moved, {110, 45}, {10, -5}},
        {Frame::Move, {110, 45}, Phase::Stationary, {110, 45}, {0, 0}},
        {Frame::Move, {130, 45}, Phase::Moved, {130, 45}, {20, 0}},
        {Frame::Up, {}, Phase::Ended, {130, 45}, {0, 0}},
    };
    // Sent before the loop, so the first frame shows Began without an action of its own.
    input->fingerDown(7, {100, 50});
    int n = 0;
    for (const Frame& f : frames) {
        if (f.action == Frame::Move) input->fingerMove(7, f.to);
        if (f.action == Frame::Up) input->fingerUp(7);
        world.step();
        ASSERT_EQ(input->touches().size(), 1u) << "frame " << n;
        const Touch& t = input->touches()[0];
        EXPECT_EQ(t.fingerId, 0) << "frame " << n;
        EXPECT_EQ(t.phase, f.phase) << "frame " << n;
        EXPECT_EQ(t.position, f.position) << "frame " << n;
        EXPECT_EQ(t.deltaPosition, f.delta) << "frame " << n;
        ++n;
    }
    // An ended touch is listed for one frame and then dropped.
    world.step();
    EXPECT_TRUE(input->touches().empty());
}

TEST_F(InputFixture, SeveralMovesInOneFrameAddUp) {
    input->fingerDown(1, {0, 0});
    world.step();
    input->fingerMove(1, {5, 5});
    input->fingerMove(1, {12, 3});
    world.step();
    EXPECT_EQ(input->touches()[0].phase, Phase::Moved);
    // Measured from the position of the last frame, (0, 0), to the latest move. The stop at (5, 5)
    // leaves no trace.
    EXPECT_EQ(input->touches()[0].deltaPosition, Vec2(12, 3));
}

TEST_F(InputFixture, TapShorterThanAFrameIsNotLost) {
    // Down, a move and up between two frames: Began where it went down, then Ended where it
    // lifted, with the move as its delta.
    input->fingerDown(9, {200, 300});
    input->fingerMove(9, {204, 300});
    input->fingerUp(9);
    world.step();
    ASSERT_EQ(input->touches().size(), 1u);
    EXPECT_EQ(input->touches()[0].phase, Phase::Began);
    EXPECT_EQ(input->touches()[0].position, Vec2(200, 300));
    // A touch shows one phase per frame, so the lift had to wait for this step although it came in
    // before the first.
    world.step();
    ASSERT_EQ(input->touches().size(), 1u);
    EXPECT_EQ(input->touches()[0].phase, Phase::Ended);
    EXPECT_EQ(input->touches()[0].position, Vec2(204, 300));
    EXPECT_EQ(input->touches()[0].deltaPosition, Vec2(4, 0));
    world.step();
    EXPECT_TRUE(input->touches().empty());
}

TEST_F(InputFixture, SameRawIdDownAgainAfterUpIsANewTouch) {
    input->fingerDown(3, {10, 10});
    input->fingerUp(3);
    input->fingerDown(3, {50, 50});
    world.step();
    // The first touch still has its end to report, so it stays listed beside the new one, and the
    // two need different ids even though the raw id is the same.
    ASSERT_EQ(input->touches().size(), 2u);
    EXPECT_NE(input->touches()[0].fingerId, input->touches()[1].fingerId);
    EXPECT_EQ(input->touches()[1].position, Vec2(50, 50));
}

TEST_F(InputFixture, EventsForUnknownFingersAreIgnored) {
    input->fingerMove(42, {1, 1});
    input->fingerUp(42);
    world.step();
    EXPECT_TRUE(input->touches().empty());
}

TEST_F(InputFixture, FocusLossCancelsEveryFingerOnce) {
    std::vector<bool> changes;
    input->onFocusChanged.add([&](bool f) { changes.push_back(f); });
    input->fingerDown(1, {10, 10});
    input->fingerDown(2, {20, 20});
    world.step();
    // No key-up follows. Losing focus has to release the key itself, or it would count as held
    // from then on.
    input->keyDown(Key::W);
    input->setFocus(false);
    world.step();
    ASSERT_EQ(input->touches().size(), 2u);
    for (const Touch& t : input->touches()) EXPECT_EQ(t.phase, Phase::Canceled);
    EXPECT_EQ(input->keyboardAxes(), Vec2(0)) << "held keys are let go";
    world.step();
    EXPECT_TRUE(input->touches().empty());
    // Focus is already gone, so this call must not notify again. Only the two real changes are
    // recorded.
    input->setFocus(false);
    input->setFocus(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(InputFixture, KeyboardAxes) {
    struct Case {
        std::vector<Key> held;
        Vec2 axes;
    };
    // One over the square root of 2. Two perpendicular keys give a vector of length 1, so a
    // diagonal is no faster than a straight line.
    const float d = 0.70710678f;
    // Opposite keys cancel out, and a letter held together with its matching arrow still gives 1.
    const Case cases[] = {
        {{}, {0, 0}},
        {{Key::W}, {0, 1}},
        {{Key::S}, {0, -1}},
        {{Key::A}, {-1, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::W, Key::D}, {d, d}},
        {{Key::Down, Key::Left}, {-d, -d}},
        {{Key::A, Key::D}, {0, 0}},
        {{Key::W, Key::Up}, {0, 1}},
    };
    for (const Case& c : cases) {
        // A new service for each case, so no key stays held from the one before.
        InputService fresh;
        for (Key k : c.held) fresh.keyDown(k);
        Vec2 got = fresh.keyboardAxes();
        EXPECT_NEAR(got.x, c.axes.x, 1e-5f) << c.held.size() << " keys";
        EXPECT_NEAR(got.y, c.axes.y, 1e-5f) << c.held.size() << " keys";
    }
}

TEST_F(InputFixture, PressesLastOneFrameAndIgnoreRepeats) {
    input->keyDown(Key::E);
    world.step();
    EXPECT_TRUE(Input::interactPressed());
    EXPECT_FALSE(Input::pausePressed());
    input->keyDown(Key::E); // auto-repeat while held
    world.step();
    EXPECT_FALSE(Input::interactPressed());
    // A key counts as pressed again only after its release. Space then triggers the same action as
    // E did.
    input->keyUp(Key::E);
    input->keyDown(Key::Space);
    input->keyDown(Key::Escape);
    world.step();
    EXPECT_TRUE(Input::interactPressed());
    EXPECT_TRUE(Input::pausePressed());
    world.step();
    EXPECT_FALSE(Input::interactPressed());
    EXPECT_FALSE(Input::pausePressed());
}

TEST_F(InputFixture, KeysWinOverTheStickAndTheDeadZoneIsCut) {
    // Both axes at 0.1 make a deflection of about 0.14, which must count as none.
    input->setGamepadMove({0.1f, 0.1f});
    EXPECT_EQ(input->moveAxes(), Vec2(0));
    input->setGamepadMove({1, 0});
    EXPECT_EQ(input->moveAxes(), Vec2(1, 0));
    // The stick is still at (1, 0), so this shows that keys replace it rather than add to it.
    input->keyDown(Key::S);
    EXPECT_EQ(input->moveAxes(), Vec2(0, -1));
}

TEST_F(InputFixture, RightStickDrivesALookFinger) {
    input->setGamepadLook({0.5f, 0});
    world.step();
    ASSERT_EQ(input->touches().size(), 1u);
    EXPECT_EQ(input->touches()[0].phase, Phase::Began);
    EXPECT_EQ(input->touches()[0].position, Vec2(600, 300)) << "began on the right half";
    // The stick has not changed. Held off centre, it goes on moving the finger, after a first
    // frame that only reports where the finger began.
    world.step();
    ASSERT_EQ(input->touches().size(), 1u);
    EXPECT_EQ(input->touches()[0].phase, Phase::Moved);
    // Only the part beyond the dead zone counts, rescaled so that full deflection still gives 1.
    // Were the dead zone 0.2, a stick at 0.5 would give 0.3 / 0.8 = 0.375 of the full speed.
    float expected = (0.5f - InputService::StickDeadZone) / (1 - InputService::StickDeadZone) *
                     input->padLookPixelsPerFrame;
    EXPECT_NEAR(input->touches()[0].deltaPosition.x, expected, 1e-4f);
    input->setGamepadLook({0, 0});
    world.step();
    EXPECT_EQ(input->touches()[0].phase, Phase::Ended);
    world.step();
    EXPECT_TRUE(input->touches().empty());
}

TEST(InputFacade, WithoutAServiceThereAreNoTouches) {
    test::World world;
    test::LogRecorder log;
    EXPECT_EQ(Input::touchCount(), 0);
    // With no touch to return, the call yields a default one and logs an error, so callers get a
    // usable value.
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_FALSE(Input::interactPressed());
}

TEST_F(InputFixture, FacadeReadsTheCurrentRuntime) {
    input->fingerDown(5, {1, 2});
    world.step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).position, Vec2(1, 2));
    test::LogRecorder log;
    // One touch is listed, so index 1 is out of range, and the message has to name the index asked
    // for.
    Input::getTouch(1);
    EXPECT_TRUE(log.contains("getTouch(1)"));
}

} // namespace
} // namespace nh
