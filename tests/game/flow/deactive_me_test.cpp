#include "game/flow/deactive_me.h"

#include <gtest/gtest.h>

#include "content/registry.h"
#include "game/flow/fade_controller.h"
#include "support/world.h"

namespace {

using namespace nh;

struct DeactiveMeTest : ::testing::Test {
    void SetUp() override { content::registerAllComponents(); }
    test::World world;
};

TEST_F(DeactiveMeTest, HidesAfterItsTimeEachActivationAndMovesOnceUnderTheFader) {
    world.step();
    FadeController::Instance();
    GameObject* hud = world.object("Hud");
    GameObject* message = world.object("Message", hud);
    message->setActive(false);
    auto* d = message->addComponent<deactiveMe>();
    d->sleepTime = 2;

    message->setActive(true);
    world.run(0.3);
    EXPECT_EQ(message->path(), "/FadeControllerObject/FadeCnavas/Message") << "drawn above the panel";
    EXPECT_EQ(message->transform().siblingIndex(), 1) << "the last child, after FadePanel";
    world.run(1.6);
    EXPECT_TRUE(message->activeSelf());
    world.run(0.2);
    EXPECT_FALSE(message->activeSelf());

    // Shown again later: hides after its time again, and is not moved again.
    GameObject* other = world.object("Other", &*world.runtime.findByPath("/FadeControllerObject/FadeCnavas"));
    (void)other;
    message->setActive(true);
    world.run(0.5);
    EXPECT_EQ(message->transform().siblingIndex(), 1) << "re-parented only once";
    world.run(1.6);
    EXPECT_FALSE(message->activeSelf());
}

TEST_F(DeactiveMeTest, AMessageShownJustBeforeASceneLoadStillHides) {
    // "Game Over " shown, then the menu loads before the line's time is up.
    world.runtime.setSceneLoader([](Runtime& rt, int) {
        rt.createDetached("Menu");
        return true;
    });
    world.step();
    FadeController::Instance();
    GameObject* hud = world.object("Hud");
    GameObject* message = world.object("Message", hud);
    message->setActive(false);
    message->addComponent<deactiveMe>()->sleepTime = 3;
    Ref<GameObject> line(message);

    message->setActive(true);
    world.run(1.0);
    world.runtime.loadScene(1);
    world.step();
    ASSERT_TRUE(line) << "it moved under the fader, which outlives loads";
    ASSERT_TRUE(world.runtime.findByPath("/Menu"));
    EXPECT_TRUE(line->activeSelf());
    world.run(1.9);
    EXPECT_TRUE(line->activeSelf());
    world.run(0.2);
    EXPECT_FALSE(line->activeSelf()) << "its sleep survived the load with it";
}

TEST_F(DeactiveMeTest, WithoutAFaderItStaysWhereItIsAndStillHides) {
    GameObject* hud = world.object("Hud");
    GameObject* message = world.object("Message", hud);
    message->addComponent<deactiveMe>();
    world.run(3.1);
    EXPECT_EQ(message->path(), "/Hud/Message");
    EXPECT_FALSE(message->activeSelf());
}

} // namespace
