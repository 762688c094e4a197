/*
 * Adapts a CharacterMover to the collider system. Move() brings moving colliders up to date, hands
 * the mover the present settings, body and transform position, lets it sweep, then writes the
 * position it reached to the transform and keeps its flags and velocity for the accessors.
 */
#include "engine/physics/character_controller.h"

#include "core/game_object.h"
#include "core/runtime.h"
#include "engine/physics/physics_service.h"

namespace nh {

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

CharacterShape CharacterController::characterShape() const {
    CharacterShape s;
    s.height = height;
    s.radius = radius;
    s.center = center;
    s.stepOffset = stepOffset;
    s.slopeLimit = slopeLimit;
    s.skinWidth = skinWidth;
    return s;
}

ShapeDesc CharacterController::shape() const {
    return characterCapsule(characterShape());
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    PhysicsService* s = service();
    if (!s || !inWorld()) return CollisionFlags::None;
    // Passing this also syncs colliders on its ancestors, which need not be on the moving list.
    s->syncMoving(this);
    PhysicsWorld& world = s->world();
    const Vec3 here = transform().position();
    if (!mover_) mover_ = std::make_unique<CharacterMover>(world, characterShape(), here);
    // The settings are public fields, so they are copied again on every call and a change takes
    // effect at the next Move.
    mover_->setShape(characterShape());
    mover_->setBody(body());
    // Teleported, or carried by a parent: start from where the transform says.
    if (mover_->position() != here) mover_->setPosition(here);
    Runtime* rt = Runtime::currentOrNull();
    flags_ = mover_->move(motion, rt ? rt->deltaTime() : 0.0f);
    velocity_ = mover_->velocity();
    transform().setPosition(mover_->position());
    // The mover has already posed the body here, so the next sync must not treat this transform
    // change as a move.
    markSynced();
    return flags_;
}

} // namespace nh
