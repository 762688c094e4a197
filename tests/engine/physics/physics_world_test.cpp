// The physics world on its own: ray casts, sweeps, bodies, triggers and collisions, against real
// Bullet scenes of a few boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/physics/physics_world.h"
#include "support/log_recorder.h"

namespace nh {
namespace {

// Drives PhysicsWorld directly, without game objects: bodies are described by a BodyDesc, added
// for a handle, and then queried or stepped. The query tests cast rays or sweep shapes without
// stepping, because added and moved bodies must be seen at once. The stepping tests share a
// fixture that advances the world and gathers the trigger and collision events of each step. The
// addresses of these integers serve as user pointers, so a test can tell which body a hit or event
// belongs to; their values are not used.
int tagA = 0, tagB = 0, tagC = 0, tagD = 0;

// Motion and trigger keep the defaults of BodyDesc; tests that need a moving body or a trigger
// change the returned description before adding it.
BodyDesc box(const Vec3& position, const Vec3& size, int layer = 0, void* user = nullptr) {
    BodyDesc d;
    d.shape = ShapeDesc::box(Vec3(0), size);
    d.position = position;
    d.layer = layer;
    d.user = user;
    return d;
}

TEST(PhysicsWorldRays, LayerMasksDecideWhatIsHit) {
    // One box per layer, each straight ahead of its own ray.
    const int layers[] = {0, 1, 2, 8};
    PhysicsWorld world;
    // Boxes 1 m wide stand 3 m apart, so each ray has a single candidate and a wrong mask cannot
    // be hidden by a neighbour.
    for (int i = 0; i < 4; ++i) world.addBody(box({float(i) * 3, 0, 5}, Vec3(1), layers[i], &tagA));
    struct Case {
        int layer;
        uint32_t mask;
        bool hit;
    };
    const Case cases[] = {
        {0, 3, true},
        {1, 3, true},
        {2, 3, false},
        {8, 3, false},
        {0, 256, false},
        {1, 256, false},
        {2, 256, false},
        {8, 256, true},
        {0, DefaultRaycastLayers, true},
        {1, DefaultRaycastLayers, true},
        {2, DefaultRaycastLayers, false},
        {8, DefaultRaycastLayers, true},
    };
    for (const Case& c : cases) {
        int index = int(std::find(std::begin(layers), std::end(layers), c.layer) - std::begin(layers));
        RayHit hit;
        bool got = world.raycast({float(index) * 3, 0, 0}, {0, 0, 1}, 20, c.mask, hit);
        EXPECT_EQ(got, c.hit) << "layer " << c.layer << " mask " << c.mask;
        if (got) {
            EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        }
    }
}

TEST(PhysicsWorldRays, NearestOfSeveralHitsWins) {
    PhysicsWorld world;
    world.addBody(box({0, 0, 8}, Vec3(1), 0, &tagA));
    world.addBody(box({0, 0, 3}, Vec3(1), 0, &tagB));
    world.addBody(box({0, 0, 5}, Vec3(1), 0, &tagC));
    RayHit hit;
    // The direction has length 2 on purpose. The distance still comes back as 2.5 m, so it is
    // measured in metres and not in multiples of the direction.
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 2}, 20, AllLayers, hit));
    EXPECT_EQ(hit.user, &tagB);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    // Too short to reach any of them.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 2.4f, AllLayers, hit));
}

TEST(PhysicsWorldRays, TriggersAreNeverHit) {
    PhysicsWorld world;
    BodyDesc zone = box({0, 0, 2}, Vec3(2), 0, &tagA);
    zone.trigger = true;
    world.addBody(zone);
    world.addBody(box({0, 0, 5}, {4, 4, 0.2f}, 0, &tagB));
    RayHit hit;
    // The zone covers z 1 to 3 and would give a distance of 1 if triggers counted, even though the
    // mask takes every layer.
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, AllLayers, hit));
    EXPECT_EQ(hit.user, &tagB);
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
}

