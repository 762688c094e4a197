#pragma once
// Hands this frame's touches to the interface before the game sees them. A touch that begins
// on a control (through a raycast-target image, topmost first, on a canvas with a
// CanvasRaycaster) belongs to that control until the finger lifts, and the game never sees it;
// every other touch goes on to the game, which reads them from gameTouches(). Hidden controls
// take nothing. Keys and the gamepad's stick move the on-screen joystick while they are held.
// Add the service after the input service, so its touches are ready.
#include <functional>
#include <vector>

#include "core/ref.h"
#include "core/service.h"
#include "engine/input/touch.h"

namespace nh {

class UiControl;

class UiService : public EngineService {
public:
    using TouchSource = std::function<std::vector<Touch>()>;
    using AxesSource = std::function<Vec2()>;

    // `source` gives the frame's touches; by default the input service's (Input::touches()).
    explicit UiService(TouchSource source = {});
    void setTouchSource(TouchSource source) { source_ = std::move(source); }
    // The keys' or stick's movement axes; by default Input::moveAxes().
    void setMoveSource(AxesSource source) { moveSource_ = std::move(source); }

    const char* name() const override { return "ui"; }
    void frameBegin(Runtime& rt) override;
    void sceneUnloaded(Runtime& rt) override;
    ValueRecord dumpState(const Runtime& rt) const override;

    // Routes one frame's touches; frameBegin calls it with the source's.
    void route(Runtime& rt, const std::vector<Touch>& touches);

    // The finger belongs to a control (or did in this frame, when it lifted).
    bool isTouchOverUi(int fingerId) const;
    // This frame's touches that no control took, in the input's order.
    std::vector<Touch> gameTouches() const { return gameTouches_; }
    const std::vector<Touch>& touches() const { return touches_; }

private:
    struct Capture {
        int fingerId;
        Ref<UiControl> control;
        bool presses; // false for a second finger on a control already held
    };
    Capture* captureOf(int fingerId);
    void release(Runtime& rt, Capture& c, Vec2 at, bool canceled);
    UiControl* controlFor(const Runtime& rt, Vec2 at) const;
    void driveJoysticks(const Runtime& rt, Vec2 axes);

    TouchSource source_;
    AxesSource moveSource_;
    Vec2 lastMove_{0};
    std::vector<Capture> captures_;
    std::vector<Touch> touches_;
    std::vector<Touch> gameTouches_;
    std::vector<int> uiFingers_; // fingers kept from the game this frame
};

} // namespace nh
