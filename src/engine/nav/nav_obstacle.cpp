/*
 * Shuts and opens the doorway polygons under a door as the door moves. Awake records the closed
 * pose and the world box; Update compares the present pose with it and calls apply, which bothers
 * the navigation service only when the state or the mesh has changed. With a push message set, the
 * doorway stays open and an approaching agent triggers the message instead.
 */
#include "engine/nav/nav_obstacle.h"

#include <cmath>

#include "core/game_object.h"
#include "core/time.h"
#include "core/transform.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_service.h"

namespace nh {

NavGeometry::Box NavMeshObstacle::doorwayBox() const {
    if (box_.max.x >= box_.min.x && appliedTo_) return box_;
    // Before wake: where it stands now.
    const Transform& t = transform();
    const Vec3 h = size * 0.5f;
    NavGeometry::Box b{Vec3(1e30f), Vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 5 is binary 101, so +x, -y, +z.
        const Vec3 corner =
            t.transformPoint(center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
        b.min = glm::min(b.min, corner);
        b.max = glm::max(b.max, corner);
    }
    return b;
}

void NavMeshObstacle::Awake() {
    closedPosition_ = transform().position();
    closedRotation_ = transform().rotation();
    appliedTo_ = nullptr;
    box_ = doorwayBox();
}

bool NavMeshObstacle::inClosedPose() const {
    if (glm::length(transform().position() - closedPosition_) > closedDistance) return false;
    // A quaternion and its negative are the same turn, hence abs; min keeps rounding from pushing
    // acos out of range. acos yields half the angle: 0.9962 is about 5 degrees, so a turn of 10.
    const float d = std::min(1.0f, std::abs(glm::dot(transform().rotation(), closedRotation_)));
    return glm::degrees(2 * std::acos(d)) <= closedAngle;
}

void NavMeshObstacle::apply(bool shut) {
    NavigationService* nav = NavigationService::current();
    if (!nav || !nav->mesh()) {
        appliedTo_ = nullptr;
        shut_ = false;
        return;
    }
    // The mesh is compared too, since a newly loaded one has not been told of this door.
    if (appliedTo_ == nav->mesh() && shut == shut_) return;
    nav->setDoorwayShut(box_.min, box_.max, shut);
    appliedTo_ = nav->mesh();
    shut_ = shut;
}

void NavMeshObstacle::Update() {
    if (!doorway) return;
    if (pushMessage.empty()) {
        apply(inClosedPose());
        return;
    }
    apply(false);
    if (inClosedPose()) pushIfApproached();
}

void NavMeshObstacle::pushIfApproached() {
    NavigationService* nav = NavigationService::current();
    if (!nav || Time::timeAsDouble() - pushedAt_ < 2.0) return;
    for (const NavMeshAgent* a : nav->agents()) {
        if (!a->hasPath() || a->isStopped()) continue;
        const Vec3 p = a->transform().position();
        const Vec3 nearest = glm::clamp(p, box_.min, box_.max);
        // Ground distance to the box; an agent standing within its plan gets 0.
        const float dx = p.x - nearest.x, dz = p.z - nearest.z;
        if (dx * dx + dz * dz > pushReach * pushReach || p.y < box_.min.y - 1 || p.y > box_.max.y) continue;
        pushedAt_ = Time::timeAsDouble();
        gameObject()->sendMessage(pushMessage);
        return;
    }
}

void NavMeshObstacle::OnDisable() {
    // A door that is switched off or gone no longer closes its doorway.
    if (doorway && shut_) apply(false);
}

} // namespace nh
