#pragma once
// What OnCollisionEnter receives: the other collider and the contact points, seen from the
// receiving object (normals point from the other collider towards it, the deepest contact first).
#include <vector>

#include "engine/physics/physics_types.h"

namespace nh {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0}; // the receiver's velocity minus the other's, before they met

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
    size_t contactCount() const { return contacts.size(); }
};

} // namespace nh
