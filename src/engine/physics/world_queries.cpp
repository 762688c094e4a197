// Ray casts, shape sweeps and penetration tests against the physics world.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/world_impl.h"

namespace nh::physics_detail {
namespace {

// The layer sits in the proxy's group bits, so a mask matches when it shares a bit with them.
// Triggers are turned away even on a wanted layer, which keeps them out of rays, sweeps and
// penetration tests alike.
bool queryable(const btBroadphaseProxy* p, uint32_t layerMask) {
    return (uint32_t(p->m_collisionFilterGroup) & layerMask) != 0 && !(kindOf(p) & TriggerBit);
}

// Nearest hit on the wanted layers, triggers skipped.
struct NearestRay : btCollisionWorld::RayResultCallback {
    explicit NearestRay(uint32_t mask) : mask(mask) {
        // Picks Bullet's GJK convex cast over its default subsimplex cast for rays against convex
        // shapes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return queryable(p, mask); }
    // The returned fraction becomes Bullet's new limit, so later candidates must be nearer.
    // Normals that arrive in the object's local space are rotated into world space.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    uint32_t mask;
    btVector3 normal{0, 0, 0};
};

// Keeps the nearest hit of a moving convex shape, leaving out one ignored object and, on request,
// surfaces the motion does not press into. `dir` must be a unit vector, since the separation test
// compares a cosine.
struct NearestSweep : btCollisionWorld::ConvexResultCallback {
    NearestSweep(uint32_t mask, const btCollisionObject* ignore, const btVector3& dir, bool skipSeparating)
        : mask(mask), ignore(ignore), dir(dir), skipSeparating(skipSeparating) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != ignore && queryable(p, mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // The world normal is needed before filtering. Moving along (1,0,0) over a floor with
        // normal (0,1,0) gives a dot of 0, above -0.001, so the floor is skipped; moving straight
        // down gives -1 and counts.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Touching a surface while leaving it or gliding along it is no hit for a mover.
        if (skipSeparating && n.dot(dir) > -1e-3f) return m_closestHitFraction;
        // Returning the old fraction leaves the search window as it was, so a rejected surface
        // cannot hide a later one. On a tie the first hit stays.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = n;
        // Despite its name, Bullet fills this field in world space for convex sweeps, so unlike
        // the normal it needs no transform.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
    uint32_t mask;
    const btCollisionObject* ignore;
    btVector3 dir;
    bool skipSeparating;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

// Sums, per object touched, the deepest push needed to separate the probe from it.
struct PenetrationProbe : btCollisionWorld::ContactResultCallback {
    PenetrationProbe(uint32_t mask, const btCollisionObject* probe, const btCollisionObject* ignore)
        : mask(mask), probe(probe), ignore(ignore) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != ignore && p->m_clientObject != probe && queryable(p, mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Points that are apart or just touching need no push, so an object with only such points
        // never enters `deepest`.
        if (cp.getDistance() >= 0) return 0;
        const bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        // Bullet's normal points from B towards A. Negating it when the probe is B makes it always
        // point out of the object and towards the probe.
        btVector3 n = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        btScalar depth = -cp.getDistance();
        // One entry per object stops several contacts of one surface from adding up: a box sunk
        // 0.1 into a floor at four corners yields 0.1, not 0.4.
        for (auto& d : deepest)
            if (d.object == other) {
                if (depth > d.depth) d = {other, n, depth};
                return 0;
            }
        deepest.push_back({other, n, depth});
        return 0;
    }
    struct Deepest {
        const btCollisionObject* object;
        btVector3 normal;
        btScalar depth;
    };
    uint32_t mask;
    const btCollisionObject* probe;
    const btCollisionObject* ignore;
    std::vector<Deepest> deepest;
};

// A ray walked front to back through the broadphase trees, skipping every box that starts
// beyond the nearest hit so far. Boxes and spheres are hit exactly; other shapes go to Bullet.
struct RayWalk {
    // `dir` must have unit length, because `best` and each hit distance are measured along it in
    // world units. `best` starts at the full length, so nothing past the ray's end is accepted.
    RayWalk(const btVector3& from, const btVector3& dir, btScalar length, uint32_t mask)
        : from(from), dir(dir), length(length), best(length), mask(mask) {
        // A zero component gets a huge inverse instead of a division by zero. An origin between
        // the two planes then gets a range of about minus to plus 1e18, which limits nothing; one
        // outside gets two huge values of the same sign, which miss.
        for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    }

    // Distance along the ray where it enters the box, or a negative number if it misses it.
    btScalar enter(const btDbvtVolume& v) const {
        // Starting `t1` at `best` prunes as well as clips. A box spanning x 2 to 4, seen from x 0
        // along +x, returns 2, but once `best` is 1.5 it returns -1. An origin inside the box
        // returns 0.
        btScalar t0 = 0, t1 = best;
        for (int i = 0; i < 3; ++i) {
            btScalar a = (v.Mins()[i] - from[i]) * inv[i], b = (v.Maxs()[i] - from[i]) * inv[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return -1;
        }
        return t0;
    }

    // May be called for several trees in turn on one ray: `best` carries over, so hits in an
    // earlier tree prune the later ones. The stack is the caller's and is cleared here, which
    // saves an allocation per ray.
    void walk(const btDbvtNode* root, std::vector<std::pair<const btDbvtNode*, btScalar>>& stack) {
        if (!root || enter(root->volume) < 0) return;
        stack.clear();
        stack.push_back({root, 0});
        while (!stack.empty()) {
            auto [node, t] = stack.back();
            stack.pop_back();
            // `best` may have shrunk since this node was pushed, so its entry distance is checked
            // again.
            if (t > best) continue;
            if (node->isleaf()) {
                test(static_cast<btBroadphaseProxy*>(node->data));
                continue;
            }
            btScalar t0 = enter(node->childs[0]->volume), t1 = enter(node->childs[1]->volume);
            const btDbvtNode* near = node->childs[0];
            const btDbvtNode* far = node->childs[1];
            // Makes `near` the child entered first, or the only one hit. With t0 = -1 and t1 = 5
            // the swap leaves child 1 as `near` at 5 and `far` at -1, which is not pushed.
            if (t1 >= 0 && (t0 < 0 || t1 < t0)) {
                std::swap(near, far);
                std::swap(t0, t1);
            }
            // The far child goes in first so that the near one is popped next; a hit there can
            // then rule out the far one.
            if (t1 >= 0) stack.push_back({far, t1});
            if (t0 >= 0) stack.push_back({near, t0});
        }
    }

    void test(btBroadphaseProxy* proxy) {
        if (!queryable(proxy, mask)) return;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& t = object->getWorldTransform();
        switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return box(object, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t);
        case SPHERE_SHAPE_PROXYTYPE:
            return sphere(object, static_cast<const btSphereShape*>(shape)->getRadius(), t);
        default:
            return bullet(object, shape, t);
        }
    }

    // Rays starting inside a box or sphere do not hit it.
    void box(const btCollisionObject* object, const btVector3& half, const btTransform& t) {
        // The ray is taken into the box's own space, where its faces are axis aligned. The
        // transform is rigid, so distances along the ray stay the same, and the transposed basis
        // is the inverse rotation.
        btVector3 o = t.invXform(from), d = t.getBasis().transpose() * dir;
        btScalar t0 = -BT_LARGE_FLOAT, t1 = BT_LARGE_FLOAT;
        int axis = 0;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to a pair of faces either misses outright or is not limited by them;
            // dividing by such a tiny component is avoided.
            if (std::fabs(d[i]) < 1e-12f) {
                if (std::fabs(o[i]) > half[i]) return;
                continue;
            }
            btScalar a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
            if (a > b) std::swap(a, b);
            // The last pair of planes entered decides the face that is hit. With half extent 1, an
            // origin at x -5 and direction +x, the range is 4 to 6, so the hit is at 4 with normal
            // -x.
            if (a > t0) {
                t0 = a;
                axis = i;
            }
            t1 = std::min(t1, b);
        }
        if (t0 > t1 || t0 < 0 || t0 >= best) return;
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        hit(object, t0, t.getBasis() * n);
    }

    void sphere(const btCollisionObject* object, btScalar r, const btTransform& t) {
        btVector3 m = from - t.getOrigin();
        // Solves at² + 2·b·at + c = 0 for a unit `dir`. A sphere of radius 1 centred 5 ahead gives
        // b = -5, c = 24 and disc = 1, so the ray enters at 4.
        btScalar b = m.dot(dir), c = m.length2() - r * r;
        if (c <= 0) return;
        btScalar disc = b * b - c;
        // A positive `b` means the ray points away from the centre, and a negative `disc` that its
        // line passes the sphere by.
        if (b > 0 || disc < 0) return;
        btScalar at = -b - std::sqrt(disc);
        if (at < 0 || at >= best) return;
        hit(object, at, (m + dir * at) / r);
    }

    void bullet(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& t) {
        btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * length);
        NearestRay cb(mask);
        // Bullet works in fractions of the whole ray, so the nearest distance is handed over as
        // one: with length 10 and best 4 it starts at 0.4 and reports only nearer hits, which are
        // scaled back below.
        cb.m_closestHitFraction = best / length;
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(object), shape, t, cb);
        if (cb.m_collisionObject) hit(object, cb.m_closestHitFraction * length, cb.normal);
    }

