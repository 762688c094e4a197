#pragma once
// The physics engine service: owns the PhysicsWorld, keeps colliders' bodies in step with their
// transforms, steps the world in each fixed step and then calls OnTriggerEnter/Exit and
// OnCollisionEnter on every component of both objects involved.
#include <map>
#include <memory>
#include <vector>

#include "core/service.h"
#include "engine/physics/physics_world.h"

namespace nh {

class Collider;
class GameObject;
class Mesh;
class Rigidbody;

class PhysicsService : public EngineService {
public:
    PhysicsService();
    ~PhysicsService() override;
    const char* name() const override { return "physics"; }
    void frameBegin(Runtime&) override;
    void fixedStep(Runtime&, float dt) override;

    // The current runtime's service, or null when there is none.
    static PhysicsService* current();
    PhysicsWorld& world() { return *world_; }

    // Hands every collider whose transform, shape, layer, trigger flag or rigidbody changed to the
    // world. Runs at the start of each frame and before each physics step.
    void syncAll();
    // Only colliders that moved lately (and the given one's parents): cheap enough before a query.
    void syncMoving(const Collider* rider = nullptr);

    // One shared triangle copy per mesh, so colliders of one mesh share one tree.
    std::shared_ptr<const TriangleMesh> triangles(const std::shared_ptr<Mesh>& mesh);

private:
    friend class Collider;
    friend class Rigidbody;

    void join(Collider& c);
    void leave(Collider& c);
    void forget(Collider& c);
    void dropBody(Collider& c);
    void sync(Collider& c, bool full);
    void rebuild(Collider& c);
    void addRigidbody(Rigidbody& r);
    void removeRigidbody(Rigidbody& r);
    void syncRigidbody(Rigidbody& r);
    void writeBack();
    struct PendingTrigger {
        TriggerEvent event;
        bool checkBodies; // step events: both must still be the bodies they were
    };
    void deliverTriggers(const std::vector<TriggerEvent>& events);
    void deliverTrigger(const TriggerEvent& e, bool checkBodies);
    void deliverCollision(const CollisionEvent& e);

    std::unique_ptr<PhysicsWorld> world_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> moving_;
    std::vector<Rigidbody*> rigidbodies_;
    unsigned syncRounds_ = 0;
    // Trigger events being delivered. A collider leaving meanwhile cancels its undelivered
    // enters, and its other exits queue behind the event being delivered.
    std::vector<PendingTrigger>* delivering_ = nullptr;
    size_t deliveringIndex_ = 0;
    std::map<const Mesh*, std::pair<std::weak_ptr<Mesh>, std::shared_ptr<const TriangleMesh>>> meshes_;
};

} // namespace nh
