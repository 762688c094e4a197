#pragma once
// Turns raw finger, mouse, key and gamepad events into this frame's touch list and desktop
// controls. Feeders (the SDL pump, the headless script, the autoplay bot, a replay, tests) push
// events between frames, every one through feed(); frameBegin builds what game code reads during
// the frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/event.h"
#include "core/service.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

union SDL_Event;

namespace nh {

class InputService : public EngineService {
public:
    InputService();
    ~InputService() override;

    const char* name() const override { return "input"; }
    void frameBegin(Runtime&) override;
    ValueRecord dumpState(const Runtime&) const override;

    // ---- this frame
    const std::vector<Touch>& touches() const { return touches_; }
    // W/A/S/D or the arrows, each axis -1..1, never longer than 1.
    Vec2 keyboardAxes() const;
    // The gamepad's left stick, dead zone removed, up positive.
    Vec2 gamepadAxes() const;
    // What the on-screen joystick should add: the keys while any is held, else the left stick.
    Vec2 moveAxes() const;
    // The gamepad's right stick, dead zone removed, up positive.
    Vec2 lookAxes() const;
    bool interactPressed() const { return interactThisFrame_; }
    bool pausePressed() const { return pauseThisFrame_; }
    bool keyHeld(Key k) const { return keys_[int(k)]; }
    bool hasFocus() const { return focused_; }

    // ---- feeders; positions in pixels from the bottom-left corner
    // The one way in: every feeder below is a feed() of its event. Each event fed is raised on
    // onFeed first (a recording listens there); a key the game has no use for is dropped.
    void feed(const InputEvent& e);
    Event<const InputEvent&> onFeed;
    // A raw id names a finger for as long as it is down; game code sees a small index instead.
    void fingerDown(int64_t rawId, Vec2 px) { feed(InputEvent::fingerDown(rawId, px)); }
    void fingerMove(int64_t rawId, Vec2 px) { feed(InputEvent::fingerMove(rawId, px)); }
    void fingerUp(int64_t rawId) { feed(InputEvent::fingerUp(rawId)); }
    // Every finger still down ends as Canceled.
    void cancelAll() { feed({InputEvent::Kind::CancelAll}); }
    void keyDown(Key k) { feed(InputEvent::keyDown(k)); }
    void keyUp(Key k) { feed(InputEvent::keyUp(k)); }
    // Raw stick positions, each axis -1..1 with up positive.
    void setGamepadMove(Vec2 axes) { feed(InputEvent::padMove(axes)); }
    void setGamepadLook(Vec2 axes) { feed(InputEvent::padLook(axes)); }
    void pressInteract() { feed({InputEvent::Kind::Interact}); }
    void pressPause() { feed({InputEvent::Kind::Pause}); }
    // Losing focus ends every finger and lets go of every key and stick.
    void setFocus(bool focused) { feed(InputEvent::focus(focused)); }
    Event<bool> onFocusChanged;

    // ---- the SDL pump (sdl_input.cpp)
    void handleSdlEvent(const SDL_Event& e);
    // An event as Window::pumpEvents hands it on, so callers need no SDL header.
    void handleWindowEvent(const void* sdlEvent);
    // The window's size in points, when it differs from its drawable size in pixels.
    void setWindowSize(int w, int h);

    // ---- the right stick as a look finger, so a drag-driven look works with a gamepad
    // Where the virtual finger goes down, as a fraction of the screen.
    Vec2 padLookAnchor{0.75f, 0.5f};
    // Pixels per frame at full deflection: a drag look scales a frame's delta by the frame
    // time, so a per-frame step turns the view at the same rate whatever the frame rate.
    float padLookPixelsPerFrame = 20;
    bool padLookFinger = true;
    static constexpr float StickDeadZone = 0.2f;

    // Raw ids of fingers the service makes itself; fed ids (script, SDL) are never negative.
    static constexpr int64_t MouseFinger = -1;
    static constexpr int64_t PadLookFinger = -2;

private:
    struct Finger {
        int64_t rawId;
        int id;
        Vec2 downPos, pos, reported;
        bool began = true;   // not yet reported
        bool lifted = false; // up or cancel seen
        bool canceled = false;
        bool ended = false; // its last phase has been reported
    };
    // The feeders' work, also used for the fingers the service makes itself (never fed, so a
    // replay does not make them twice).
    void downFinger(int64_t rawId, Vec2 px);
    void moveFinger(int64_t rawId, Vec2 px);
    void liftFinger(int64_t rawId);
    void cancelFingers();
    void changeFocus(bool focused);
    Finger* activeFinger(int64_t rawId);
    int lowestFreeId() const;
    void driveLookFinger();

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    bool keys_[int(Key::Count)] = {};
    Vec2 padMove_{0}, padLook_{0};
    bool padLookDown_ = false;
    Vec2 padLookPos_{0};
    bool interactQueued_ = false, pauseQueued_ = false;
    bool interactThisFrame_ = false, pauseThisFrame_ = false;
    bool focused_ = true;

    // SDL translation state: which SDL finger is which raw id, the mouse button, controllers.
    struct SdlState;
    std::unique_ptr<SdlState> sdl_;
};

// Both SDL emulation hints off: the service maps the mouse to a finger itself, and touches
// must not come back as mouse events, or every press would arrive twice.
void setTouchEmulationHints();

} // namespace nh
