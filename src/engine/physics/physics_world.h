#pragma once
// The simulation and collision scene behind every collider: bodies, ray casts, shape sweeps,
// stepping, and the trigger and collision events each step produces.
//
// Which pairs are considered: two static bodies never; a trigger meets any kinematic or dynamic
// body and any other trigger that is not static, but never a static solid (walls and floors stay
// out of trigger pairs); two solids only when one of them is dynamic. Trigger contact is decided by
// an exact shape test each step, not by bounding boxes. Non-finite input is refused with a log line.
#include <memory>
#include <vector>

#include "engine/physics/physics_types.h"

namespace nh {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- bodies
    // An empty handle when the description is refused (non-finite values, an empty mesh).
    BodyId addBody(const BodyDesc& desc);
    // Replaces shape, layer, trigger flag, motion and pose, keeping the handle.
    bool updateBody(BodyId id, const BodyDesc& desc);
    // Trigger pairs the body was in end here; their exits go to `exits` if given.
    void removeBody(BodyId id, std::vector<TriggerEvent>* exits = nullptr);
    bool contains(BodyId id) const;
    size_t bodyCount() const;
    void* user(BodyId id) const;
    BodyMotion motion(BodyId id) const;

    // The pose of the body's origin; shape centres are offsets from it.
    Vec3 position(BodyId id) const;
    Quat rotation(BodyId id) const;
    // Takes effect at once. A teleport carries no velocity; otherwise a kinematic body moves there
    // at the next step's speed, pushing what is in the way.
    bool setPose(BodyId id, const Vec3& position, const Quat& rotation, bool teleport = true);
    // Kinematic bodies reach the pose at the next step, moving (and pushing) on the way; other
    // bodies are teleported at the next step.
    bool movePose(BodyId id, const Vec3& position, const Quat& rotation);
    Vec3 velocity(BodyId id) const;
    bool setVelocity(BodyId id, const Vec3& v);
    // Newtons, acting through the next step.
    bool addForce(BodyId id, const Vec3& force);
    bool setGravityEnabled(BodyId id, bool on);
    bool setMass(BodyId id, float kilograms);
    Vec3 gravity() const;

    // ---- queries (triggers are never hit)
    bool raycast(const Vec3& origin, const Vec3& direction, float length, uint32_t layerMask, RayHit& hit);
    // The shape at `rotation` swept from `from` to `to`. With `skipSeparating`, surfaces the shape
    // is already touching but moving away from or along are passed through, so a mover resting
    // against a wall can leave it.
    bool sweep(const ShapeDesc& shape, const Quat& rotation, const Vec3& from, const Vec3& to,
               uint32_t layerMask, SweepHit& hit, BodyId ignore = {}, bool skipSeparating = false);
    // How far to move the shape to get it out of everything it penetrates; false if it is clear.
    bool penetration(const ShapeDesc& shape, const Vec3& position, const Quat& rotation, uint32_t layerMask,
                     BodyId ignore, Vec3& push);
    unsigned rayCount() const;
    unsigned sweepCount() const;
    void resetCounters();

    // ---- stepping
    void step(float dt);
    // Produced by the last step, in a stable order.
    const std::vector<TriggerEvent>& triggerEvents() const;
    const std::vector<CollisionEvent>& collisionEvents() const;

private:
    friend struct PhysicsWorldAccess;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace nh
