// Mesh colliders: level geometry from a mesh's triangles, shared between colliders of one mesh.
#include "engine/physics/mesh_collider.h"

#include "engine/physics/physics.h"
#include "physics_scene.h"

namespace nh::test {
namespace {

// A square of two triangles facing up, `half` metres either side of the origin.
std::shared_ptr<Mesh> quad(float half) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

using MeshScene = PhysicsScene;

TEST_F(MeshScene, RaysAndCharactersMeetItsTriangles) {
    auto mesh = quad(10);
    for (float y : {0.0f, 3.0f}) {
        GameObject* o = world.object("Ground" + std::to_string(int(y)));
        o->transform().setPosition({0, y, 0});
        o->addComponent<MeshCollider>()->mesh = mesh;
    }
    GameObject* p = player({2, 5, 2});
    p->addComponent<Walker>();
    world.run(2.0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 10, 1}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.gameObject()->name, "Ground3");
    EXPECT_NEAR(hit.distance, 7, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // The character landed on the upper one and stays there.
    EXPECT_NEAR(p->transform().position().y, 3.08f, 3e-3f);
    EXPECT_TRUE(p->getComponent<CharacterController>()->isGrounded());
}

TEST_F(MeshScene, AMissingOrEmptyMeshMakesNoBody) {
    GameObject* o = world.object("Nothing");
    auto* mc = o->addComponent<MeshCollider>();
    EXPECT_FALSE(mc->inWorld());
    mc->mesh = std::make_shared<Mesh>();
    world.step();
    EXPECT_FALSE(mc->inWorld());
    mc->mesh = quad(1);
    world.step();
    EXPECT_TRUE(mc->inWorld());
    EXPECT_TRUE(Physics::raycast({0, 1, 0}, {0, -1, 0}, 2));
}

} // namespace
} // namespace nh::test
