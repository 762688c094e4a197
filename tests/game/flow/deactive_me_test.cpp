/*
 * Checks the timed message component, which hides its object sleepTime seconds after each
 * activation and on the first one moves it under the fader's canvas. The tests build the message
 * inactive, set the component up, activate it and then run the world to just before and just after
 * the expected moment. The fader has to exist before the activation for the move to happen, so
 * most tests call FadeController::Instance() first; the last leaves it out on purpose. Between
 * them they cover a second activation, a scene load during the wait and the place on screen across
 * the move.
 */
#include "game/flow/deactive_me.h"

#include <gtest/gtest.h>

#include "content/registry.h"
#include "core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "game/flow/fade_controller.h"
#include "support/world.h"

namespace {

using namespace nh;

// Registers the components but runs no step, so a test decides what exists before the first frame.
struct DeactiveMeTest : ::testing::Test {
    void SetUp() override { content::registerAllComponents(); }
    test::World world;
};

TEST_F(DeactiveMeTest, HidesAfterItsTimeEachActivationAndMovesOnceUnderTheFader) {
    world.step();
    FadeController::Instance();
    GameObject* hud = world.object("Hud");
    GameObject* message = world.object("Message", hud);
    // Inactive while the component is added, so the time starts at the activation below, with
    // sleepTime already set.
    message->setActive(false);
    auto* d = message->addComponent<deactiveMe>();
    d->sleepTime = 2;

    message->setActive(true);
    world.run(0.3);
    EXPECT_EQ(message->path(), "/FadeControllerObject/FadeCnavas/Message") << "drawn above the panel";
    EXPECT_EQ(message->transform().siblingIndex(), 1) << "the last child, after FadePanel";
    // 1.9 s after the activation, still inside the 2 s; the 0.2 s that follow bring it to 2.1.
    world.run(1.6);
    EXPECT_TRUE(message->activeSelf());
    world.run(0.2);
    EXPECT_FALSE(message->activeSelf());

    // Shown again later: hides after its time again, and is not moved again.
    GameObject* other = world.object("Other", &*world.runtime.findByPath("/FadeControllerObject/FadeCnavas"));
    (void)other;
    // A second child now follows the message. Moving it again would put it last, at index 2, so an
    // index of 1 proves that it stayed.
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
    // Unlike the raw pointer, the reference can be tested after the load to see whether the object
    // still exists.
    Ref<GameObject> line(message);

    message->setActive(true);
    world.run(1.0);
    // The load is carried out during the step that follows, not inside this call.
    world.runtime.loadScene(1);
    world.step();
    ASSERT_TRUE(line) << "it moved under the fader, which outlives loads";
    ASSERT_TRUE(world.runtime.findByPath("/Menu"));
    EXPECT_TRUE(line->activeSelf());
    // Roughly 2.9 s of the 3 have passed, counting the second before the load. If the load had
    // restarted the wait, the line would still be showing after the next 0.2 s.
    world.run(1.9);
    EXPECT_TRUE(line->activeSelf());
    world.run(0.2);
    EXPECT_FALSE(line->activeSelf()) << "its sleep survived the load with it";
}

TEST_F(DeactiveMeTest, KeepsItsPlaceAndSizeOnScreenWhenItMovesUnderTheFader) {
    // The game's message line: on a canvas scaled for 1280 x 720, bottom centre.
    struct Case {
        int width, height;
        UiRect expected;
    };
    // At 1280 x 720 the scale is 1: a 900 x 50 box centred on x 640 and y 130 spans 190 to 1090
    // and 105 to 155. At 1920 x 1080 the same numbers are multiplied by 1.5. The zeros for 800 x
    // 600 mean that no absolute place is given, so there only before and after are compared.
    for (const Case& c : std::vector<Case>{{1280, 720, {{190, 105}, {1090, 155}}},
                                           {1920, 1080, {{285, 157.5f}, {1635, 232.5f}}},
                                           {800, 600, {{0, 0}, {0, 0}}}}) {
        Screen::setSize(c.width, c.height);
        // A world of its own for each size, so the canvases and the fader are built for the screen
        // set just above.
        test::World w;
        w.step();
        FadeController::Instance();
        GameObject* hud = w.object("Canvas");
        hud->addComponent<Canvas>();
        auto* scaler = hud->addComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1280, 720};
        scaler->matchWidthOrHeight = 0.5f;
        GameObject* line = w.object("IndicationText", hud);
        line->setActive(false);
        auto* rect = line->addComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 0};
        rect->sizeDelta = {900, 50};
        rect->setAnchoredPosition({0, 130});
        line->addComponent<Text>()->text = "You need a crowbar";
        line->addComponent<deactiveMe>();

        line->setActive(true);
        // Measured before any step runs, as the reference for the place after the move.
        const UiFrame before = *screenFrame(*line);
        if (c.expected.max.x > 0) {
            EXPECT_NEAR(before.rect.min.x, c.expected.min.x, 0.01f) << c.width;
            EXPECT_NEAR(before.rect.min.y, c.expected.min.y, 0.01f) << c.width;
            EXPECT_NEAR(before.rect.max.x, c.expected.max.x, 0.01f) << c.width;
            EXPECT_NEAR(before.rect.max.y, c.expected.max.y, 0.01f) << c.width;
        }
        w.run(0.3);
        // Stops here if the move did not happen, since an unmoved line would pass the comparisons
        // below without testing anything.
        ASSERT_EQ(line->path(), "/FadeControllerObject/FadeCnavas/IndicationText");
        const UiFrame after = *screenFrame(*line);
        EXPECT_NEAR(after.rect.min.x, before.rect.min.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(after.rect.min.y, before.rect.min.y, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(after.rect.max.x, before.rect.max.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(after.rect.max.y, before.rect.max.y, 0.01f) << c.width << "x" << c.height;
        // The rectangle alone could match while the letters are drawn at another scale, so the
        // scale is compared too.
        EXPECT_NEAR(after.scale.y, before.scale.y, 1e-4f) << "the text keeps its size";
    }
    // The screen size is global and would otherwise stay at 800 x 600 for the tests that follow.
    Screen::setSize(1280, 720);
}

TEST_F(DeactiveMeTest, WithoutAFaderItStaysWhereItIsAndStillHides) {
    GameObject* hud = world.object("Hud");
    GameObject* message = world.object("Message", hud);
    message->addComponent<deactiveMe>();
    // sleepTime is left at its default here, which has run out by 3.1 s.
    world.run(3.1);
    EXPECT_EQ(message->path(), "/Hud/Message");
    EXPECT_FALSE(message->activeSelf());
}

} // namespace
