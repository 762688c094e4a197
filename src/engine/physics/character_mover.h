#pragma once
// Walks an upright capsule through a PhysicsWorld by collide-and-slide on shape sweeps: it climbs
// steps up to stepOffset, will not walk up slopes steeper than slopeLimit, slides along walls,
// never passes through anything solid and keeps skinWidth clear of every surface it rests on.
#include <cstdint>

#include "engine/physics/physics_world.h"

namespace nh {

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) | uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) & uint8_t(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool hasFlag(CollisionFlags set, CollisionFlags flag) {
    return (set & flag) != CollisionFlags::None;
}

// Metres and degrees; the capsule stands on Y around position + center.
struct CharacterShape {
    float height = 2;
    float radius = 0.5f;
    Vec3 center{0};
    float stepOffset = 0.3f;
    float slopeLimit = 45;
    float skinWidth = 0.08f;
};

// The upright capsule of a character shape, grown by `grow` all round.
ShapeDesc characterCapsule(const CharacterShape& shape, float grow = 0);

class CharacterMover {
public:
    CharacterMover(PhysicsWorld& world, const CharacterShape& shape, const Vec3& position);

    void setShape(const CharacterShape& shape) { shape_ = shape; }
    const CharacterShape& shape() const { return shape_; }
    // The capsule as a collider sees it (without the skin).
    ShapeDesc capsule() const { return capsule(0); }
    // The mover's own body: skipped by its sweeps and kept at its position.
    void setBody(BodyId body) { body_ = body; }
    BodyId body() const { return body_; }
    // Layers the mover collides with.
    void setLayerMask(uint32_t mask) { mask_ = mask; }

    Vec3 position() const { return position_; }
    // Teleports, without collision.
    void setPosition(const Vec3& p);

    // Moves by `delta` metres over `dt` seconds (dt only sets velocity()).
    CollisionFlags move(const Vec3& delta, float dt);
    CollisionFlags collisionFlags() const { return flags_; }
    bool isGrounded() const { return hasFlag(flags_, CollisionFlags::Below); }
    Vec3 velocity() const { return velocity_; }

private:
    struct Landing {
        bool hit = false;
        bool walkable = false;
        Vec3 point{0};
    };
    ShapeDesc capsule(float grow) const { return characterCapsule(shape_, grow); }
    bool sweep(const Vec3& motion, SweepHit& hit);
    void depenetrate();
    float moveUp(float distance, bool jumping);
    void slide(const Vec3& motion);
    Landing moveDown(float distance, float startHeight);
    float skin() const;
    bool climbable(const Landing& landing, const Vec3& before, const Vec3& side, float lifted);
    bool stepEdgeAt(const Vec3& point, const Vec3& along);
    void probeGround();
    float walkableCos() const;

    PhysicsWorld& world_;
    CharacterShape shape_;
    BodyId body_;
    uint32_t mask_ = AllLayers;
    Vec3 position_;
    Vec3 velocity_{0};
    CollisionFlags flags_ = CollisionFlags::None;
};

} // namespace nh
