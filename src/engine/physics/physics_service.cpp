/*
 * Keeps a PhysicsWorld in step with the game's colliders and rigidbodies. A frame begins with a
 * full sync of transforms and settings into the world. A fixed step syncs again, steps, writes
 * simulated poses back to the transforms and only then delivers trigger and collision events, so
 * handlers see the new poses. Between steps, queries refresh just the colliders that moved lately.
 * Handlers can disable colliders midway, so delivery compares body ids and the collider lists are
 * walked by index.
 */
#include "engine/physics/physics_service.h"

#include <algorithm>

#include "core/game_object.h"
#include "core/mesh.h"
#include "core/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace nh {

namespace {
// A collider that has not moved for this many sync rounds leaves the list checked before queries.
constexpr unsigned kMovingMemory = 120;

// A mesh collider waiting for its mesh is no error.
bool buildable(const BodyDesc& d) {
    return d.shape.kind != ShapeKind::Mesh || d.shape.mesh;
}

template <class F> void toEveryComponent(GameObject* obj, F&& call) {
    // An inactive or destroyed object gets no messages, but in a trigger pair the other object is
    // still told.
    if (!obj || obj->destroyed() || !obj->activeInHierarchy()) return;
    // By index: a handler may add components.
    for (size_t i = 0; i < obj->components().size(); ++i) {
        Component* c = obj->components()[i].get();
        if (!c->destroyed()) call(*c);
    }
}
} // namespace

PhysicsService::PhysicsService() : world_(std::make_unique<PhysicsWorld>()) {}

PhysicsService::~PhysicsService() {
    // Colliders may outlive the service; with service_ null, their later OnDisable() and
    // destructor do not call into it.
    for (Collider* c : colliders_) {
        c->service_ = nullptr;
        c->body_ = {};
        c->joined_ = false;
    }
}

PhysicsService* PhysicsService::current() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->service<PhysicsService>() : nullptr;
}

void PhysicsService::frameBegin(Runtime&) {
    world_->resetCounters();
    syncAll();
}

void PhysicsService::fixedStep(Runtime&, float dt) {
    // Transform changes must reach the bodies before the step, or writeBack() would overwrite them
    // with poses simulated from the old ones.
    syncAll();
    world_->step(dt);
    writeBack();
    // Taken before any handler runs: trigger handlers may add or remove bodies, and this list must
    // not change under the loop below.
    std::vector<CollisionEvent> collisions = world_->collisionEvents();
    deliverTriggers(world_->triggerEvents());
    for (const CollisionEvent& e : collisions) deliverCollision(e);
}

// ---------------------------------------------------------------- membership

void PhysicsService::join(Collider& c) {
    c.service_ = this;
    c.joined_ = true;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    BodyDesc d = c.describeBody();
    // A collider whose body cannot be built still joins, with an empty body_, so a later full sync
    // can build it once its settings change.
    c.body_ = buildable(d) ? world_->addBody(d) : BodyId{};
    c.setup_ = d;
    c.markSynced();
}

void PhysicsService::leave(Collider& c) {
    if (!c.joined_) return;
    // Goes first because it delivers or queues the trigger exits; forget() alone would drop them
    // silently.
    dropBody(c);
    forget(c);
}

// Out of the world; the trigger pairs it was in end here.
void PhysicsService::dropBody(Collider& c) {
    std::vector<TriggerEvent> exits;
    world_->removeBody(c.body_, &exits);
    c.body_ = {};
    // Exits caused by a handler go right after the event being delivered, in order: while entry 2
    // is delivered, two exits take places 3 and 4 and the old entry 3 moves to 5.
    size_t queueAt = deliveringIndex_ + 1;
    for (const TriggerEvent& e : exits) {
        if (!delivering_) {
            // No id check here: c.body_ was cleared above, so comparing ids would discard the
            // exit.
            deliverTrigger(e, false);
            continue;
        }
        bool cancelled = false;
        for (size_t i = deliveringIndex_ + 1; i < delivering_->size(); ++i) {
            TriggerEvent& pending = (*delivering_)[i].event;
            if (pending.enter && pending.a == e.a && pending.b == e.b) {
                // Its enter was never delivered: as far as the game knows the pair never met.
                pending.a = BodyId{};
                // The emptied id makes deliverTriggers() skip the entry. Erasing it instead would
                // shift the positions this loop and queueAt rely on.
                cancelled = true;
            }
        }
        if (!cancelled) delivering_->insert(delivering_->begin() + std::ptrdiff_t(queueAt++), {e, false});
    }
}

