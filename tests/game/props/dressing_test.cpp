// The game scene's dressing as the player meets it: the journal on the low table opens its page
// and turns it, the rain's drops ring only the pool, and the grain sits on the main camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_commands.h"
#include "game/props/atmosphere.h"
#include "game/props/book_view.h"
#include "game/props/fixtures.h"
#include "house_fixture.h"

namespace nh::test {
namespace {

TEST_F(HouseScene, TheJournalOpensItsPageAndTurnsIt) {
    GameObject* journal = named("/Props/JournalRest/Journal");
    GameObject* page = named("/Canvas/BookPage");
    ASSERT_TRUE(journal && page);
    EXPECT_FALSE(page->activeSelf());
    // The player's aim (layers 0 and 1) finds it from where one stands by the table.
    const Vec3 at = journal->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::raycast(at + Vec3(0, 1.2f, -0.8f), glm::normalize(Vec3(0, -1.2f, 0.8f)), 3, 0b11, hit));
    EXPECT_EQ(hit.collider->gameObject(), journal);
    EXPECT_EQ(journal->tag, "Interact");
    ASSERT_TRUE(journal->getComponent<Interact>());
    EXPECT_EQ(journal->getComponent<Interact>()->type, Interact::Type::Button);

    journal->sendMessage("PushButton");
    world.step();
    EXPECT_TRUE(page->activeSelf());
    Book* book = journal->getComponent<Book>();
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->reading);
    auto* words = named("/Canvas/BookPage/Paper/Words")->getComponent<Text>();
    const std::string cover = words->text;
    EXPECT_NE(cover, "");
    std::string error;
    std::string seen[3] = {cover};
    for (int i = 1; i < 3; ++i) {
        ASSERT_TRUE(ui::click(named("/Canvas/BookPage/Paper/On"), error)) << error;
        world.step();
        EXPECT_EQ(book->currentPage(), i - 1);
        seen[i] = words->text;
        EXPECT_NE(seen[i], seen[i - 1]) << "each spread has its own text";
    }
    EXPECT_FALSE(named("/Canvas/BookPage/Paper/On")->activeSelf()) << "the last spread turns no further";
    ASSERT_TRUE(ui::click(named("/Canvas/BookPage/Paper/Close"), error)) << error;
    world.step();
    EXPECT_FALSE(page->activeSelf());
    EXPECT_FALSE(book->reading);
    EXPECT_EQ(book->currentPage(), -1);
}

TEST_F(HouseScene, RainRingsOnlyThePoolAndTheGrainCoversTheView) {
    GameObject* surface = named("/Storm/PoolSurface");
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->tag, "Water");
    // Solid for the drops, yet no ray sees it: not the aim, not the girls' sight.
    EXPECT_FALSE(surface->getComponent<BoxCollider>()->isTrigger);
    RaycastHit hit;
    const Vec3 top = surface->transform().position();
    ASSERT_TRUE(
        Physics::raycast(top + Vec3(0, 3, 0), Vec3(0, -1, 0), 10, Physics::DefaultRaycastLayers, hit));
    EXPECT_NE(hit.collider->gameObject(), surface);

    const Vec3 half = surface->getComponent<BoxCollider>()->size * 0.5f;
    int rings = 0, splashes = 0;
    for (int i = 0; i < 300; ++i) { // five seconds
        world.step();
        for (GameObject* r : world.runtime.roots()) {
            if (r->destroyed()) continue;
            const Vec3 p = r->transform().position();
            if (r->name.rfind("RainRipple", 0) == 0) {
                ++rings;
                EXPECT_LE(std::abs(p.x - top.x), half.x + 0.05f);
                EXPECT_LE(std::abs(p.z - top.z), half.z + 0.05f);
                EXPECT_NEAR(p.y, top.y + half.y, 0.03f) << "on the water, above its look";
            }
            splashes += r->name.rfind("RainSplash", 0) == 0;
        }
    }
    EXPECT_GT(rings, 0);
    EXPECT_GT(splashes, rings) << "drops on the lawn splash without a ring";
    EXPECT_LE(named("/Storm/PoolShower")->getComponent<RainShower>()->falling(), 16);

    GameObject* grain = named("/Player/cameraPapa/Main Camera/Grain");
    ASSERT_TRUE(grain);
    EXPECT_TRUE(grain->getComponent<Grain>());
    auto* r = grain->getComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->material());
    EXPECT_TRUE(r->material()->mainTexture());
    // Behind the fade, so a faded-out screen hides it.
    EXPECT_GT(grain->transform().localPosition().z,
              named("/Player/cameraPapa/Main Camera/Fade")->transform().localPosition().z);
}

} // namespace
} // namespace nh::test
