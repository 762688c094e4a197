#pragma once
// Keeps an eye on what kills: a girl or the enemy giving chase, anything that comes too close.
// The answer is where to get away to, on the mesh, or nothing when the way is clear.
#include <optional>
#include <string>
#include <vector>

#include "core/math.h"

namespace nh::autoplay {

class View;

struct Escape {
    Vec3 to{0};
    std::string from; // the threat's object, for the log
};

class ThreatWatch {
public:
    static constexpr float huntRange = 9;  // a chaser this close: run
    static constexpr float closeRange = 3; // anything this close: step away
    static constexpr float storey = 2;     // beyond this up or down it is another floor

    std::optional<Escape> assess(const View& view) const;
    // A watcher on the way ahead (the polyline the bot is about to walk), not yet after the bot:
    // better to wait for her to pass. Her object, or none.
    std::optional<std::string> onTheWay(const View& view, const std::vector<Vec3>& way) const;
    static constexpr float wayClearance = 3.5f;
};

} // namespace nh::autoplay
