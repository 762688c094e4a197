// SDL events, built by hand, through the input service: fingers with normalised coordinates,
// the mouse as a finger, mouse-made fingers skipped, keys, gamepad and focus. SDL is never
// initialised.
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/screen.h"
#include "engine/input/input_service.h"
#include "support/world.h"

namespace nh {
namespace {

using Phase = Touch::Phase;

// Hands made-up SDL events to handleSdlEvent and reads touches, axes and presses back from the
// service, for the most part after a world step. The builders zero the event and then set only the
// fields the tests need. SDL counts y down from the top and the touch list counts it up from the
// bottom, so expected heights are flipped against the 500 pixel screen. SDL can also make mouse
// events out of touches and the reverse; such events carry special ids, by which the service must
// tell them from real ones.
SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The default mouse id 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks a click that SDL made
// from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Only the scancode is set, so the tests hold only while the service goes by key position and not
// by the keycode, which stays zero.
SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

struct SdlInputFixture : ::testing::Test {
    test::World world;
    InputService* input = world.runtime.addService(std::make_unique<InputService>());
    // A round size that keeps the expected pixels easy to work out: 0.1 is 100 across and 50 up.
    void SetUp() override { Screen::setSize(1000, 500); }
    void feed(const SDL_Event& e) { input->handleSdlEvent(e); }
};

TEST_F(SdlInputFixture, FingersBecomePixelsFromTheBottomLeft) {
    feed(finger(SDL_FINGERDOWN, 3, 77, 0.25f, 0.2f));
    world.step();
    ASSERT_EQ(input->touches().size(), 1u);
    EXPECT_EQ(input->touches()[0].phase, Phase::Began);
    EXPECT_FLOAT_EQ(input->touches()[0].position.x, 250);
    // 0.2 from the top is 0.8 from the bottom, and 0.8 * 500 = 400.
    EXPECT_FLOAT_EQ(input->touches()[0].position.y, 400);

    feed(finger(SDL_FINGERMOTION, 3, 77, 0.5f, 0.2f));
    world.step();
    EXPECT_EQ(input->touches()[0].phase, Phase::Moved);
    EXPECT_FLOAT_EQ(input->touches()[0].deltaPosition.x, 250);

    // Lifts at another height than the last motion, with no motion event between, so the service
    // must take the position from the lift: (1 - 0.4) * 500 = 300.
    feed(finger(SDL_FINGERUP, 3, 77, 0.5f, 0.4f));
    world.step();
    EXPECT_EQ(input->touches()[0].phase, Phase::Ended);
    EXPECT_FLOAT_EQ(input->touches()[0].position.y, 300) << "the lift point counts";
}

TEST_F(SdlInputFixture, SameFingerIdOnTwoDevicesIsTwoFingers) {
    feed(finger(SDL_FINGERDOWN, 1, 0, 0.1f, 0.1f));
    // SDL finger ids are distinct only within one touch device, so a finger is known by the device
    // and the id together.
    feed(finger(SDL_FINGERDOWN, 2, 0, 0.9f, 0.9f));
    world.step();
    EXPECT_EQ(input->touches().size(), 2u);
}

TEST_F(SdlInputFixture, MouseMadeFingersAndTouchMadeClicksAreSkipped) {
    // Three events that must leave no touch: a finger made from the mouse, a click made from a
    // touch, and a real click with the wrong button.
    feed(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    world.step();
    EXPECT_TRUE(input->touches().empty());
}

TEST_F(SdlInputFixture, LeftMouseButtonIsOneFinger) {
    feed(mouseMotion(5, 5)); // hovering is no touch
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    world.step();
    ASSERT_EQ(input->touches().size(), 1u);
    EXPECT_EQ(input->touches()[0].position, Vec2(100, 400));
    feed(mouseMotion(130, 90));
    world.step();
    EXPECT_EQ(input->touches()[0].phase, Phase::Moved);
    // Going from 100 to 90 is upward in SDL's coordinates, so the y delta is +10.
    EXPECT_EQ(input->touches()[0].deltaPosition, Vec2(30, 10));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 130, 90));
    world.step();
    EXPECT_EQ(input->touches()[0].phase, Phase::Ended);
    // The button is up again, so this motion must not revive the finger.
    feed(mouseMotion(140, 90));
    world.step();
    EXPECT_TRUE(input->touches().empty());
}

TEST_F(SdlInputFixture, MouseScalesFromWindowPointsToPixels) {
    input->setWindowSize(500, 250); // a high-density display: two pixels per point
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    world.step();
    // The point (100, 50) doubles to (200, 100) pixels from the top, and 500 - 100 = 400.
    EXPECT_EQ(input->touches()[0].position, Vec2(200, 400));
}

TEST_F(SdlInputFixture, KeysSetTheAxesAndPresses) {
    feed(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    // An arrow and a letter are mixed on purpose: both sets feed the same axes.
    feed(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    feed(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    world.step();
    EXPECT_NEAR(input->keyboardAxes().x, -0.7071f, 1e-3f);
    EXPECT_NEAR(input->keyboardAxes().y, 0.7071f, 1e-3f);
    EXPECT_TRUE(input->interactPressed());
    feed(key(SDL_KEYUP, SDL_SCANCODE_W));
    feed(key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    feed(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    world.step();
    EXPECT_EQ(input->keyboardAxes(), Vec2(0));
    // Space was not released, but a press lasts only one frame.
    EXPECT_FALSE(input->interactPressed());
    EXPECT_TRUE(input->pausePressed());
}

TEST_F(SdlInputFixture, GamepadSticksAndButtons) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = -32767; // pushed away from the player
    feed(e);
    // Each event carries a single axis, so the service has to remember the other stick while this
    // one changes.
    e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    e.caxis.value = 32767;
    feed(e);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    feed(b);
    b.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    feed(b);
    world.step();
    // SDL reports a stick pushed up as negative, so -32767 has to come out as +1.
    EXPECT_NEAR(input->moveAxes().y, 1, 1e-5f);
    EXPECT_NEAR(input->lookAxes().x, 1, 1e-5f);
    EXPECT_TRUE(input->interactPressed());
    EXPECT_TRUE(input->pausePressed());
}

TEST_F(SdlInputFixture, FocusLossCancelsAndLaterEventsOfThoseFingersAreIgnored) {
    int lost = 0;
    input->onFocusChanged.add([&](bool f) { lost += f ? 0 : 1; });
    feed(finger(SDL_FINGERDOWN, 1, 5, 0.6f, 0.5f));
    // A mouse finger beside the real one, so the loss of focus has to cancel both kinds.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    world.step();
    feed(window(SDL_WINDOWEVENT_FOCUS_LOST));
    world.step();
    ASSERT_EQ(input->touches().size(), 2u);
    EXPECT_EQ(input->touches()[0].phase, Phase::Canceled);
    EXPECT_EQ(input->touches()[1].phase, Phase::Canceled);
    EXPECT_EQ(lost, 1);
    feed(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // The cancel has already ended this finger. Its late motion and lift, and the late mouse
    // release, must neither bring a touch back nor report a second end.
    feed(finger(SDL_FINGERMOTION, 1, 5, 0.7f, 0.5f));
    feed(finger(SDL_FINGERUP, 1, 5, 0.7f, 0.5f));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    world.step();
    EXPECT_TRUE(input->touches().empty());
    EXPECT_TRUE(input->hasFocus());
}

TEST(SdlHints, EmulationIsSwitchedOffBothWays) {
    // SDL hints can be set and read before SDL_Init. They belong to the whole process, so they
    // stay set for tests that run later.
    setTouchEmulationHints();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
}

} // namespace
} // namespace nh
