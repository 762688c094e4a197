// The on-screen joystick: axes from handle offsets, the dead zone, reset, and its finger.
#include "engine/ui/fixed_joystick.h"

#include "ui_fixture.h"

namespace nh::test {
namespace {

struct JoystickScene : UiScene {
    GameObject* root = canvas("Canvas");
    FixedJoystick* stick = nullptr;
    Transform* handle = nullptr;
    // The base is 200 units wide at (150, 150) in the lower-left: a radius of 100.
    JoystickScene() {
        GameObject* base =
            imageWidget("Joystick", root, {{0, 0}, {0, 0}, Vec2(0.5f), {200, 200}, {150, 150}});
        handle =
            &imageWidget("Handle", base, {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {80, 80}, {0, 0}})->transform();
        stick = base->addComponent<FixedJoystick>();
    }
};

TEST_F(JoystickScene, AxesFollowTheOffsetWithinTheRadius) {
    struct Case {
        const char* what;
        Vec2 offset; // from the base's centre, in base radii
        Vec2 axes;
    };
    const float d = std::sqrt(0.5f);
    const std::vector<Case> cases = {
        {"half right", {0.5f, 0}, {0.5f, 0}},
        {"on the lower edge", {0, -1}, {0, -1}},
        {"inside, diagonal", {0.3f, 0.4f}, {0.3f, 0.4f}},
        {"outside: clamped to the edge", {3, 0}, {1, 0}},
        {"outside diagonally: direction kept", {2, 2}, {d, d}},
        {"inside the dead zone", {0.03f, 0.02f}, {0, 0}},
        {"just past the dead zone", {0, 0.06f}, {0, 0.06f}},
        {"centre", {0, 0}, {0, 0}},
    };
    for (float factor : {1.0f, 2.0f}) { // the scaler doubles every pixel size at 2
        auto* scaler = root->getComponent<CanvasScaler>();
        if (!scaler) scaler = root->addComponent<CanvasScaler>();
        scaler->scaleFactor = factor;
        const float radiusPx = 100 * factor;
        const Vec2 centre = Vec2(150) * factor;
        for (auto& c : cases) {
            stick->pointAt(centre + c.offset * radiusPx);
            EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-4f) << c.what << " at factor " << factor;
            EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-4f) << c.what << " at factor " << factor;
            // The handle sits at the deflection, in the base's own units.
            EXPECT_NEAR(handle->localPosition().x, c.axes.x * 100, 1e-2f) << c.what;
            EXPECT_NEAR(handle->localPosition().y, c.axes.y * 100, 1e-2f) << c.what;
        }
    }
}

TEST_F(JoystickScene, ResetCentresEverything) {
    stick->pointAt({250, 150});
    ASSERT_FLOAT_EQ(stick->Horizontal(), 1);
    stick->Reset();
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(stick->Vertical(), 0);
    EXPECT_EQ(handle->localPosition(), Vec3(0));
}

TEST_F(JoystickScene, ItsFingerIsFollowedUntilItLifts) {
    frame({touch(0, Touch::Phase::Began, {160, 150})});
    EXPECT_NEAR(stick->Horizontal(), 0.1f, 1e-5f);
    EXPECT_TRUE(stick->pressed());
    // Far outside the base, and over where the game's look would take it: still the stick's.
    frame({touch(0, Touch::Phase::Moved, {600, 150})});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
    EXPECT_TRUE(ui->gameTouches().empty());
    stick->setAxes(0, -1); // keys do not fight a finger
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
    frame({touch(0, Touch::Phase::Stationary, {600, 150})});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
    frame({touch(0, Touch::Phase::Ended, {600, 150})});
    EXPECT_EQ(stick->direction(), Vec2(0));
    EXPECT_EQ(handle->localPosition(), Vec3(0));
    EXPECT_FALSE(stick->pressed());
}

TEST_F(JoystickScene, HidingItMidDragDropsTheInput) {
    frame({touch(0, Touch::Phase::Began, {200, 150})});
    ASSERT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    root->setActive(false);
    EXPECT_EQ(stick->direction(), Vec2(0));
    root->setActive(true);
    frame({touch(0, Touch::Phase::Moved, {250, 150})});
    EXPECT_EQ(stick->direction(), Vec2(0)); // the press ended with the hiding
    EXPECT_TRUE(ui->gameTouches().empty());
}

TEST_F(JoystickScene, HeldKeysMoveItAndScriptAxesStayUntilTheyDo) {
    stick->setAxes(0, 0.5f); // the script's joystick command
    frame();
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f);
    keys = {-1, 0};
    frame();
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0);
    frame();
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1);
    keys = {0, 0};
    frame();
    EXPECT_EQ(stick->direction(), Vec2(0));
    stick->setAxes(0.5f, 0);
    frame(2);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
}

TEST_F(JoystickScene, KeysSetTheAxesAndTheHandle) {
    stick->setAxes(1, 1);
    const float d = std::sqrt(0.5f);
    EXPECT_NEAR(stick->Horizontal(), d, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), d, 1e-5f);
    EXPECT_NEAR(handle->localPosition().x, d * 100, 1e-3f);
    stick->setAxes(0, 0);
    EXPECT_EQ(handle->localPosition(), Vec3(0));
}

} // namespace
} // namespace nh::test
