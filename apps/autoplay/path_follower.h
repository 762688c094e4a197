#pragma once
// Walks the navigation mesh's path to a standing spot: the joystick pushed toward the next
// corner in the player's own frame, the look turned the way of the walk.
#include <optional>
#include <vector>

#include "core/math.h"
#include "engine/nav/nav_path.h"

namespace nh::autoplay {

class View;

struct Steer {
    Vec2 stick{0}; // joystick axes: x right, y forward
    float heading = 0;
    bool arrived = false;
};

class PathFollower {
public:
    // Within this of the spot, across, and less than a storey off, the walk is done.
    static constexpr float arriveRadius = 0.35f;
    static constexpr float cornerRadius = 0.3f;

    // A new destination: plans at once. False when no path reaches it.
    bool go(const View& view, const Vec3& spot);
    bool replan(const View& view);
    Steer steer(const View& view);
    bool hasPath() const { return !corners_.empty(); }
    const Vec3& spot() const { return spot_; }
    // What is left of the walk, along the path.
    float remaining(const Vec3& from) const;
    void clear() { corners_.clear(); }
    // The walk still ahead, from `from`, cut at `length` along the path.
    std::vector<Vec3> ahead(const Vec3& from, float length) const;

    // The path's length between two points, or none when the mesh does not join them.
    static std::optional<float> distance(const Vec3& from, const Vec3& to);
    // The navigation mesh's point near `p` (within a storey's half up or down), if any.
    static std::optional<Vec3> onMesh(const Vec3& p, float across = 1.0f);

private:
    Vec3 spot_{0};
    std::vector<Vec3> corners_;
    size_t next_ = 0;
};

} // namespace nh::autoplay