TEST(PhysicsWorldRays, CountsCastsUntilReset) {
    PhysicsWorld world;
    RayHit hit;
    // The world is empty, so casts that hit nothing are counted too.
    for (int i = 0; i < 3; ++i) world.raycast({0, 0, 0}, {0, 0, 1}, 5, AllLayers, hit);
    EXPECT_EQ(world.rayCount(), 3u);
    world.resetCounters();
    EXPECT_EQ(world.rayCount(), 0u);
}

TEST(PhysicsWorldRays, RemovedAndMovedBodiesAreSeenAtOnce) {
    PhysicsWorld world;
    BodyId wall = world.addBody(box({0, 0, 5}, Vec3(1), 0, &tagA));
    RayHit hit;
    ASSERT_TRUE(world.setPose(wall, {0, 0, 10}, Quat(1, 0, 0, 0)));
    // There is no step after setPose; the ray must already find the near face at 10 - 0.5 = 9.5.
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, AllLayers, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    world.removeBody(wall);
    EXPECT_FALSE(world.contains(wall));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, AllLayers, hit));
    // A stale handle stays stale when its slot is reused.
    BodyId again = world.addBody(box({0, 0, 5}, Vec3(1)));
    EXPECT_NE(again, wall);
    // The old handle must not move the body that was added later, so a caller holding a stale one
    // gets false and changes nothing.
    EXPECT_FALSE(world.setPose(wall, {0, 0, 1}, Quat(1, 0, 0, 0)));
}

TEST(PhysicsWorldRays, ShapeCentreAndScaleApply) {
    PhysicsWorld world;
    BodyDesc d = box({0, 0, 5}, Vec3(1));
    d.shape.center = {0, 0, 1}; // the box sits 1 m (scaled: 2 m) past the body's origin
    d.scale = Vec3(2);
    world.addBody(d);
    RayHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, AllLayers, hit));
    // Scale applies to both the centre offset and the size: the centre is at 5 + 1 * 2 = 7 and the
    // half depth is 1, which puts the near face at 6.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
}

TEST(PhysicsWorldRays, HitsCapsulesSpheresAndMeshes) {
    auto tri = std::make_shared<TriangleMesh>();
    tri->vertices = {{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}};
    // This winding faces +Z, the way the ray travels, so the ray meets the back of the triangle
    // and must still hit it.
    tri->indices = {0, 1, 2};
    struct Case {
        ShapeDesc shape;
        float distance;
    };
    // The capsule's height includes its round ends. A height of 3 along Z reaches 1.5 towards the
    // ray, so 5 - 1.5 = 3.5; standing along Y only the radius of 0.5 faces it, which gives 4.5.
    const Case cases[] = {
        {ShapeDesc::sphere(Vec3(0), 0.5f), 4.5f},
        {ShapeDesc::capsule(Vec3(0), 0.5f, 3, 2), 3.5f}, // along Z: 1.5 m towards the ray origin
        {ShapeDesc::capsule(Vec3(0), 0.5f, 3, 1), 4.5f},
        {ShapeDesc::triangles(tri), 5.0f},
    };
    for (const Case& c : cases) {
        // Each shape gets its own world, since all of them stand at the same place and would hide
        // one another.
        PhysicsWorld world;
        BodyDesc d;
        d.shape = c.shape;
        d.position = {0, 0, 5};
        ASSERT_TRUE(world.addBody(d));
        RayHit hit;
        ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, AllLayers, hit));
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    }
}

