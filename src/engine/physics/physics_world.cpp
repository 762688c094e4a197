// Bodies of the physics world: adding, changing, removing, and moving them.
#include <algorithm>

#include "core/log.h"
#include "engine/physics/world_impl.h"

namespace nh::physics_detail {

// Triggers take the middle branch: a static side there must itself be a trigger. A static trigger
// and a dynamic solid pass, while a moving trigger and a static wall fail. Two kinematic solids
// reach the last line without a dynamic bit and fail too.
bool wantsPair(int a, int b) {
    const bool staticA = a & StaticBit, staticB = b & StaticBit;
    if (staticA && staticB) return false;
    const bool triggerA = a & TriggerBit, triggerB = b & TriggerBit;
    if (triggerA || triggerB) return !(staticA && !triggerA) && !(staticB && !triggerB);
    return ((a | b) & DynamicBit) != 0;
}

// Returning false skips Bullet's narrow phase for the pair, so triggers never get contact
// manifolds. The overlapping pair itself still stays in the broadphase's cache.
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if ((kindOf(a) | kindOf(b)) & TriggerBit) return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

namespace {
bool finiteDesc(const BodyDesc& d) {
    return math::finite(d.position) && math::finite(d.rotation) && math::finite(d.scale) &&
           finiteShape(d.shape) && finite(d.mass);
}
// The low 20 bits hold the slot plus one, so slot 0 still gives a non-zero handle; the upper 12
// hold the generation. Slot 4 in generation 3 becomes (3 << 20) | 5.
BodyId makeId(uint32_t slot, uint32_t generation) {
    return BodyId{(generation << 20) | (slot + 1)};
}
} // namespace

} // namespace nh::physics_detail

namespace nh {

using namespace physics_detail;

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // With a callback set, Bullet asks it about each new overlap instead of comparing the group
    // and mask given to addRigidBody.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static bodies sleep; only what moves needs its bounds refreshed each step.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world only borrows the rigid bodies, so they must leave it before their owners free
    // them. Dead slots have no rigid body left.
    for (auto& b : bodies)
        if (b.alive) world.removeRigidBody(b.rigid.get());
}

// Undoes makeId. A freed slot fails the alive test, and a reused one fails the generation test, so
// an old handle never reaches the slot's new occupant.
Body* PhysicsWorld::Impl::find(BodyId id) {
    uint32_t slot = (id.value & 0xfffffu) - 1;
    if (!id || slot >= bodies.size()) return nullptr;
    Body& b = bodies[slot];
    return b.alive && b.generation == (id.value >> 20) ? &b : nullptr;
}
const Body* PhysicsWorld::Impl::find(BodyId id) const {
    return const_cast<Impl*>(this)->find(id);
}

// Bullet places the shape's own frame, which may sit away from the body's origin, so the offset is
// rotated and added. Position (2,0,0), a 90 degree turn about Z and offset (0,1,0) give (1,0,0).
// position() reverses this.
btTransform PhysicsWorld::Impl::shapeTransform(const Body& b, const Vec3& position,
                                               const Quat& rotation) const {
    btTransform t(bt(glm::normalize(rotation)), bt(position));
    t.setOrigin(t(b.built.offset));
    return t;
}