void PhysicsService::forget(Collider& c) {
    if (c.body_) world_->removeBody(c.body_);
    c.body_ = {};
    if (c.joined_) {
        // Constant-time removal: the last collider takes the freed slot. Removing A from A, B, C
        // leaves C, B with C's slot_ now 0. If c is itself the last, it is simply popped.
        Collider* last = colliders_.back();
        colliders_[c.slot_] = last;
        last->slot_ = c.slot_;
        colliders_.pop_back();
    }
    if (c.inMovingList_) moving_.erase(std::find(moving_.begin(), moving_.end(), &c));
    c.inMovingList_ = false;
    c.joined_ = false;
    c.service_ = nullptr;
}

void PhysicsService::addRigidbody(Rigidbody& r) {
    // A second registration is ignored, so a rigidbody is not synced and written back twice.
    if (std::find(rigidbodies_.begin(), rigidbodies_.end(), &r) == rigidbodies_.end())
        rigidbodies_.push_back(&r);
}

void PhysicsService::removeRigidbody(Rigidbody& r) {
    rigidbodies_.erase(std::remove(rigidbodies_.begin(), rigidbodies_.end(), &r), rigidbodies_.end());
}

std::shared_ptr<const TriangleMesh> PhysicsService::triangles(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = meshes_.find(mesh.get());
    // The key is a raw address, which a new mesh may reuse once the old one is freed, so the weak
    // pointer must still lock to this very mesh before the cached triangles count.
    if (it != meshes_.end() && it->second.first.lock() == mesh) return it->second.second;
    auto t = std::make_shared<TriangleMesh>();
    t->vertices = mesh->vertices;
    t->indices = mesh->indices;
    // Each miss also clears out entries whose mesh is gone, so the cache does not keep triangles
    // of freed meshes.
    for (auto i = meshes_.begin(); i != meshes_.end();)
        i = i->second.first.expired() ? meshes_.erase(i) : std::next(i);
    meshes_[mesh.get()] = {mesh, t};
    return t;
}

// ---------------------------------------------------------------- following transforms

void PhysicsService::rebuild(Collider& c) {
    BodyDesc d = c.describeBody();
    // Refused (a mesh collider without a mesh, a broken shape): out of the world until its
    // settings change again.
    if (!buildable(d))
        dropBody(c);
    else if (!c.body_)
        c.body_ = world_->addBody(d);
    else if (!world_->updateBody(c.body_, d))
        dropBody(c);
    // Recorded even when the body was refused, so that full syncs compare against the refused
    // settings and do not retry them unchanged.
    c.setup_ = d;
    c.markSynced();
}

void PhysicsService::sync(Collider& c, bool full) {
    Transform& t = c.transform();
    const bool moved = t.version() != c.seenVersion_;
    if (full) {
        // Only a full sync looks at settings. The rebuild reads the transform too, so no separate
        // pose update is needed after it.
        if (c.isTrigger != c.setup_.trigger || c.gameObject()->layer != c.setup_.layer ||
            c.motion() != c.setup_.motion || !(c.shape() == c.setup_.shape))
            return rebuild(c);
    }
    if (!moved) return;
    c.lastMoved_ = syncRounds_;
    if (!c.inMovingList_) {
        moving_.push_back(&c);
        c.inMovingList_ = true;
    }
    if (!c.body_) return;
    // setPose() takes no scale, so a changed scale needs the body described afresh.
    if (c.bodyScale() != c.setup_.scale) return rebuild(c);
    Vec3 p = t.position();
    Quat q = c.bodyRotation();
    // A kinematic rigidbody driven by its transform travels (and pushes); anything else jumps.
    const bool travels = c.setup_.motion == BodyMotion::Kinematic && c.rigidbody_;
    world_->setPose(c.body_, p, q, !travels);
    c.setup_.position = p;
    c.setup_.rotation = q;
    c.markSynced();
}

void PhysicsService::syncRigidbody(Rigidbody& r) {
    // Mass and gravity are applied to the existing body when they change, without a rebuild;
    // sync() does not compare them.
    if (r.mass == r.appliedMass_ && r.useGravity == r.appliedGravity_) return;
    r.appliedMass_ = r.mass;
    r.appliedGravity_ = r.useGravity;
    if (Collider* c = r.collider()) {
        world_->setMass(c->body(), r.mass);
        world_->setGravityEnabled(c->body(), r.useGravity);
    }
}

