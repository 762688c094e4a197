/*
 * Turns the view with one dragged touch, a step per frame. One call puts the touch down at the
 * anchor and later calls move it; when a move would leave the area round the anchor, the touch is
 * lifted instead and the next call puts it down afresh. down_ and pos_ must match the commands
 * sent, since each move is reckoned from pos_.
 */
#include "apps/autoplay/look.h"

#include <algorithm>
#include <cmath>

#include "apps/autoplay/view.h"
#include "core/screen.h"

namespace nh::autoplay {

Vec2 LookDrag::steer(const View& view, float yaw, float pitch, std::vector<app::ScriptCommand>& out) {
    using K = app::ScriptCommand::Kind;
    const float w = float(Screen::width()), h = float(Screen::height());
    const Vec2 anchor(w * anchorX, h * anchorY);
    const Vec2 togo(angleDelta(view.yaw(), yaw), pitch - view.pitch());
    if (!down_) {
        app::ScriptCommand c;
        c.kind = K::TouchDown;
        c.touchId = id_;
        c.x = anchor.x;
        c.y = anchor.y;
        out.push_back(c);
        down_ = true;
        pos_ = anchor;
        return togo;
    }
    // The look turns by the drag's pixels times the frame time, twice, times the sensitivity.
    const float dt = std::max(view.frameTime(), 1e-4f);
    // Degrees turned per pixel: 0.02 s at a sensitivity of 5 gives 0.2, so with 10 degrees to go,
    // 8 are asked for, or 40 pixels.
    const float perPixel = dt * 2 * view.sensitivity();
    auto pixels = [&](float degrees) {
        return std::clamp(degrees * 0.8f, -maxStepDegrees, maxStepDegrees) / perPixel;
    };
    // An axis within 0.3 degrees rests, so the view does not tremble about its target.
    Vec2 step(std::abs(togo.x) > 0.3f ? pixels(togo.x) : 0, std::abs(togo.y) > 0.3f ? pixels(togo.y) : 0);
    Vec2 next = pos_ + step;
    if (std::abs(next.x - anchor.x) > w * spanX || std::abs(next.y - anchor.y) > h * spanY) {
        app::ScriptCommand up;
        up.kind = K::TouchUp;
        up.touchId = id_;
        out.push_back(up);
        down_ = false;
        return togo;
    }
    if (step.x != 0 || step.y != 0) {
        app::ScriptCommand c;
        c.kind = K::TouchMove;
        c.touchId = id_;
        c.x = next.x;
        c.y = next.y;
        out.push_back(c);
        pos_ = next;
    }
    return togo;
}

void LookDrag::release(std::vector<app::ScriptCommand>& out) {
    if (!down_) return;
    app::ScriptCommand up;
    up.kind = app::ScriptCommand::Kind::TouchUp;
    up.touchId = id_;
    out.push_back(up);
    down_ = false;
}

} // namespace nh::autoplay
