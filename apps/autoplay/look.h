#pragma once
// Turns the view as a thumb on the right half of the screen does: one finger held down, dragged
// a little each frame toward the wanted yaw and pitch, lifted and put down again near the middle
// when it nears the edge of its area.
#include <vector>

#include "apps/script.h"
#include "core/math.h"

namespace nh::autoplay {

class View;

class LookDrag {
public:
    // Where the finger rests and how far it may wander, in pixels from the bottom-left corner of
    // a 1280 x 720 screen; scaled to the real one. Clear of the interaction and pause buttons.
    static constexpr float anchorX = 0.7f, anchorY = 0.6f;
    static constexpr float spanX = 0.18f, spanY = 0.13f;
    // The steepest turn of one frame, so a turn reads as a turn and overshoot stays small.
    static constexpr float maxStepDegrees = 9;

    // Appends this frame's touches toward the target; returns the yaw and pitch still to go.
    Vec2 steer(const View& view, float yaw, float pitch, std::vector<app::ScriptCommand>& out);
    // Lifts the finger (a blocked or dead player, a scene change).
    void release(std::vector<app::ScriptCommand>& out);

private:
    bool down_ = false;
    Vec2 pos_{0};
    int id_ = 7;
};

} // namespace nh::autoplay
