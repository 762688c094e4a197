#pragma once
// Results of navigation mesh queries.
#include <vector>

#include "core/math.h"

namespace nh {

enum class NavPathStatus {
    None,     // nothing asked yet
    Complete, // reaches the goal
    Partial,  // the goal is unreachable; the path ends at the closest reachable point
    Invalid,  // start or goal has no mesh nearby
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // Where the path turns, from the (snapped) start to the (snapped) end, both included.
    std::vector<Vec3> corners;
    float length() const;
};

struct NavRaycastHit {
    bool hit = false;   // false: the straight walk reaches `to`
    float fraction = 1; // along from -> to where the walk stops
    Vec3 position{0};   // on the mesh, where the walk stops
    Vec3 normal{0};     // of the edge that stopped it (horizontal)
};

} // namespace nh