TEST(PhysicsWorldSweeps, SphereStopsAtTheWallAndCanLeaveIt) {
    PhysicsWorld world;
    world.addBody(box({0, 0, 5}, {4, 4, 0.2f}, 0, &tagA));
    ShapeDesc ball = ShapeDesc::sphere(Vec3(0), 0.5f);
    SweepHit hit;
    ASSERT_TRUE(world.sweep(ball, Quat(1, 0, 0, 0), {0, 0, 0}, {0, 0, 10}, AllLayers, hit));
    EXPECT_EQ(hit.user, &tagA);
    // The sweep's distance is the travel of the shape's origin: the wall's face at 4.9 less the
    // radius of 0.5.
    EXPECT_NEAR(hit.distance, 4.4f, 2e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    // Resting against the wall, moving away or along it is free when asked to skip separating.
    Vec3 resting(0, 0, 4.4f);
    // The last argument asks the sweep to ignore surfaces the shape is not moving into. Without it
    // a shape that already touches a wall could be reported as blocked while leaving it. The third
    // sweep, into the wall, must still hit.
    EXPECT_FALSE(
        world.sweep(ball, Quat(1, 0, 0, 0), resting, resting + Vec3(0, 0, -2), AllLayers, hit, {}, true));
    EXPECT_FALSE(
        world.sweep(ball, Quat(1, 0, 0, 0), resting, resting + Vec3(1, 0, 0), AllLayers, hit, {}, true));
    EXPECT_TRUE(
        world.sweep(ball, Quat(1, 0, 0, 0), resting, resting + Vec3(0, 0, 1), AllLayers, hit, {}, true));
}

TEST(PhysicsWorldSweeps, PenetrationPushesOut) {
    PhysicsWorld world;
    world.addBody(box({0, -0.5f, 0}, {10, 1, 10}));
    Vec3 push;
    ASSERT_TRUE(world.penetration(ShapeDesc::sphere(Vec3(0), 0.5f), {0, 0.3f, 0}, Quat(1, 0, 0, 0), AllLayers,
                                  {}, push));
    // The sphere's lowest point is at 0.3 - 0.5 = -0.2 and the floor's top is at 0, so the push is
    // 0.2 straight up. At a height of 0.6 there is a gap of 0.1 and nothing to push out of.
    EXPECT_NEAR(push.y, 0.2f, 2e-3f);
    EXPECT_FALSE(world.penetration(ShapeDesc::sphere(Vec3(0), 0.5f), {0, 0.6f, 0}, Quat(1, 0, 0, 0),
                                   AllLayers, {}, push));
}

// ---------------------------------------------------------------- stepping

struct StepFixture : ::testing::Test {
    PhysicsWorld world;
    std::vector<TriggerEvent> triggers;
    std::vector<CollisionEvent> collisions;
    // Steps the world for `seconds` and appends the events of each step. The lists are read after
    // every step because each step replaces them, so a later read would miss events. The 1e-6
    // slack keeps a rounded sum of steps from adding one step too many: run(0.02f) is exactly one
    // step at the default rate.
    void run(float seconds, float dt = 1.0f / 50) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) {
            world.step(dt);
            triggers.insert(triggers.end(), world.triggerEvents().begin(), world.triggerEvents().end());
            collisions.insert(collisions.end(), world.collisionEvents().begin(),
                              world.collisionEvents().end());
        }
    }
    BodyId dynamicCube(const Vec3& at, void* user) {
        BodyDesc d = box(at, Vec3(1), 0, user);
        d.motion = BodyMotion::Dynamic;
        return world.addBody(d);
    }
    // A trigger with the default motion. It reports bodies that enter and leave but does not block
    // them.
    BodyId zone(const Vec3& at, const Vec3& size, void* user) {
        BodyDesc d = box(at, size, 0, user);
        d.trigger = true;
        return world.addBody(d);
    }
};

TEST_F(StepFixture, BodyFallsOntoABoxAndRests) {
    BodyId floor = world.addBody(box({0, -0.5f, 0}, {10, 1, 10}, 0, &tagA));
    BodyId cube = dynamicCube({0, 3, 0}, &tagB);
    run(3);
    EXPECT_NEAR(world.position(cube).y, 0.5f, 0.02f);
    EXPECT_NEAR(world.position(cube).x, 0, 1e-3f);
    EXPECT_LT(glm::length(world.velocity(cube)), 0.05f);
    // The cube stays in touch with the floor for the rest of the run, yet the pair is reported
    // once, when the touch begins.
    ASSERT_EQ(collisions.size(), 1u);
    const CollisionEvent& e = collisions[0];
    // A pair is ordered by handle, the smaller one first, so which body is `a` does not depend on
    // which one moved.
    EXPECT_EQ(e.a, std::min(floor, cube));
    EXPECT_EQ(e.b, std::max(floor, cube));
    ASSERT_FALSE(e.contacts.empty());
    // Seen from the cube, the floor pushes up; it was falling at about sqrt(2 g h).
    float up = e.a == cube ? e.contacts[0].normal.y : -e.contacts[0].normal.y;
    EXPECT_NEAR(up, 1, 1e-3f);
    // The cube's centre falls from 3 to 0.5, so h is 2.5 m and the speed is about 7 m/s. The
    // tolerance leaves room for the fixed step.
    EXPECT_NEAR(std::fabs(e.relativeVelocity.y), std::sqrt(2 * 9.81f * 2.5f), 0.4f);
    // The first contact has the smallest separation, so code that reads only contacts[0] gets the
    // deepest one.
    for (size_t i = 1; i < e.contacts.size(); ++i)
        EXPECT_LE(e.contacts[0].separation, e.contacts[i].separation);
}

