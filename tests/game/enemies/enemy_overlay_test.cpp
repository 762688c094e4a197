// The debug overlay's picture of the girls: a cone outline, the state and the target.
#include "game/enemies/enemy_overlay.h"

#include "enemy_fixture.h"

namespace nh::test {
namespace {

std::vector<std::string> labels(const std::vector<UiDrawItem>& items, size_t& dots) {
    std::vector<std::string> out;
    dots = 0;
    for (auto& i : items) {
        if (auto* t = std::get_if<UiText>(&i.item))
            out.push_back(t->text);
        else
            ++dots;
    }
    return out;
}

TEST(EnemyOverlay, DrawsEachGirlsConeStateAndTarget) {
    // The player at the origin looks north at a girl eight metres off who looks back.
    EnemyWorld world;
    Girl& g = world.addGirl({.at = {0, 0, 8}});
    g.mover->move_speed = 0;
    g.los->detect_time = 5;
    world.frame();
    size_t dots = 0;
    auto text = labels(Sightline::enemyOverlayItems(world.pw->w.runtime), dots);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].rfind("Girl1  Alert", 0), 0u) << text[0];
    EXPECT_NE(text[0].find("-> Player"), std::string::npos) << text[0];
    EXPECT_GT(dots, 20u); // the cone's two edges and its rim, dotted
    // An inactive girl is not drawn.
    g.obj->setActive(false);
    EXPECT_TRUE(labels(Sightline::enemyOverlayItems(world.pw->w.runtime), dots).empty());
}

} // namespace
} // namespace nh::test
