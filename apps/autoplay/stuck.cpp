/*
 * Measures headway in windows: a check that closes one compares the position with the window's
 * start and opens the next.
 */
#include "apps/autoplay/stuck.h"

#include <cmath>

namespace nh::autoplay {

void StuckWatch::reset(double now, const Vec3& at) {
    since_ = now;
    from_ = at;
    count_ = 0;
}

bool StuckWatch::check(double now, const Vec3& at) {
    if (now - since_ < window) return false;
    const bool stuck = glm::length(at - from_) < minProgress;
    since_ = now;
    from_ = at;
    if (stuck) ++count_;
    return stuck;
}

} // namespace nh::autoplay