void PhysicsService::syncAll() {
    ++syncRounds_;
    for (Rigidbody* r : rigidbodies_) syncRigidbody(*r);
    // By index: a rebuild can deliver trigger exits, and their handlers can switch colliders off.
    for (size_t i = 0; i < colliders_.size(); ++i) sync(*colliders_[i], true);
    moving_.erase(std::remove_if(moving_.begin(), moving_.end(),
                                 [this](Collider* c) {
                                     // A collider last moved in round 100 stays listed through
                                     // round 220 and goes in round 221. Clearing its flag lets the
                                     // next move list it again.
                                     bool stale = syncRounds_ - c->lastMoved_ > kMovingMemory;
                                     if (stale) c->inMovingList_ = false;
                                     return stale;
                                 }),
                  moving_.end());
}

// Cheaper than syncAll(): it follows transforms only, so a change of settings alone waits for the
// next full sync, as does a collider off the list that starts to move.
void PhysicsService::syncMoving(const Collider* rider) {
    for (size_t i = 0; i < moving_.size(); ++i) sync(*moving_[i], false);
    // What a character stands in (a lift it is parented to) must be where it is now.
    if (rider)
        for (Transform* t = rider->transform().parent(); t; t = t->parent())
            for (Collider* c : t->gameObject()->getComponents<Collider>())
                if (c->joined_ && c->service_ == this) sync(*c, false);
}

void PhysicsService::writeBack() {
    for (Rigidbody* r : rigidbodies_) {
        Collider* c = r->collider();
        if (!c) continue;
        // Other bodies follow their transforms and are not read back, unless moved_ is set, which
        // is good for one write-back.
        if (c->setup_.motion != BodyMotion::Dynamic && !r->moved_) continue;
        r->moved_ = false;
        c->transform().setPositionAndRotation(world_->position(c->body()), world_->rotation(c->body()));
        // Otherwise the next sync would send the simulated pose back to the world as a jump.
        c->markSynced();
    }
}

// ---------------------------------------------------------------- events

void PhysicsService::deliverTriggers(const std::vector<TriggerEvent>& events) {
    std::vector<PendingTrigger> queue;
    // Events from the step have their body ids checked on delivery; exits that dropBody() inserts
    // later do not.
    for (const TriggerEvent& e : events) queue.push_back({e, true});
    delivering_ = &queue;
    for (deliveringIndex_ = 0; deliveringIndex_ < queue.size(); ++deliveringIndex_) {
        // Copied out, since a handler can make dropBody() insert into the queue and move its
        // storage.
        PendingTrigger p = queue[deliveringIndex_];
        if (p.event.a) deliverTrigger(p.event, p.checkBodies);
    }
    delivering_ = nullptr;
}

void PhysicsService::deliverTrigger(const TriggerEvent& e, bool checkBodies) {
    auto* a = static_cast<Collider*>(e.userA);
    auto* b = static_cast<Collider*>(e.userB);
    if (!a || !b) return;
    // A handler earlier in this delivery may have taken either out of the world.
    if (checkBodies && (a->body_ != e.a || b->body_ != e.b)) return;
    if (a->gameObject() == b->gameObject()) return;
    toEveryComponent(a->gameObject(),
                     [&](Component& c) { e.enter ? c.OnTriggerEnter(*b) : c.OnTriggerExit(*b); });
    // Not checked again after a's handlers: if they took a collider out during an enter, the exit
    // is queued behind this event, so b has to hear of the enter first.
    toEveryComponent(b->gameObject(),
                     [&](Component& c) { e.enter ? c.OnTriggerEnter(*a) : c.OnTriggerExit(*a); });
}

void PhysicsService::deliverCollision(const CollisionEvent& e) {
    auto* a = static_cast<Collider*>(e.userA);
    auto* b = static_cast<Collider*>(e.userB);
    if (!a || !b || a->body_ != e.a || b->body_ != e.b || a->gameObject() == b->gameObject()) return;
    // A character controller bumps into things without collision messages.
    if (dynamic_cast<CharacterController*>(a) || dynamic_cast<CharacterController*>(b)) return;
    Collision forA{b, e.contacts, e.relativeVelocity};
    // The event is given from a's side, so b's copy is reversed: a relative velocity of (0,-3,0)
    // for a becomes (0,3,0) for b, and the contact normals flip likewise.
    Collision forB{a, e.contacts, -e.relativeVelocity};
    for (ContactPoint& p : forB.contacts) p.normal = -p.normal;
    toEveryComponent(a->gameObject(), [&](Component& c) { c.OnCollisionEnter(forA); });
    // a's handlers may have removed or replaced b's body, and then b gets no message although a
    // was told.
    if (b->body_ != e.b) return;
    toEveryComponent(b->gameObject(), [&](Component& c) { c.OnCollisionEnter(forB); });
}

} // namespace nh
