// Stepping the world, and the trigger and collision events read off each step.
#include <algorithm>
#include <cmath>

#include "engine/physics/world_impl.h"

namespace nh::physics_detail {
namespace {

// Contacts closer than this count as touching: resting contacts hover within it.
constexpr btScalar kTouchSlop = 0.005f;

// Records whether a pair really touches. Points with a positive distance are near misses and leave
// the flag alone; a distance of exactly 0 counts.
struct TouchTest : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
    bool touching = false;
};

} // namespace
} // namespace nh::physics_detail

namespace nh {

using namespace physics_detail;

void PhysicsWorld::step(float dt) {
    // Cleared before the checks, so a refused or zero step reports no events instead of repeating
    // the last ones. The remembered pairs stay, and the next real step compares against them.
    impl_->triggerEvents.clear();
    impl_->collisionEvents.clear();
    if (!std::isfinite(dt)) {
        refuse("time step");
        return;
    }
    if (dt <= 0) return;
    impl_->optimizeIfNeeded();
    for (auto& b : impl_->bodies) {
        if (!b.alive) continue;
        // Taken before the solver runs, so collision events can tell the speed of approach rather
        // than what is left after the impact.
        b.velocityBefore = b.rigid->getLinearVelocity();
        if (!b.pendingMove) continue;
        b.pendingMove = false;
        if (b.desc.motion == BodyMotion::Kinematic) {
            // Bullet derives the kinematic velocity from the last and the new transform.
            b.rigid->setWorldTransform(b.moveTarget);
        } else {
            // Other bodies jump to the target: the interpolation transform follows so that no
            // motion is made up from the jump, a sleeping body is woken, and its broadphase box is
            // refreshed.
            b.rigid->setWorldTransform(b.moveTarget);
            b.rigid->setInterpolationWorldTransform(b.moveTarget);
            b.rigid->activate(true);
            impl_->world.updateSingleAabb(b.rigid.get());
        }
        const btTransform& t = b.moveTarget;
        // The target is the transform of the shape's centre, so the rotated offset is taken off to
        // get the body's position. An unrotated target at (0,3,0) with offset (0,1,0) gives
        // (0,2,0).
        b.desc.position = nhv(t.getOrigin() - t.getBasis() * b.built.offset);
        b.desc.rotation = nhq(t.getRotation());
    }
    // Zero substeps makes Bullet advance once by exactly `dt` instead of splitting time into fixed
    // steps.
    impl_->world.stepSimulation(dt, 0);
    // Bring the pair list up to date with where bodies ended, so triggers react this step.
    impl_->world.updateAabbs();
    impl_->world.computeOverlappingPairs();
    impl_->detectTriggers();
    impl_->detectCollisions();
    impl_->optimizeIfNeeded();
}

// Tests each overlapping pair with a trigger exactly, then compares the sorted result with the
// last step's. Pairs that went from {A,B} to {B,C} give an exit for A and an enter for C, and
// nothing for B.
void PhysicsWorld::Impl::detectTriggers() {
    std::vector<uint64_t> now;
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& p = pairs[i];
        if (!((kindOf(p.m_pProxy0) | kindOf(p.m_pProxy1)) & TriggerBit)) continue;
        // The cache can hold pairs whose boxes no longer overlap until it is cleaned.
        if (!TestAabbAgainstAabb2(p.m_pProxy0->m_aabbMin, p.m_pProxy0->m_aabbMax, p.m_pProxy1->m_aabbMin,
                                  p.m_pProxy1->m_aabbMax))
            continue;
        auto* a = static_cast<btCollisionObject*>(p.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p.m_pProxy1->m_clientObject);
        TouchTest touch;
        world.contactPairTest(a, b, touch);
        if (touch.touching) now.push_back(pairKey(idOf(a), idOf(b)));
    }
    // set_difference needs sorted input, and removing repeats keeps each pair to one event.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    auto emit = [this](uint64_t k, bool enter) {
        // Undoes pairKey: the smaller id is in the high 32 bits, so ids 3 and 7 come out as a = 3,
        // b = 7 in either order. Both bodies must still be found, as the results are used
        // unchecked.
        BodyId a{uint32_t(k >> 32)}, b{uint32_t(k)};
        triggerEvents.push_back({a, b, find(a)->desc.user, find(b)->desc.user, enter});
    };
    std::vector<uint64_t> diff;
    std::set_difference(triggerPairs.begin(), triggerPairs.end(), now.begin(), now.end(),
                        std::back_inserter(diff));
    // Exits are queued before enters.
    for (uint64_t k : diff) emit(k, false);
    diff.clear();
    std::set_difference(now.begin(), now.end(), triggerPairs.begin(), triggerPairs.end(),
                        std::back_inserter(diff));
    for (uint64_t k : diff) emit(k, true);
    triggerPairs = std::move(now);
}

// Reports only contacts that begin in this step. Pairs already in `contactPairs` stay remembered
// but give no new event until they have separated.
void PhysicsWorld::Impl::detectCollisions() {
    struct Touch {
        uint64_t key;
        const btPersistentManifold* manifold;
    };
    std::vector<Touch> now;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int c = 0; c < m->getNumContacts() && !touching; ++c)
            touching = m->getContactPoint(c).getDistance() <= kTouchSlop;
        if (touching) now.push_back({pairKey(idOf(m->getBody0()), idOf(m->getBody1())), m});
    }
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    std::vector<uint64_t> keys;
    for (size_t i = 0; i < now.size(); ++i) {
        const Touch& t = now[i];
        if (!keys.empty() && keys.back() == t.key) continue; // several manifolds of one pair: the first tells
        // Stored before the check for old contacts; otherwise a lasting contact would drop out of
        // the list and be reported again one step later.
        keys.push_back(t.key);
        if (std::binary_search(contactPairs.begin(), contactPairs.end(), t.key)) continue;
        BodyId a{uint32_t(t.key >> 32)}, b{uint32_t(t.key)};
        const Body* ba = find(a);
        const Body* bb = find(b);
        // The key orders bodies by id, the manifold by Bullet's own order. Where they differ the
        // normals are negated, so they always point from b towards a, matching the velocity of a
        // relative to b.
        const bool flipped = idOf(t.manifold->getBody0()) != a;
        CollisionEvent e{
            a, b, ba->desc.user, bb->desc.user, {}, nhv(ba->velocityBefore - bb->velocityBefore)};
        for (int c = 0; c < t.manifold->getNumContacts(); ++c) {
            const btManifoldPoint& p = t.manifold->getContactPoint(c);
            // One close point is enough for the pair to count, so its other points may still be
            // too far apart and are left out.
            if (p.getDistance() > kTouchSlop) continue;
            // Bullet's normal points from body1 towards body0.
            btVector3 n = flipped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            e.contacts.push_back(
                {nhv((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f), nhv(n), float(p.getDistance())});
        }
        // Puts the deepest contact first, as overlap has negative separation; equal depths keep
        // Bullet's order.
        std::stable_sort(
            e.contacts.begin(), e.contacts.end(),
            [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; });
        collisionEvents.push_back(std::move(e));
    }
    contactPairs = std::move(keys);
}

const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const {
    return impl_->triggerEvents;
}
const std::vector<CollisionEvent>& PhysicsWorld::collisionEvents() const {
    return impl_->collisionEvents;
}

} // namespace nh
