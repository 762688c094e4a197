// Physics speed in the "grid house": 500 static boxes (walls of a 15 x 15 grid of rooms, crates,
// a floor). Ray casts through the engine against straight Bullet, and one character mover step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace {

using nh::Vec3;

// An axis-aligned box by its centre and half extents; buildHouse doubles the half extents to get
// the full size.
struct Box {
    Vec3 center, half;
    int layer;
};

// Two sets of 16 x 15 walls make 480 boxes; 19 crates and the floor bring them to 500. A wall
// covers 2.8 m of each 4 m span and leaves a 1.2 m doorway: the first runs from x = -30 to -27.2,
// the next starts at -26.
std::vector<Box> gridHouse() {
    std::vector<Box> boxes;
    for (int j = 0; j <= 15; ++j)
        for (int i = 0; i <= 14; ++i)
            boxes.push_back({{-30 + 4.0f * i + 1.4f, 1.5f, -30 + 4.0f * j}, {1.4f, 1.5f, 0.1f}, 0});
    for (int i = 0; i <= 15; ++i)
        for (int j = 0; j <= 14; ++j)
            boxes.push_back({{-30 + 4.0f * i, 1.5f, -30 + 4.0f * j + 1.4f}, {0.1f, 1.5f, 1.4f}, 0});
    for (int k = 0; k <= 18; ++k) {
        // 37 and 225 share no factor, so the 19 crates land in different rooms. For k = 7, 259 %
        // 225 = 34, which is column 4, row 2, centred at x = -12, z = -20.
        int m = 37 * k % 225;
        boxes.push_back({{-30 + 4.0f * (m % 15) + 2, 0.5f, -30 + 4.0f * (m / 15) + 2}, Vec3(0.5f), 1});
    }
    boxes.push_back({{0, -0.1f, 0}, {30, 0.1f, 30}, 0});
    return boxes;
}

struct Ray {
    Vec3 origin, direction;
};

// The seeded generator every run shares, so engine and raw Bullet cast the same rays.
struct Lcg {
    uint64_t state = 12345;
    float next(float lo, float hi) {
        // The state stays below 2^31, so the product fits in 64 bits and cannot wrap before the
        // modulo.
        state = (state * 1103515245u + 12345u) % (1u << 31);
        return lo + (hi - lo) * float(double(state) / double(1u << 31));
    }
};

// The comparisons are strict, so a point exactly on a face counts as outside.
bool insideAny(const std::vector<Box>& boxes, const Vec3& p) {
    for (const Box& b : boxes) {
        Vec3 d = glm::abs(p - b.center);
        if (d.x < b.half.x && d.y < b.half.y && d.z < b.half.z) return true;
    }
    return false;
}

// Built on the first call and kept for the whole process, so the benchmarks share one list of
// 1,000 rays.
const std::vector<Ray>& rays() {
    static const std::vector<Ray> all = [] {
        std::vector<Box> boxes = gridHouse();
        std::vector<Ray> out;
        Lcg rng;
        for (int i = 0; i < 1000; ++i) {
            Vec3 o;
            do {
                o.x = rng.next(-30, 30);
                o.y = rng.next(0.5f, 2.5f);
                o.z = rng.next(-30, 30);
            } while (insideAny(boxes, o));
            Vec3 d;
            d.x = rng.next(-1, 1);
            d.y = rng.next(-0.1f, 0.1f);
            d.z = rng.next(-1, 1);
            // Unit length makes the cast length a distance in metres, for the engine and for the
            // raw end point alike.
            out.push_back({o, glm::normalize(d)});
        }
        return out;
    }();
    return all;
}

std::unique_ptr<nh::PhysicsWorld> buildHouse() {
    auto world = std::make_unique<nh::PhysicsWorld>();
    for (const Box& b : gridHouse()) {
        nh::BodyDesc d;
        d.shape = nh::ShapeDesc::box(Vec3(0), b.half * 2.0f);
        d.position = b.center;
        d.layer = b.layer;
        world->addBody(d);
    }
    world->step(1.0f / 50); // as in a running game: the broadphase has settled
    return world;
}

// A rate inverted is seconds per ray: 10 iterations cast 10,000 rays, and if they take 0.02 s the
// counter shows 2 microseconds. The hit fraction shows whether two variants found the same share
// of hits.
void report(benchmark::State& state, int64_t hits) {
    const double rayCount = double(state.iterations()) * double(rays().size());
    state.counters["per_ray"] =
        benchmark::Counter(rayCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit_fraction"] = double(hits) / rayCount;
}

void raycastEngine(benchmark::State& state, float length) {
    auto world = buildHouse();
    int64_t hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays()) {
            nh::RayHit hit;
            hits += world->raycast(r.origin, r.direction, length, 1u, hit) ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
    }
    report(state, hits);
}

void BM_RaycastEngine(benchmark::State& state) {
    raycastEngine(state, 20);
}
void BM_RaycastEngine2m(benchmark::State& state) {
    raycastEngine(state, 2);
}

void BM_RaycastBulletRaw(benchmark::State& state) {
    auto world = buildHouse();
    // The same world as the engine's run, reached beneath its wrapper, so the difference in time
    // is the wrapper's cost.
    btCollisionWorld& bullet = nh::PhysicsWorldAccess::bullet(*world);
    int64_t hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays()) {
            btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * 20;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            // All group bits set, so a proxy's own mask does not turn the ray away unless it is
            // empty.
            cb.m_collisionFilterGroup = -1;
            // Bit 0 alone lets the ray meet layer 0, the walls and floor; the crates on layer 1
            // carry group 2, and 2 & 1 is 0.
            cb.m_collisionFilterMask = 1; // proxies carry their layer bit as group
            bullet.rayTest(from, to, cb);
            hits += cb.hasHit() ? 1 : 0;
            benchmark::DoNotOptimize(cb.m_hitPointWorld);
        }
    }
    report(state, hits);
}

// A character walking in circles in the first room, bumping walls, under gravity.
void BM_MoverStep(benchmark::State& state) {
    auto world = buildHouse();
    nh::CharacterShape shape;
    shape.center = {0, 1, 0};
    nh::CharacterMover mover(*world, shape, {-28, 0.2f, -28});
    nh::BodyDesc d;
    d.shape = mover.capsule();
    d.position = mover.position();
    d.motion = nh::BodyMotion::Kinematic;
    // The body takes its capsule and position from the mover, so the mover has to exist first and
    // is given the body afterwards.
    mover.setBody(world->addBody(d));
    const float dt = 1.0f / 60;
    float t = 0, fall = 0;
    for (auto _ : state) {
        t += dt;
        // On the ground the fall speed is reset to a small downward push, so it does not build up
        // while walking; in the air each step adds about 0.16 m/s.
        fall = mover.isGrounded() ? -1.0f : fall - 9.81f * dt;
        // At 3 m/s and 0.7 rad/s the unhindered circle has a radius of about 4.3 m, wider than a 4
        // m room, so walls keep getting in the way.
        Vec3 v(3 * std::cos(t * 0.7f), fall, 3 * std::sin(t * 0.7f));
        benchmark::DoNotOptimize(mover.move(v * dt, dt));
    }
    state.counters["sweeps_per_step"] = double(world->sweepCount()) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_RaycastEngine);
BENCHMARK(BM_RaycastBulletRaw);
BENCHMARK(BM_RaycastEngine2m);
BENCHMARK(BM_MoverStep);
