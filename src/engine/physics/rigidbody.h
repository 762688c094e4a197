#pragma once
// Makes the collider on its object a simulated body (or, kinematic, one moved by the game that
// pushes others); the physics step then moves the object's transform.
#include "core/component.h"
#include "core/describe.h"

namespace nh {

class Collider;

class Rigidbody : public Component {
    NH_COMPONENT(Rigidbody);

public:
    float mass = 1; // kilograms
    bool isKinematic = false;
    bool useGravity = true;

    void OnEnable() override;
    void OnDisable() override;

    // Newtons, acting through the next physics step.
    void addForce(const Vec3& force);
    // Kinematic bodies travel there during the next step; others are put there.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 position() const;
    bool simulating() const { return simulating_; }

private:
    friend class PhysicsService;
    Collider* collider() const;
    void attachColliders(bool on);

    bool simulating_ = false;
    bool moved_ = false; // movePosition/moveRotation waiting for the step
    float appliedMass_ = 1;
    bool appliedGravity_ = true;

public:
    static void Describe(ComponentInfo<Rigidbody>& c) {
        c.NH_FIELD(mass).NH_FIELD(isKinematic).NH_FIELD(useGravity);
    }
};

} // namespace nh
