/*
 * Ties a collider's life to the physics service: enabling joins it, disabling or destroying
 * leaves. The service calls describeBody() to turn the present fields, transform and rigidbody
 * into the description from which it adds or rebuilds the body.
 */
#include "engine/physics/collider.h"

#include "core/game_object.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"

namespace nh {

Collider::~Collider() {
    // forget() removes the body without delivering trigger exits, whose handlers would otherwise
    // receive a half-destroyed collider.
    if (service_) service_->forget(*this);
}

void Collider::OnEnable() {
    if (joined_) return;
    auto* rb = gameObject()->getComponent<Rigidbody>();
    // Must be set before join(), which reads it through describeBody(). A rigidbody that is not
    // simulating counts as absent.
    rigidbody_ = rb && rb->simulating() ? rb : nullptr;
    if (PhysicsService* s = PhysicsService::current()) s->join(*this);
}

void Collider::OnDisable() {
    if (service_) service_->leave(*this);
}

void Collider::OnDestroy() {
    // After OnDisable() has left the world service_ is null, so this does nothing.
    if (service_) service_->leave(*this);
}

BodyMotion Collider::motion() const {
    if (!rigidbody_) return BodyMotion::Static;
    return rigidbody_->isKinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic;
}

Quat Collider::bodyRotation() const {
    return transform().rotation();
}
Vec3 Collider::bodyScale() const {
    return transform().lossyScale();
}

void Collider::markSynced() {
    seenVersion_ = transform().version();
}

BodyDesc Collider::describeBody() const {
    BodyDesc d;
    d.shape = shape();
    d.position = transform().position();
    d.rotation = bodyRotation();
    d.scale = bodyScale();
    d.layer = gameObject()->layer;
    d.trigger = isTrigger;
    d.motion = motion();
    if (rigidbody_) {
        d.mass = rigidbody_->mass;
        d.gravity = rigidbody_->useGravity;
    }
    // Events and query hits carry this pointer back, and it is cast to Collider there.
    d.user = const_cast<Collider*>(this);
    return d;
}

} // namespace nh