// A small fast body crosses more than its own size, even a whole floor, in one step; the swept
// sphere must stop it on the floor on any layer and at any scale, while a trigger stays open.
TEST_F(StepFixture, SmallFastBodiesDoNotPassThroughFloors) {
    struct Case {
        int floorLayer, dropLayer;
        float radius, scale, speed; // speed downwards, metres a second
    };
    // At 300 m/s a 1/60 s step covers 5 m, so the first step alone would carry the drop from y = 2
    // to about -3, right past a floor 0.2 m thick. The fifth case reaches its radius of 0.02
    // through scale: 0.2 * 0.1.
    const Case cases[] = {
        {0, 0, 0.02f, 1, 80},  {0, 0, 0.02f, 1, 300},   {3, 0, 0.02f, 1, 120},
        {0, 6, 0.02f, 1, 120}, {9, 9, 0.2f, 0.1f, 150}, {0, 0, 0.05f, 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layers " << c.floorLayer << "/" << c.dropLayer << " radius "
                                          << c.radius << " scale " << c.scale << " speed " << c.speed);
        PhysicsWorld w;
        // The floor is thinner than one step's travel at every speed here.
        BodyId floor = w.addBody(box({0, -0.1f, 0}, {10, 0.2f, 10}, c.floorLayer, &tagA));
        BodyDesc d;
        d.shape = ShapeDesc::sphere(Vec3(0), c.radius);
        d.scale = Vec3(c.scale);
        d.position = {0, 2, 0};
        d.layer = c.dropLayer;
        d.motion = BodyMotion::Dynamic;
        d.mass = 0.01f;
        d.user = &tagB;
        BodyId drop = w.addBody(d);
        w.setVelocity(drop, {0, -c.speed, 0});
        bool hit = false;
        // The loop ends at the first reported hit or after one second, so the height checked below
        // is the one right after the impact.
        for (int i = 0; i < 60 && !hit; ++i) {
            w.step(1.0f / 60);
            for (const CollisionEvent& e : w.collisionEvents())
                hit |= (e.a == floor && e.b == drop) || (e.a == drop && e.b == floor);
        }
        EXPECT_TRUE(hit);
        EXPECT_GT(w.position(drop).y, -0.05f) << "the drop ended below the floor's top";
    }
}

TEST_F(StepFixture, FastBodiesStillFlyThroughTriggers) {
    zone({0, 0, 0}, {10, 0.2f, 10}, &tagA);
    BodyDesc d;
    d.shape = ShapeDesc::sphere(Vec3(0), 0.02f);
    d.position = {0, 2, 0};
    d.motion = BodyMotion::Dynamic;
    d.mass = 0.01f;
    BodyId drop = world.addBody(d);
    world.setVelocity(drop, {0, -100, 0});
    run(0.2f, 1.0f / 60);
    // At 100 m/s for 0.2 s the drop travels about 20 m, from 2 to about -18. Had the zone stopped
    // it, it would be near 0.
    EXPECT_LT(world.position(drop).y, -10);
}