    // Records without comparing, so callers must already have checked that `at` is nearer than
    // `best`.
    void hit(const btCollisionObject* object, btScalar at, const btVector3& n) {
        best = at;
        nearest = object;
        normal = n;
    }

    btVector3 from, dir, inv;
    btScalar length, best;
    uint32_t mask;
    const btCollisionObject* nearest = nullptr;
    btVector3 normal{0, 0, 0};
};

} // namespace
} // namespace nh::physics_detail

namespace nh {

using namespace physics_detail;

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float length, uint32_t layerMask,
                           RayHit& hit) {
    if (!math::finite(origin) || !math::finite(direction) || !std::isfinite(length)) {
        refuse("ray");
        return false;
    }
    // Refused rays are not counted, but rays with no length or direction are. `hit` is written
    // only when the result is true.
    ++impl_->rays;
    float dirLength = glm::length(direction);
    if (dirLength < 1e-12f || length <= 0) return false;
    impl_->optimizeIfNeeded();
    Vec3 d = direction / dirLength;
    RayWalk ray(bt(origin), bt(d), length, layerMask);
    ray.walk(impl_->broadphase.m_sets[1].m_root, impl_->rayStack); // the resting set first: walls
    ray.walk(impl_->broadphase.m_sets[0].m_root, impl_->rayStack);
    if (!ray.nearest) return false;
    hit.user = ray.nearest->getUserPointer();
    hit.body = idOf(ray.nearest);
    hit.distance = float(ray.best);
    hit.point = origin + d * hit.distance;
    hit.normal = nhv(ray.normal.normalized());
    return true;
}

