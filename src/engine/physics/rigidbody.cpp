/*
 * Turns calls on the component into calls on the physics world. The body belongs to a collider on
 * the same object, looked up afresh each time, so without one forces and moves do nothing and
 * velocity reads zero. Enabling and disabling link or unlink the colliders and rebuild those
 * already joined.
 */
#include "engine/physics/rigidbody.h"

#include "core/game_object.h"
#include "core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"

namespace nh {

void Rigidbody::OnEnable() {
    simulating_ = true;
    appliedMass_ = mass;
    appliedGravity_ = useGravity;
    if (PhysicsService* s = PhysicsService::current()) s->addRigidbody(*this);
    attachColliders(true);
}

void Rigidbody::OnDisable() {
    simulating_ = false;
    if (PhysicsService* s = PhysicsService::current()) s->removeRigidbody(*this);
    attachColliders(false);
}

// Colliders already in the world become bodies of this rigidbody (or static again) at once.
void Rigidbody::attachColliders(bool on) {
    for (Collider* c : gameObject()->getComponents<Collider>()) {
        c->rigidbody_ = on ? this : nullptr;
        // A collider that has not joined yet only gets the pointer; there is no body to rebuild.
        if (c->service_ && c->joined_) c->service_->rebuild(*c);
    }
}

Collider* Rigidbody::collider() const {
    // The first match wins, so with several colliders forces and moves reach just one body.
    for (Collider* c : gameObject()->getComponents<Collider>())
        if (c->inWorld() && c->rigidbody_ == this) return c;
    return nullptr;
}

void Rigidbody::addForce(const Vec3& force) {
    if (Collider* c = collider()) c->service_->world().addForce(c->body(), force);
}

void Rigidbody::movePosition(const Vec3& p) {
    Collider* c = collider();
    if (!c) return;
    PhysicsWorld& w = c->service_->world();
    // Set only when the world accepted the target; a non-finite position leaves the flag as it
    // was.
    if (w.movePose(c->body(), p, w.rotation(c->body()))) moved_ = true;
}

void Rigidbody::moveRotation(const Quat& q) {
    Collider* c = collider();
    if (!c) return;
    PhysicsWorld& w = c->service_->world();
    if (w.movePose(c->body(), w.position(c->body()), q)) moved_ = true;
}

Vec3 Rigidbody::velocity() const {
    Collider* c = collider();
    return c ? c->service_->world().velocity(c->body()) : Vec3(0);
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (Collider* c = collider()) c->service_->world().setVelocity(c->body(), v);
}

Vec3 Rigidbody::position() const {
    Collider* c = collider();
    return c ? c->service_->world().position(c->body()) : transform().position();
}

} // namespace nh