TEST_F(StepFixture, GravityOffForceAndVelocity) {
    BodyId cube = dynamicCube({0, 3, 0}, nullptr);
    world.setGravityEnabled(cube, false);
    run(1);
    EXPECT_NEAR(world.position(cube).y, 3, 1e-4f);
    // 2 N on 1 kg for one 0.02 s step: 0.04 m/s, and the force does not linger.
    world.addForce(cube, {2, 0, 0});
    run(0.02f);
    EXPECT_NEAR(world.velocity(cube).x, 0.04f, 1e-4f);
    // Ten more steps without a new force must leave the speed as it was; a force that stayed on
    // would keep raising it.
    run(0.2f);
    EXPECT_NEAR(world.velocity(cube).x, 0.04f, 1e-4f);
    world.setVelocity(cube, {0, 0, 1});
    run(1);
    EXPECT_NEAR(world.position(cube).z, 1, 1e-3f);
}

TEST_F(StepFixture, KinematicBodyReachesItsTargetAtTheNextStep) {
    BodyDesc d = box({0, 0, 0}, Vec3(1));
    d.motion = BodyMotion::Kinematic;
    BodyId platform = world.addBody(d);
    world.movePose(platform, {0, 0, 1}, Quat(1, 0, 0, 0));
    // movePose only sets a target: the position reads as before until the next step carries the
    // body there.
    EXPECT_NEAR(world.position(platform).z, 0, 1e-6f);
    run(0.02f);
    EXPECT_NEAR(world.position(platform).z, 1, 1e-5f);
}

TEST_F(StepFixture, TriggerSeesABodyPassThrough) {
    BodyId cube = dynamicCube({0, 4, 0}, &tagB);
    BodyId area = zone({0, 0, 0}, {2, 1, 2}, &tagA);
    run(1.5f);
    // The cube touches the zone after falling 3 m, at about 0.8 s, and has left it after 5 m, at
    // about 1 s. The run of 1.5 s therefore holds one enter and one exit, in that order.
    ASSERT_EQ(triggers.size(), 2u);
    EXPECT_TRUE(triggers[0].enter);
    EXPECT_FALSE(triggers[1].enter);
    EXPECT_EQ(triggers[0].a, std::min(cube, area));
    // userA always belongs to handle `a`, whichever of the two bodies that is.
    EXPECT_EQ(triggers[0].userA, triggers[0].a == area ? (void*)&tagA : (void*)&tagB);
    // It fell straight through: triggers do not push.
    EXPECT_LT(world.position(cube).y, -2);
}

TEST_F(StepFixture, TriggerContactIsExactNotBoundingBoxes) {
    // The sphere's box overlaps the zone's corner, the sphere does not.
    BodyDesc ball;
    ball.shape = ShapeDesc::sphere(Vec3(0), 1);
    // The zone's corner is at (1, 1). From 1.85 it is sqrt(2) * 0.85 = 1.2 away, outside the
    // radius of 1, though the bounding boxes overlap. From 1.5 it is 0.71 away, which is a real
    // touch.
    ball.position = {1.85f, 1.85f, 0};
    ball.motion = BodyMotion::Kinematic;
    BodyId sphere = world.addBody(ball);
    zone({0, 0, 0}, Vec3(2), &tagA);
    run(0.1f);
    EXPECT_TRUE(triggers.empty());
    world.movePose(sphere, {1.5f, 1.5f, 0}, Quat(1, 0, 0, 0));
    run(0.04f);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_TRUE(triggers[0].enter);
}

TEST_F(StepFixture, StaticSolidsAndTwoStaticTriggersMakeNoTriggerPairs) {
    zone({0, 0, 0}, Vec3(2), &tagA);
    zone({0.5f, 0, 0}, Vec3(2), &tagB);
    world.addBody(box({0, 0, 0}, Vec3(1), 0, &tagC));
    BodyDesc mover = box({0, 0, 0}, Vec3(1), 0, &tagD);
    mover.motion = BodyMotion::Kinematic;
    mover.trigger = true;
    world.addBody(mover); // a moving trigger inside a wall: still no pair with the wall
    run(0.1f);
    // Only the kinematic trigger pairs with the two static ones.
    ASSERT_EQ(triggers.size(), 2u);
    for (const TriggerEvent& e : triggers) {
        EXPECT_TRUE(e.userA == &tagD || e.userB == &tagD);
        EXPECT_TRUE(e.userA != &tagC && e.userB != &tagC);
    }
}