bool PhysicsWorld::sweep(const ShapeDesc& shape, const Quat& rotation, const Vec3& from, const Vec3& to,
                         uint32_t layerMask, SweepHit& hit, BodyId ignore, bool skipSeparating) {
    if (!math::finite(from) || !math::finite(to) || !math::finite(rotation) || !finiteShape(shape)) {
        refuse("sweep");
        return false;
    }
    ++impl_->sweeps;
    Vec3 motion = to - from;
    float length = glm::length(motion);
    // A sweep this short has no usable direction and reports no hit, even where the shape already
    // overlaps something.
    if (length < 1e-7f) return false;
    impl_->optimizeIfNeeded();
    QueryShape q(shape);
    btQuaternion r = bt(glm::normalize(rotation));
    btTransform start(r, bt(from)), end(r, bt(to));
    // Moves each end from the body's origin to the shape's centre, with the offset rotated along.
    // The rotation is the same at both ends, so the shape slides without turning.
    start.setOrigin(start(q.offset));
    end.setOrigin(end(q.offset));
    // An id that matches no body gives null here, and then nothing is ignored.
    const Body* self = impl_->find(ignore);
    NearestSweep cb(layerMask, self ? self->rigid.get() : nullptr, bt(motion / length), skipSeparating);
    impl_->world.convexSweepTest(q.get(), start, end, cb);
    if (!cb.object) return false;
    hit.user = cb.object->getUserPointer();
    hit.body = idOf(cb.object);
    hit.fraction = float(cb.m_closestHitFraction);
    hit.distance = hit.fraction * length;
    hit.point = nhv(cb.point);
    hit.normal = nhv(cb.normal.normalized());
    return true;
}

bool PhysicsWorld::penetration(const ShapeDesc& shape, const Vec3& position, const Quat& rotation,
                               uint32_t layerMask, BodyId ignore, Vec3& push) {
    // Cleared before the checks, so a refused or empty test leaves a zero push rather than the
    // caller's old value.
    push = Vec3(0);
    if (!math::finite(position) || !math::finite(rotation) || !finiteShape(shape)) {
        refuse("overlap test");
        return false;
    }
    QueryShape q(shape);
    // The probe is a temporary object that is never added to the world; it borrows its shape from
    // `q`, which must outlive the test.
    btCollisionObject probe;
    probe.setCollisionShape(q.get());
    btTransform t(bt(glm::normalize(rotation)), bt(position));
    t.setOrigin(t(q.offset));
    probe.setWorldTransform(t);
    const Body* self = impl_->find(ignore);
    PenetrationProbe cb(layerMask, &probe, self ? self->rigid.get() : nullptr);
    impl_->world.contactTest(&probe, cb);
    btVector3 total(0, 0, 0);
    // Pushes of different objects add up: 0.1 out of one wall along x and 0.2 out of another along
    // z give (0.1, 0, 0.2).
    for (auto& d : cb.deepest) total += d.normal * d.depth;
    push = nhv(total);
    return !cb.deepest.empty();
}

unsigned PhysicsWorld::rayCount() const {
    return impl_->rays;
}
unsigned PhysicsWorld::sweepCount() const {
    return impl_->sweeps;
}
void PhysicsWorld::resetCounters() {
    impl_->rays = impl_->sweeps = 0;
}

} // namespace nh
