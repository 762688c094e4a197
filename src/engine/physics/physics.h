#pragma once
// Physics queries for game code, on the current runtime's physics service.
#include <cstdint>
#include <limits>

#include "engine/physics/physics_types.h"

namespace nh {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = nh::IgnoreRaycastLayer;
    static constexpr uint32_t AllLayers = nh::AllLayers;
    // Every layer but "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = nh::DefaultRaycastLayers;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest solid collider along the ray; triggers are never hit.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit);
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit);
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers);
    static bool linecast(const Vec3& from, const Vec3& to, uint32_t layerMask, RaycastHit& hit);
    // A sphere swept along the ray.
    static bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit);
    // Ray casts made so far this frame.
    static unsigned raycastCount();
};

} // namespace nh
