#pragma once
// The Bullet objects behind PhysicsWorld. Only this folder's sources (and the raw-Bullet
// benchmark) include it.
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"

namespace nh::physics_detail {

// Broadphase proxies carry the layer as their group bit and an all-ones mask; the body's kind bits
// live in its collision object's second user index. Our own pair filter and query callbacks read
// them. Bullet's continuous collision sweeps still apply the default group/mask test, so the mask
// must let every pair through or fast bodies would never be swept against anything.
enum KindBit : int { StaticBit = 1, KinematicBit = 2, DynamicBit = 4, TriggerBit = 8 };
constexpr int kAllLayers = -1;

bool wantsPair(int kindA, int kindB);

inline btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion bt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 nhv(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline Quat nhq(const btQuaternion& q) {
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

bool finite(float f);
bool finiteShape(const ShapeDesc& s);
void refuse(const char* what);
bool validMesh(const ShapeDesc& s);

// One triangle mesh's tree, shared by every body built from the same mesh.
struct MeshShape {
    std::shared_ptr<const TriangleMesh> data;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// A shape built for one body: the Bullet shape and the scaled centre offset.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<MeshShape> mesh;
    btVector3 offset{0, 0, 0};
};

// Convex query shapes live on the stack; this holds whichever one a query needs.
struct QueryShape {
    explicit QueryShape(const ShapeDesc& s);
    btConvexShape* get() { return shape; }
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphere{0.5f};
    btCapsuleShapeX capsuleX{0.5f, 1.0f};
    btCapsuleShape capsuleY{0.5f, 1.0f};
    btCapsuleShapeZ capsuleZ{0.5f, 1.0f};
    btConvexShape* shape = nullptr;
    btVector3 offset{0, 0, 0};
};

struct Body {
    std::unique_ptr<btRigidBody> rigid;
    BuiltShape built;
    BodyDesc desc;
    uint32_t generation = 1;
    bool alive = false;
    bool pendingMove = false;
    btTransform moveTarget;
    btVector3 velocityBefore{0, 0, 0};
};

// Skips the narrowphase for pairs with a trigger: those get their own exact test.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

inline int kindOf(const btCollisionObject* o) {
    return o->getUserIndex2();
}
inline int kindOf(const btBroadphaseProxy* p) {
    return kindOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return wantsPair(kindOf(a), kindOf(b));
    }
};

inline int kindBits(const BodyDesc& d) {
    int k = d.motion == BodyMotion::Static      ? StaticBit
            : d.motion == BodyMotion::Kinematic ? KinematicBit
                                                : DynamicBit;
    return d.trigger ? (k | TriggerBit) : k;
}
inline int layerBit(int layer) {
    return int(1u << (unsigned(layer) & 31u));
}
inline uint64_t pairKey(BodyId a, BodyId b) {
    return a < b ? (uint64_t(a.value) << 32 | b.value) : (uint64_t(b.value) << 32 | a.value);
}
inline BodyId idOf(const btCollisionObject* o) {
    return BodyId{uint32_t(o->getUserIndex())};
}

BuiltShape buildShape(const ShapeDesc& s, const Vec3& scale,
                      std::map<const TriangleMesh*, std::weak_ptr<MeshShape>>& cache);

} // namespace nh::physics_detail

namespace nh {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    physics_detail::Body* find(BodyId id);
    const physics_detail::Body* find(BodyId id) const;
    btTransform shapeTransform(const physics_detail::Body& b, const Vec3& position,
                               const Quat& rotation) const;
    void insert(physics_detail::Body& b, BodyId id);
    void detectTriggers();
    void detectCollisions();
    void forgetPairs(BodyId id, std::vector<TriggerEvent>* exits);
    void optimizeIfNeeded();

    // Declaration order is construction order: Bullet's pieces refer to each other.
    btDefaultCollisionConfiguration config;
    physics_detail::Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    physics_detail::PairFilter filter;

    std::vector<physics_detail::Body> bodies; // slot = low bits of the handle - 1
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
    std::map<const TriangleMesh*, std::weak_ptr<physics_detail::MeshShape>> meshes;
    int insertsSinceOptimize = 0;
    int settledAtOptimize = 0; // leaves in the broadphase's tree of resting bodies then

    std::vector<uint64_t> triggerPairs; // sorted; touching after the last step
    std::vector<uint64_t> contactPairs; // sorted; in contact after the last step
    std::vector<TriggerEvent> triggerEvents;
    std::vector<CollisionEvent> collisionEvents;
    unsigned rays = 0, sweeps = 0;
    std::vector<std::pair<const btDbvtNode*, btScalar>> rayStack; // reused by every ray cast
};

// Lets the raw-Bullet benchmark cast into the same scene.
struct PhysicsWorldAccess {
    static btDiscreteDynamicsWorld& bullet(PhysicsWorld& w) { return w.impl_->world; }
};

} // namespace nh
