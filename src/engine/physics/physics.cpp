/*
 * Answers ray, line and sphere queries through the current runtime's physics service. The casts
 * first call syncMoving(), so colliders on the moving list are tested where their transforms are
 * now, then turn the hit body's user pointer back into a Collider. Without a service they report a
 * miss.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"

namespace nh {

namespace {
// "As far as it goes": Bullet needs a finite end point.
constexpr float kFar = 10000;

// Infinity becomes 10000, while 25 stays 25.
float reach(float maxDistance) {
    return maxDistance > kFar ? kFar : maxDistance;
}
} // namespace

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit) {
    PhysicsService* s = PhysicsService::current();
    if (!s) return false;
    s->syncMoving();
    RayHit h;
    // A miss returns before hit is written, so the caller's value stays as it was.
    if (!s->world().raycast(origin, direction, reach(maxDistance), layerMask, h)) return false;
    hit.collider = static_cast<Collider*>(h.user);
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return true;
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) {
    return raycast(origin, direction, maxDistance, DefaultRaycastLayers, hit);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    return raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::linecast(const Vec3& from, const Vec3& to, uint32_t layerMask, RaycastHit& hit) {
    // The length of the span is the limit, so nothing beyond `to` counts: from (0,0,0) to (0,3,4)
    // the ray reaches 5 units.
    return raycast(from, to - from, glm::length(to - from), layerMask, hit);
}

bool Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                         uint32_t layerMask, RaycastHit& hit) {
    PhysicsService* s = PhysicsService::current();
    if (!s) return false;
    s->syncMoving();
    float length = glm::length(direction);
    // The negated test refuses a NaN length as well as one too small to divide by.
    if (!(length > 1e-12f)) return false;
    // Dividing by the length makes maxDistance a true distance: direction (0,0,2) with 5 ends 5
    // units along Z, not 10.
    Vec3 end = origin + direction / length * reach(maxDistance);
    SweepHit h;
    if (!s->world().sweep(ShapeDesc::sphere(Vec3(0), radius), Quat(1, 0, 0, 0), origin, end, layerMask, h))
        return false;
    hit.collider = static_cast<Collider*>(h.user);
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return true;
}

unsigned Physics::raycastCount() {
    PhysicsService* s = PhysicsService::current();
    return s ? s->world().rayCount() : 0;
}

} // namespace nh
