#pragma once
// Base of every collider: keeps one body in the physics world that follows the object's
// transform and layer, solid or a trigger, from OnEnable until OnDisable or OnDestroy.
#include "core/component.h"
#include "core/describe.h"
#include "engine/physics/physics_types.h"

namespace nh {

class PhysicsService;
class Rigidbody;

class Collider : public Behaviour {
public:
    bool isTrigger = false;

    ~Collider() override;
    void OnEnable() override;
    // Leaving the world while inside triggers delivers their exits at once. Deactivating the
    // object disables its colliders, so that delivers exits too.
    void OnDisable() override;
    void OnDestroy() override;

    // In the world now (enabled, active, and with a physics service to join).
    bool inWorld() const { return bool(body_); }
    BodyId body() const { return body_; }
    Rigidbody* attachedRigidbody() const { return rigidbody_; }

protected:
    // The shape in the object's frame, before its scale.
    virtual ShapeDesc shape() const = 0;
    virtual BodyMotion motion() const;
    // Where the body sits: the transform's pose and scale unless a collider says otherwise.
    virtual Quat bodyRotation() const;
    virtual Vec3 bodyScale() const;
    PhysicsService* service() const { return service_; }
    // After the world changed the transform, so the next sync does not take it for a move.
    void markSynced();

private:
    friend class PhysicsService;
    friend class Rigidbody;
    BodyDesc describeBody() const;

    PhysicsService* service_ = nullptr;
    BodyId body_;
    Rigidbody* rigidbody_ = nullptr;
    BodyDesc setup_;      // as last given to the world
    bool joined_ = false; // in the service's list (a refused shape leaves body_ empty)
    unsigned seenVersion_ = 0;
    size_t slot_ = 0;        // in the service's collider list
    unsigned lastMoved_ = 0; // sync round of the last move seen
    bool inMovingList_ = false;
};

} // namespace nh
