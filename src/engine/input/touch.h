#pragma once
// One finger on the screen as the engine reports it each frame: a small id kept while the
// finger is down, its phase, and where it is in pixels from the bottom-left corner.
#include "core/math.h"

namespace nh {

struct Touch {
    int fingerId = 0;
    enum class Phase { Began, Moved, Stationary, Ended, Canceled } phase = Phase::Began;
    Vec2 position{0};
    Vec2 deltaPosition{0};
};

} // namespace nh
