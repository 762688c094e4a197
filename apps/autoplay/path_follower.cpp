/*
 * Plans a path over the navigation mesh and turns it into joystick axes and a heading. go() sets
 * the spot and plans; steer(), called frame by frame, moves next_ past the corners reached and
 * pushes toward the one after. next_ only goes forward between plans, so a player who was moved
 * elsewhere needs a new plan. With no corners to follow, steer() heads straight for the spot.
 */
#include "apps/autoplay/path_follower.h"

#include <cmath>

#include "apps/autoplay/view.h"
#include "engine/nav/navigation_service.h"

namespace nh::autoplay {
namespace {
float across(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

std::optional<Vec3> PathFollower::onMesh(const Vec3& p, float reach) {
    NavigationService* nav = NavigationService::current();
    if (!nav || !nav->mesh()) return std::nullopt;
    return nav->mesh()->nearestPoint(p, Vec3(reach, 1.4f, reach));
}

std::optional<float> PathFollower::distance(const Vec3& from, const Vec3& to) {
    NavigationService* nav = NavigationService::current();
    if (!nav) return std::nullopt;
    NavPath path = nav->calculatePath(from, to);
    // A partial path has a length too, but it ends short of the destination, so it counts as none.
    if (path.status != NavPathStatus::Complete) return std::nullopt;
    return path.length();
}

bool PathFollower::go(const View& view, const Vec3& spot) {
    spot_ = spot;
    return replan(view);
}

bool PathFollower::replan(const View& view) {
    corners_.clear();
    next_ = 0;
    NavigationService* nav = NavigationService::current();
    if (!nav) return false;
    NavPath path = nav->calculatePath(view.feet(), spot_);
    if (path.status == NavPathStatus::Invalid || path.corners.empty()) return false;
    corners_ = path.corners;
    // A partial path still leads as near as the mesh allows; the caller sees it by the distance.
    return path.status == NavPathStatus::Complete;
}

float PathFollower::remaining(const Vec3& from) const {
    float total = 0;
    Vec3 at = from;
    for (size_t i = next_; i < corners_.size(); ++i) {
        total += glm::length(corners_[i] - at);
        at = corners_[i];
    }
    return total;
}

// With a length of 10, a corner 6 m off and the next 8 m further on give the first corner whole
// and a point halfway along the second leg.
std::vector<Vec3> PathFollower::ahead(const Vec3& from, float length) const {
    std::vector<Vec3> out{from};
    float left = length;
    for (size_t i = next_; i < corners_.size() && left > 0; ++i) {
        const Vec3 step = corners_[i] - out.back();
        const float len = glm::length(step);
        if (len > left) {
            out.push_back(out.back() + step * (left / len));
            break;
        }
        out.push_back(corners_[i]);
        left -= len;
    }
    return out;
}

Steer PathFollower::steer(const View& view) {
    Steer s;
    const Vec3 feet = view.feet();
    // The height test keeps a spot on the floor above or below from counting as reached.
    if (across(feet, spot_) < arriveRadius && std::abs(feet.y - spot_.y) < 1.2f) {
        s.arrived = true;
        s.heading = view.yaw();
        return s;
    }
    while (next_ < corners_.size() && across(feet, corners_[next_]) < cornerRadius) ++next_;
    const Vec3 goal = next_ < corners_.size() ? corners_[next_] : spot_;
    Vec3 d = goal - feet;
    d.y = 0;
    const float len = glm::length(d);
    if (len < 1e-4f) {
        s.heading = view.yaw();
        return s;
    }
    d /= len;
    s.heading = headingOf(d);
    // The stick in the body's frame: forward is the yaw, right a quarter turn clockwise.
    const float yaw = view.yaw() * float(M_PI) / 180.0f;
    // At yaw 0 forward is +z and right is +x, so a goal along +x gives the stick (1, 0); at yaw 90
    // it gives (0, 1).
    const Vec3 forward(std::sin(yaw), 0, std::cos(yaw));
    const Vec3 right(std::cos(yaw), 0, -std::sin(yaw));
    s.stick = Vec2(glm::dot(d, right), glm::dot(d, forward));
    // Slow down for the last steps, so the spot is not overrun.
    const float toSpot = across(feet, spot_);
    // At 0.6 m from the spot the stick is scaled by 0.6, and never by less than 0.35. Adding 1 to
    // next_, not taking 1 from the size, keeps an empty list from wrapping round.
    if (next_ + 1 >= corners_.size() && toSpot < 1.0f) s.stick *= std::max(0.35f, toSpot);
    return s;
}

} // namespace nh::autoplay
