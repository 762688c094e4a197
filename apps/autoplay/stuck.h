#pragma once
// Notices a walk that makes no headway: the player pressed against a wall, a shut door, a
// piece of furniture the mesh goes round too closely.
#include "core/math.h"

namespace nh::autoplay {

class StuckWatch {
public:
    // Less than this far in this long is stuck.
    static constexpr float minProgress = 0.35f;
    static constexpr double window = 1.5;

    void reset(double now, const Vec3& at);
    // True once each time a window passes without headway.
    bool check(double now, const Vec3& at);
    int count() const { return count_; }

private:
    double since_ = 0;
    Vec3 from_{0};
    int count_ = 0;
};

} // namespace nh::autoplay
