// The player's spine: the start-up, falling and walking on the character mover, the watching
// girls chosen by difficulty, the height watch, and blocking.
#include "game/player/player_control.h"

#include "game/flow/fade_controller.h"
#include "player_fixture.h"

namespace nh::test {
namespace {

TEST_F(PlayerScene, OpeningFadeHidesTheControlsButLetsThePlayerLook) {
    build();
    s().frame();
    EXPECT_FALSE(s().mainControlUI->activeSelf());
    EXPECT_FALSE(s().pc->UiCanvasInteractionOnGoing);
    EXPECT_EQ(s().joystick->transform().child(0)->localPosition(), Vec3(0));
    // The door code: four digits, shown on its sign.
    const std::string code = s().get<std::string>("doorCode");
    ASSERT_EQ(code.size(), 4u);
    EXPECT_GE(std::stoi(code), 1000);
    EXPECT_EQ(s().codeSign->text, code);
    // Looking works during the fade.
    s().frame({PlayerWorld::touch(0, Touch::Phase::Began, {600, 300})});
    s().frame({PlayerWorld::touch(0, Touch::Phase::Moved, {630, 300}, {30, 0})});
    EXPECT_NEAR(s().get<float>("rotationX"), 4, 1e-4f);

    s().run(0.25);
    EXPECT_TRUE(s().mainControlUI->activeSelf());
    EXPECT_TRUE(FadeController::Instance()->IsFinish());
}

TEST_F(PlayerScene, FallsFasterEachAirborneFrameUntilItLands) {
    build({.playerAt = {0, 3, 0}});
    const float dt = float(s().w.dt);
    const float expected[] = {-1.3f, -2.99f, -5.187f};
    for (float y : expected) {
        const float before = s().position().y;
        s().frame();
        EXPECT_NEAR(s().get<Vec3>("moveDirection").y, y, 1e-4f);
        EXPECT_NEAR(s().position().y - before, y * 2.25f * dt, 1e-4f);
    }
    s().run(1.0);
    EXPECT_NEAR(s().position().y, 0.08f, 0.01f);
    // Landing resets the fall: each grounded frame starts it again from 0.
    EXPECT_GE(s().get<Vec3>("moveDirection").y, -1.3f - 1e-4f);
}

TEST_F(PlayerScene, FallingOutOfTheLevelKillsAndBlocksThePlayer) {
    build({.playerAt = {60, -14.9f, 0}});
    s().run(0.5);
    EXPECT_TRUE(s().pc->isDead());
    // The opening fade ends meanwhile and leaves the dead player blocked.
    EXPECT_TRUE(s().pc->UiCanvasInteractionOnGoing);
    EXPECT_FALSE(s().mainControlUI->activeSelf());
    const float y = s().position().y;
    s().run(0.5);
    EXPECT_EQ(s().position().y, y);
}

TEST(PlayerDifficulty, ActivatesTheFirstGirlsOfTheChosenDifficulty) {
    struct Case {
        int difficulty, active;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{4, 5}, Case{5, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.difficulty);
        PlayerWorld world({.difficulty = c.difficulty});
        world.frame();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(world.enemies[size_t(i)]->activeSelf(), i < c.active) << i;
    }
}

TEST(PlayerDifficulty, TooFewGirlsEndsTheStartUpThere) {
    PlayerWorld world({.difficulty = 3, .enemyCount = 2});
    world.frame();
    EXPECT_TRUE(world.enemies[0]->activeSelf());
    EXPECT_TRUE(world.enemies[1]->activeSelf());
    // The later steps never ran: the controls were not hidden, no door code was drawn.
    EXPECT_TRUE(world.mainControlUI->activeSelf());
    EXPECT_EQ(world.codeSign->text, "");
}

TEST_F(PlayerScene, HeightWatchChangesVisibilityOnlyWhenCrossing) {
    build();
    s().box("Basement", {30, -6.5f, 0}, {10, 1, 10});
    // The marker starts hidden here so that the first frame's "made visible" shows.
    s().marker->visible = false;
    struct Step {
        float height;
        bool setBefore, visibleAfter;
    };
    const Step steps[] = {
        {0.08f, false, true},  // starts above: made visible
        {0.08f, false, false}, // staying above changes nothing
        {-5.9f, true, false},  // crossing down hides
        {-5.9f, true, true},   // staying below changes nothing
        {0.08f, false, true},  // crossing up shows
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.height);
        s().place({st.height < 0 ? 30.0f : 0.0f, st.height, 0});
        s().marker->visible = st.setBefore;
        s().frame();
        EXPECT_EQ(s().marker->visible, st.visibleAfter);
    }
}

TEST_F(PlayerScene, WalksAtFullDeflectionAt2point925UnitsPerSecond) {
    build();
    s().run(0.5);
    struct Case {
        Vec2 stick;
        Vec3 velocity;
    };
    for (Case c : {Case{{0, 1}, {0, 0, 2.925f}}, Case{{-1, 0}, {-2.925f, 0, 0}}}) {
        s().joystick->setAxes(c.stick.x, c.stick.y);
        s().frame();
        const Vec3 start = s().position();
        s().run(1.0);
        const Vec3 d = s().position() - start;
        EXPECT_NEAR(d.x, c.velocity.x, 0.01f);
        EXPECT_NEAR(d.z, c.velocity.z, 0.01f);
        EXPECT_NEAR(d.y, 0, 0.01f);
    }
}

TEST_F(PlayerScene, BlockedControlsFreezeEverything) {
    build();
    GameObject* item = s().box("Item", {0, 2, 2.5f}, {0.5f, 0.5f, 0.5f}, 0, "Item");
    s().frame({PlayerWorld::touch(0, Touch::Phase::Began, {600, 300})});
    s().run(0.5);
    ASSERT_TRUE(s().button->activeSelf());

    s().joystick->setAxes(0.5f, 0.5f);
    s().player->sendMessage("blockPlayer");
    EXPECT_TRUE(s().pc->UiCanvasInteractionOnGoing);
    EXPECT_FALSE(s().mainControlUI->activeSelf());
    EXPECT_EQ(s().joystick->direction(), Vec2(0));

    Destroy(item);
    s().joystick->setAxes(1, 1);
    const Vec3 at = s().position();
    const Quat facing = s().player->transform().rotation();
    const float yaw = s().get<float>("rotationX");
    for (int i = 0; i < 10; ++i)
        s().frame({PlayerWorld::touch(0, Touch::Phase::Moved, {650, 350}, {50, 50})});
    EXPECT_EQ(s().position(), at);
    EXPECT_EQ(s().player->transform().rotation(), facing);
    EXPECT_EQ(s().get<float>("rotationX"), yaw);
    EXPECT_TRUE(s().button->activeSelf()); // kept, though the item is gone

    s().player->sendMessage("unBlockPlayer");
    EXPECT_TRUE(s().mainControlUI->activeSelf());
    s().frame({PlayerWorld::touch(0, Touch::Phase::Moved, {650, 350}, {30, 0})});
    EXPECT_NEAR(s().get<float>("rotationX"), yaw + 4, 1e-4f);
    EXPECT_FALSE(s().button->activeSelf());
    EXPECT_NE(s().position(), at);
}

} // namespace
} // namespace nh::test
