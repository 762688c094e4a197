// The cone display: a fan of rays cut by walls, refreshed at its rate, facing where she looks.
#include "game/enemies/enemy_vision.h"

#include "enemy_fixture.h"

namespace nh::test {
namespace {

TEST(EnemyVision, AFanOfRaysCutByWallsRebuiltAtItsRate) {
    EnemyWorld world{{40, 0.08f, -40}};
    GameObject* cone = world.pw->w.runtime.createTemplate("Cone");
    auto* display = cone->addComponent<Sightline::EnemyVision>();
    display->precision = 9;
    display->refresh_rate = 0.2f;
    cone->addComponent<MeshRenderer>();
    Girl& g = world.addGirl({.at = {0, 0, 5}, .yaw = 180, .withFollow = false, .withPatrol = false});
    g.los->vision_prefab = Ref<GameObject>(cone);
    g.los->vision_range = 6;
    world.wall({0, 1.5f, 2}, {0.6f, 3, 0.2f}); // cuts the middle rays at 2.9 m
    world.frame();
    Sightline::EnemyVision* v = g.los->visionDisplay();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->target.get(), g.los);
    EXPECT_EQ(v->vision_range, 6);
    EXPECT_EQ(v->gameObject()->transform().parent(), &g.obj->transform());
    ASSERT_EQ(v->rayEnds().size(), 9u);
    // The middle ray stops at the wall's face, the outer ones run their full length.
    EXPECT_NEAR(glm::length(v->rayEnds()[4] - g.los->GetEye()), 2.9f, 0.01f);
    EXPECT_NEAR(glm::length(v->rayEnds()[0] - g.los->GetEye()), 6, 0.01f);
    const auto mesh = v->currentMesh();
    EXPECT_EQ(mesh->indices.size(), 8u * 3);
    // Rebuilt every 0.2 s: five new fans a second.
    int rebuilds = 0;
    unsigned last = mesh->version;
    const double end = world.now() + 1.0;
    while (world.now() < end - 1e-9) {
        world.frame();
        if (mesh->version != last) ++rebuilds;
        last = mesh->version;
    }
    EXPECT_EQ(v->currentMesh(), mesh); // the same mesh, edited in place
    EXPECT_GE(rebuilds, 4);
    EXPECT_LE(rebuilds, 5);
    // Turned away, the fan turns with her.
    g.obj->transform().setRotation(math::euler(0, 0, 0));
    world.run(0.25);
    EXPECT_GT(v->rayEnds()[4].z, 5);
    // It goes with her death.
    g.los->OnDeath();
    EXPECT_FALSE(v->gameObject()->activeSelf());
}

} // namespace
} // namespace nh::test