// Builds the Bullet body from b.desc and puts it in the world under handle `id`.
void PhysicsWorld::Impl::insert(Body& b, BodyId id) {
    const BodyDesc& d = b.desc;
    b.built = buildShape(d.shape, d.scale, meshes);
    const bool dynamic = d.motion == BodyMotion::Dynamic;
    // Bullet takes zero mass to mean immovable, so a dynamic body gets at least a gram, even when
    // its description says 0 or less.
    btScalar mass = dynamic ? std::max(d.mass, 1e-3f) : 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) b.built.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.built.shape.get(), inertia);
    info.m_startWorldTransform = shapeTransform(b, d.position, d.rotation);
    info.m_friction = 0.6f;
    b.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.rigid;
    int flags = rb.getCollisionFlags();
    // The zero mass made Bullet mark the body static in its constructor; that flag has to go
    // before the kinematic one is set.
    if (d.motion == BodyMotion::Kinematic)
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (d.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    // Must come before addRigidBody, which gives world gravity to any dynamic body without this
    // flag.
    if (dynamic && !d.gravity) rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (dynamic) {
        // Small fast bodies (a raindrop, a thrown item) would pass through a floor between two
        // steps: sweep a sphere inside the shape whenever a step moves it more than that sphere.
        btVector3 centre;
        btScalar radius = 0;
        b.built.shape->getBoundingSphere(centre, radius);
        // Both values are half the bounding radius: at 0.2 m, a step longer than 0.1 m is swept
        // with a 0.1 m sphere.
        rb.setCcdSweptSphereRadius(radius * 0.5f);
        rb.setCcdMotionThreshold(radius * 0.5f);
    }
    // Set the handle, kind bits and user pointer before the body joins the world, because joining
    // can already form pairs and call the filter.
    rb.setUserIndex(int(id.value));
    rb.setUserIndex2(kindBits(d));
    rb.setUserPointer(d.user);
    world.addRigidBody(&rb, layerBit(d.layer), kAllLayers);
    // Comes after addRigidBody, which sets an activation state of its own for static bodies.
    // Kinematic bodies must stay awake so that their moves are noticed.
    if (!dynamic)
        rb.setActivationState(d.motion == BodyMotion::Kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (!dynamic) world.updateSingleAabb(&rb);
    // The pose in the description wins over a movePose still waiting for the step.
    b.pendingMove = false;
    ++insertsSinceOptimize;
}

// A tree grown by inserting many boxes one by one casts rays far slower than a rebuilt one. Bodies
// are inserted when added, and again when Bullet moves resting ones into its tree of still
// bodies a couple of steps later; either way, rebuild once many have come in.
void PhysicsWorld::Impl::optimizeIfNeeded() {
    const int settled = broadphase.m_sets[1].m_leaves;
    const int changed = std::max(insertsSinceOptimize, std::abs(settled - settledAtOptimize));
    // Rebuilds once at least 16 leaves and an eighth of the live bodies have changed. With 200
    // bodies, 24 changes give 192 and wait; 25 give 200 and rebuild.
    if (changed < 16 || size_t(changed) * 8 < live) return;
    broadphase.optimize();
    // Bullet would otherwise go on reinserting resting leaves one by one for many steps, which
    // undoes the rebuild.
    broadphase.m_fixedleft = 0;
    insertsSinceOptimize = 0;
    settledAtOptimize = settled;
}

// Pair keys hold `a` in the high half and `b` in the low one. Call this while the body is still
// alive, or find() would return null and its exit would lose the user pointer. Contact pairs are
// dropped without an event, and so are trigger pairs when `exits` is null.
void PhysicsWorld::Impl::forgetPairs(BodyId id, std::vector<TriggerEvent>* exits) {
    auto involves = [id](uint64_t k) { return uint32_t(k >> 32) == id.value || uint32_t(k) == id.value; };
    for (uint64_t k : triggerPairs)
        if (involves(k) && exits) {
            BodyId a{uint32_t(k >> 32)}, b{uint32_t(k)};
            const Body* ba = find(a);
            const Body* bb = find(b);
            exits->push_back({a, b, ba ? ba->desc.user : nullptr, bb ? bb->desc.user : nullptr, false});
        }
    triggerPairs.erase(std::remove_if(triggerPairs.begin(), triggerPairs.end(), involves),
                       triggerPairs.end());
    contactPairs.erase(std::remove_if(contactPairs.begin(), contactPairs.end(), involves),
                       contactPairs.end());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Every refusal comes before a slot is taken, so a refused body leaves nothing behind. Freed slots
// are reused first, last freed first, and keep the generation removeBody gave them.
BodyId PhysicsWorld::addBody(const BodyDesc& desc) {
    if (!finiteDesc(desc)) {
        refuse("body");
        return {};
    }
    if (desc.shape.kind == ShapeKind::Mesh && !validMesh(desc.shape)) {
        log::warning("physics: refused a mesh shape without valid triangles");
        return {};
    }
    uint32_t slot;
    if (!impl_->freeSlots.empty()) {
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        slot = uint32_t(impl_->bodies.size());
        impl_->bodies.emplace_back();
    }
    Body& b = impl_->bodies[slot];
    b.desc = desc;
    if (desc.shape.kind == ShapeKind::Mesh && desc.motion == BodyMotion::Dynamic) {
        log::warning("physics: a mesh shape cannot be simulated; it is kinematic instead");
        // Changes the stored copy only; insert reads that copy, so the caller's description stays
        // as it was.
        b.desc.motion = BodyMotion::Kinematic;
    }
    b.alive = true;
    ++impl_->live;
    BodyId id = makeId(slot, b.generation);
    impl_->insert(b, id);
    return id;
}

// Builds a new Bullet body in the same slot. The handle and the recorded trigger and contact pairs
// stay, so an update alone reports no exits. A refused description leaves the old body untouched.
bool PhysicsWorld::updateBody(BodyId id, const BodyDesc& desc) {
    Body* b = impl_->find(id);
    if (!b) return false;
    if (!finiteDesc(desc)) {
        refuse("body");
        return false;
    }
    if (desc.shape.kind == ShapeKind::Mesh && !validMesh(desc.shape)) {
        log::warning("physics: refused a mesh shape without valid triangles");
        return false;
    }
    // Read now, because insert replaces the Bullet body and the new one starts at rest.
    btVector3 v = b->rigid->getLinearVelocity(), w = b->rigid->getAngularVelocity();
    const bool wasDynamic = b->desc.motion == BodyMotion::Dynamic;
    impl_->world.removeRigidBody(b->rigid.get());
    b->desc = desc;
    if (desc.shape.kind == ShapeKind::Mesh && desc.motion == BodyMotion::Dynamic)
        b->desc.motion = BodyMotion::Kinematic;
    impl_->insert(*b, id);
    if (wasDynamic && b->desc.motion == BodyMotion::Dynamic) {
        b->rigid->setLinearVelocity(v);
        b->rigid->setAngularVelocity(w);
    }
    return true;
}

void PhysicsWorld::removeBody(BodyId id, std::vector<TriggerEvent>* exits) {
    Body* b = impl_->find(id);
    if (!b) return;
    // Order matters: exits need the live description, and the Bullet body must leave the world
    // before it is freed, with its shape going last.
    impl_->forgetPairs(id, exits);
    impl_->world.removeRigidBody(b->rigid.get());
    b->rigid.reset();
    b->built = {};
    b->desc = {};
    b->alive = false;
    // Runs from 1 to 4095 and back to 1, which fits the handle's 12 bits and skips 0.
    b->generation = b->generation % 4095 + 1;
    --impl_->live;
    impl_->freeSlots.push_back((id.value & 0xfffffu) - 1);
}

bool PhysicsWorld::contains(BodyId id) const {
    return impl_->find(id) != nullptr;
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->live;
}
void* PhysicsWorld::user(BodyId id) const {
    const Body* b = impl_->find(id);
    return b ? b->desc.user : nullptr;
}
BodyMotion PhysicsWorld::motion(BodyId id) const {
    const Body* b = impl_->find(id);
    return b ? b->desc.motion : BodyMotion::Static;
}

// Takes the rotated offset off again: a shape at (1,0,0) whose offset turned into (-1,0,0) belongs
// to a body at (2,0,0).
Vec3 PhysicsWorld::position(BodyId id) const {
    const Body* b = impl_->find(id);
    if (!b) return Vec3(0);
    const btTransform& t = b->rigid->getWorldTransform();
    return nhv(t.getOrigin() - t.getBasis() * b->built.offset);
}

Quat PhysicsWorld::rotation(BodyId id) const {
    const Body* b = impl_->find(id);
    return b ? nhq(b->rigid->getWorldTransform().getRotation()) : Quat(1, 0, 0, 0);
}

bool PhysicsWorld::setPose(BodyId id, const Vec3& position, const Quat& rotation, bool teleport) {
    Body* b = impl_->find(id);
    if (!b) return false;
    if (!math::finite(position) || !math::finite(rotation)) {
        refuse("pose");
        return false;
    }
    btTransform t = impl_->shapeTransform(*b, position, rotation);
    b->rigid->setWorldTransform(t);
    // A kinematic body's step velocity comes from its interpolation transform to its world one.
    if (teleport || b->desc.motion != BodyMotion::Kinematic) b->rigid->setInterpolationWorldTransform(t);
    b->pendingMove = false;
    b->desc.position = position;
    b->desc.rotation = rotation;
    if (b->desc.motion == BodyMotion::Dynamic) b->rigid->activate(true);
    // Refreshes the bounding box at once, so queries made before the next step find the body in
    // its new place.
    impl_->world.updateSingleAabb(b->rigid.get());
    return true;
}

// Only stores the target: position() keeps giving the old pose until the step, and a later call
// replaces an earlier one.
bool PhysicsWorld::movePose(BodyId id, const Vec3& position, const Quat& rotation) {
    Body* b = impl_->find(id);
    if (!b) return false;
    if (!math::finite(position) || !math::finite(rotation)) {
        refuse("move");
        return false;
    }
    b->moveTarget = impl_->shapeTransform(*b, position, rotation);
    b->pendingMove = true;
    return true;
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    const Body* b = impl_->find(id);
    return b ? nhv(b->rigid->getLinearVelocity()) : Vec3(0);
}

bool PhysicsWorld::setVelocity(BodyId id, const Vec3& v) {
    Body* b = impl_->find(id);
    if (!b) return false;
    if (!math::finite(v)) {
        refuse("velocity");
        return false;
    }
    if (b->desc.motion != BodyMotion::Dynamic) return false;
    b->rigid->setLinearVelocity(bt(v));
    b->rigid->activate(true);
    return true;
}

// Forces add up over several calls before a step. The body is woken because a sleeping one would
// not move.
bool PhysicsWorld::addForce(BodyId id, const Vec3& force) {
    Body* b = impl_->find(id);
    if (!b) return false;
    if (!math::finite(force)) {
        refuse("force");
        return false;
    }
    if (b->desc.motion != BodyMotion::Dynamic) return false;
    b->rigid->applyCentralForce(bt(force));
    b->rigid->activate(true);
    return true;
}

bool PhysicsWorld::setGravityEnabled(BodyId id, bool on) {
    Body* b = impl_->find(id);
    if (!b) return false;
    b->desc.gravity = on;
    btRigidBody& rb = *b->rigid;
    if (on)
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b->desc.motion == BodyMotion::Dynamic) {
        // The flag alone only stops Bullet from handing out world gravity later; the acceleration
        // already stored in the body has to be changed as well.
        rb.setGravity(on ? impl_->world.getGravity() : btVector3(0, 0, 0));
        rb.activate(true);
    }
    return true;
}

bool PhysicsWorld::setMass(BodyId id, float kilograms) {
    Body* b = impl_->find(id);
    if (!b) return false;
    if (!finite(kilograms)) {
        refuse("mass");
        return false;
    }
    b->desc.mass = kilograms;
    if (b->desc.motion != BodyMotion::Dynamic) return true;
    btScalar m = std::max(kilograms, 1e-3f);
    btVector3 inertia(0, 0, 0);
    // Inertia grows with mass, so it is worked out again from the shape; otherwise the body would
    // keep turning as if it had its old mass.
    b->built.shape->calculateLocalInertia(m, inertia);
    b->rigid->setMassProps(m, inertia);
    b->rigid->updateInertiaTensor();
    b->rigid->activate(true);
    return true;
}

Vec3 PhysicsWorld::gravity() const {
    return nhv(impl_->world.getGravity());
}

} // namespace nh
