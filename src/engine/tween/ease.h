#pragma once
// Easing curves: the share of the way covered at a share t (0..1) of the duration.

namespace nh {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

inline float applyEase(Ease e, float t) {
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

} // namespace nh