TEST_F(StepFixture, RemovingABodyInsideATriggerReportsItsExit) {
    BodyDesc d = box({0, 0, 0}, Vec3(1), 0, &tagB);
    d.motion = BodyMotion::Kinematic;
    BodyId body = world.addBody(d);
    BodyId area = zone({0, 0, 0}, Vec3(3), &tagA);
    run(0.02f);
    ASSERT_EQ(triggers.size(), 1u);
    std::vector<TriggerEvent> exits;
    // The exit is handed to the caller through this list at the moment of removal, because the
    // body is gone before the next step could report it.
    world.removeBody(body, &exits);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_FALSE(exits[0].enter);
    EXPECT_TRUE(exits[0].a == area || exits[0].b == area);
    run(0.1f);
    EXPECT_EQ(triggers.size(), 1u); // no second exit from the step
}

TEST_F(StepFixture, ChangingABodyKeepsItsHandle) {
    BodyId cube = dynamicCube({0, 3, 0}, nullptr);
    BodyDesc d = box({0, 3, 0}, Vec3(1));
    d.motion = BodyMotion::Static;
    // The cube was dynamic and becomes static under the same handle. It then has to hang at y = 3
    // for a full second.
    ASSERT_TRUE(world.updateBody(cube, d));
    run(1);
    EXPECT_TRUE(world.contains(cube));
    EXPECT_NEAR(world.position(cube).y, 3, 1e-5f);
}

TEST(PhysicsWorldInput, NonFiniteValuesAreRefusedWithOneLogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    PhysicsWorld world;
    BodyDesc dyn = box({0, 0, 0}, Vec3(1));
    dyn.motion = BodyMotion::Dynamic;
    BodyId body = world.addBody(dyn);
    struct Case {
        const char* name;
        std::function<bool()> call; // true when the world took it
    };
    const Case cases[] = {
        {"body position",
         [&] {
             return bool(world.addBody(box({nan, 0, 0}, Vec3(1))));
         }},
        {"box size",
         [&] {
             return bool(world.addBody(box({0, 0, 0}, {1, inf, 1})));
         }},
        {"rotation", [&] { return world.setPose(body, Vec3(0), Quat(nan, 0, 0, 0)); }},
        {"velocity",
         [&] {
             return world.setVelocity(body, {0, nan, 0});
         }},
        {"force",
         [&] {
             return world.addForce(body, {inf, 0, 0});
         }},
        {"move",
         [&] {
             return world.movePose(body, {0, 0, nan}, Quat(1, 0, 0, 0));
         }},
        {"ray origin",
         [&] {
             RayHit h;
             return world.raycast({nan, 0, 0}, {0, 0, 1}, 5, AllLayers, h);
         }},
        {"ray length",
         [&] {
             RayHit h;
             // An infinite length is refused at this level just like NaN.
             return world.raycast({0, 0, -5}, {0, 0, 1}, inf, AllLayers, h);
         }},
        {"sweep",
         [&] {
             SweepHit h;
             return world.sweep(ShapeDesc::sphere(Vec3(0), 0.5f), Quat(1, 0, 0, 0), {0, 0, -5}, {0, nan, 0},
                                AllLayers, h);
         }},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case makes the count belong to that call alone.
        test::LogRecorder log;
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << c.name;
    }
    // Nothing of it reached the simulation.
    test::LogRecorder log;
    world.step(1.0f / 50);
    EXPECT_TRUE(math::finite(world.position(body)));
    EXPECT_TRUE(math::finite(world.velocity(body)));
    world.step(nan);
    // The recorder covers both steps, so the ordinary step must log nothing and the NaN step
    // exactly one warning.
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    // Only the first valid body is there: the two refused addBody calls left nothing behind.
    EXPECT_EQ(world.bodyCount(), 1u);
}

} // namespace
} // namespace nh
