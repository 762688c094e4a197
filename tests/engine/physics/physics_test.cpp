// Ray casts as game code makes them, through the physics service of a running scene.
#include "engine/physics/physics.h"

#include <limits>

#include "engine/physics/collider.h"
#include "physics_scene.h"
#include "support/log_recorder.h"

namespace nh::test {
namespace {

using PhysicsRays = PhysicsScene;

// Builds small scenes of box colliders and casts rays and spheres through the static Physics
// calls, checking which object is hit and how far away. The usual order is to add boxes, step the
// world so their colliders reach the physics service, and then cast. Most casts run from z = 0
// along +Z, so an expected distance is the z of the box's near face.
std::string layerName(int layer) {
    return std::string("L").append(std::to_string(layer));
}

TEST_F(PhysicsRays, LayerMasksAndTheDefaultMask) {
    const int layers[] = {0, 1, 2, 8};
    // The boxes are 1 m wide and 3 m apart, so the ray at x = 3 * i can meet box i only. A refused
    // layer then shows up as a miss and not as a hit on a neighbour.
    for (int i = 0; i < 4; ++i) box(layerName(layers[i]), {float(i) * 3, 0, 5}, Vec3(1), layers[i]);
    world.step();
    struct Case {
        int layer;
        uint32_t mask;
        bool hit;
    };
    const uint32_t def = Physics::DefaultRaycastLayers;
    // Bit n of a mask stands for layer n: 3 is binary 11 and takes layers 0 and 1, while 256 is 1
    // << 8 and takes layer 8 alone.
    const Case cases[] = {
        {0, 3, true},    {1, 3, true},   {2, 3, false},  {8, 3, false},  {0, 256, false}, {1, 256, false},
        {2, 256, false}, {8, 256, true}, {0, def, true}, {1, def, true}, {2, def, false}, {8, def, true},
    };
    for (const Case& c : cases) {
        int i = int(std::find(std::begin(layers), std::end(layers), c.layer) - std::begin(layers));
        RaycastHit hit;
        bool got = Physics::raycast({float(i) * 3, 0, 0}, {0, 0, 1}, 20, c.mask, hit);
        ASSERT_EQ(got, c.hit) << "layer " << c.layer << " mask " << c.mask;
        if (got) {
            EXPECT_EQ(hit.gameObject()->name, layerName(c.layer));
            EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());
            EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        }
    }
    // Without a mask the default one applies: layer 2 is passed over.
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({6, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_TRUE(Physics::raycast({9, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_TRUE(Physics::raycast({9, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsRays, NearestHitAndTriggersInFront) {
    box("Far", {0, 0, 9}, Vec3(1));
    box("Wall", {0, 0, 5}, {4, 4, 0.2f});
    box("Zone", {0, 0, 2}, Vec3(2), 0, true);
    world.step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, hit));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    // The zone spans z 1 to 3 and lies nearer, but as a trigger it is passed over. The wall's near
    // face is at 5 - 0.1 = 4.9.
    EXPECT_NEAR(hit.point.z, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
}

TEST_F(PhysicsRays, CollidersFollowTheirTransforms) {
    GameObject* door = box("Door", {0, 0, 5}, {4, 4, 0.2f});
    world.step();
    door->transform().setPosition({0, 0, 8});
    world.step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 7.9f, 1e-3f);
    // Once it has been seen moving, queries see its every move at once.
    door->transform().setPosition({0, 0, 6});
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 5.9f, 1e-3f);
    // Scale and size changes rebuild the shape.
    door->getComponent<BoxCollider>()->size = {4, 4, 2.2f};
    world.step();
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    // The new depth of 2.2 puts the near face at 6 - 1.1 = 4.9.
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    door->transform().setLocalScale({1, 1, 2});
    world.step();
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    // Scale multiplies the size: depth 2.2 * 2 = 4.4, half of it 2.2, so the face is at 6 - 2.2 =
    // 3.8.
    EXPECT_NEAR(hit.distance, 3.8f, 1e-3f);
    // A layer change takes effect too.
    door->layer = 2;
    world.step();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
}

TEST_F(PhysicsRays, DisabledAndInactiveCollidersAreNotHit) {
    GameObject* wall = box("Wall", {0, 0, 5}, {4, 4, 0.2f});
    world.step();
    wall->getComponent<BoxCollider>()->setEnabled(false);
    // No step runs between the switch and the cast, so enabling, disabling and deactivating must
    // reach the queries at once.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20));
    wall->getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20));
    wall->setActive(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20));
    wall->setActive(true);
    world.runtime.destroy(wall);
    world.step();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 20));
}

TEST_F(PhysicsRays, CountsTheFramesCasts) {
    struct Caster : Behaviour {
        unsigned seen = 0;
        void Update() override {
            Physics::raycast({0, 0, 0}, {0, 0, 1}, 5);
            Physics::raycast({0, 0, 0}, {1, 0, 0}, 5);
            seen = Physics::raycastCount();
        }
    };
    auto* caster = world.object("Caster")->addComponent<Caster>();
    world.step(3);
    // Each Update makes two casts and then reads the count. A count that carried over from earlier
    // frames would be above 2.
    EXPECT_EQ(caster->seen, 2u);
}

TEST_F(PhysicsRays, NonFiniteQueriesAreRefused) {
    box("Wall", {0, 0, 5}, {4, 4, 0.2f});
    world.step();
    LogRecorder log;
    RaycastHit hit;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::raycast({0, nan, 0}, {0, 0, 1}, 20, hit));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, nan, hit));
    // Each refused cast logs one warning, so two bad calls give exactly two.
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
}

TEST_F(PhysicsRays, SphereCastTouchesTheWall) {
    box("Wall", {0, 0, 5}, {4, 4, 0.2f});
    world.step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    // The distance is how far the sphere's centre travels: near face at 4.9 less the radius of 0.5
    // gives 4.4.
    EXPECT_NEAR(hit.distance, 4.4f, 2e-3f);
}

} // namespace
} // namespace nh::test
