#pragma once
// A walking character's collider: Move() slides the object through the world (climbing steps,
// stopping at steep slopes and walls) and reports what it touched. Disabled, it leaves the world.
#include <memory>

#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"

namespace nh {

class CharacterController : public Collider {
    NH_COMPONENT(CharacterController);

public:
    float height = 2;
    float radius = 0.5f;
    Vec3 center{0};
    float stepOffset = 0.3f;
    float slopeLimit = 45; // degrees
    float skinWidth = 0.08f;

    CharacterController();
    ~CharacterController() override;

    // Moves the object's world position by `motion` metres, colliding on the way.
    CollisionFlags Move(const Vec3& motion);
    bool isGrounded() const { return hasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Of the last Move, in metres per second.
    Vec3 velocity() const { return velocity_; }

protected:
    ShapeDesc shape() const override;
    BodyMotion motion() const override { return BodyMotion::Kinematic; }
    // The capsule stands upright whatever way the character faces, and does not scale.
    Quat bodyRotation() const override { return Quat(1, 0, 0, 0); }
    Vec3 bodyScale() const override { return Vec3(1); }

private:
    CharacterShape characterShape() const;

    std::unique_ptr<CharacterMover> mover_;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0};

public:
    static void Describe(ComponentInfo<CharacterController>& c) {
        c.NH_FIELD(isTrigger)
            .NH_FIELD(height)
            .NH_FIELD(radius)
            .NH_FIELD(center)
            .NH_FIELD(stepOffset)
            .NH_FIELD(slopeLimit)
            .NH_FIELD(skinWidth);
    }
};

} // namespace nh
