// Cameras: which one is the main camera, and how screen points map to rays and back.
#include "render_fixture.h"

namespace nh::test {
namespace {

// Places cameras in a small world and checks the choice of main camera, the conversion between
// pixels and rays, and the ambient light that RenderSettings reports. Pixel results depend on the
// static Screen size, so the fixture fixes it at 200 x 100 and puts 1280 x 720 back afterwards.
// Pixels count from the bottom left, and the view is twice as wide as it is high.
struct CameraScene : ::testing::Test, RenderWorld {
    CameraScene() { Screen::setSize(200, 100); }
    ~CameraScene() override { Screen::setSize(1280, 720); }
};

TEST_F(CameraScene, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = camera(Vec3(0), Vec3(0), "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = camera();
    EXPECT_EQ(Camera::main(), main);
    // Disabling the component and deactivating its object are separate switches, and either one
    // alone takes the camera out of the choice.
    main->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->setEnabled(true);
    main->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->gameObject()->setActive(true);
    w.runtime.destroy(main->gameObject());
    // The step lets the destruction run its course before the camera lists are read.
    w.step();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
}

TEST_F(CameraScene, ScreenPointsBecomeRaysThroughThem) {
    Camera* c = camera(Vec3(1, 2, 3), Vec3(0, 90, 0)); // looking along +x
    CameraRay centre = c->screenPointToRay(Vec2(100, 50));
    EXPECT_NEAR(centre.direction.x, 1, 1e-5f);
    // A ray starts on the near plane, not at the camera, so its origin is already nearClipPlane
    // along +x.
    EXPECT_NEAR(centre.origin.x, 1 + c->nearClipPlane, 1e-4f);
    EXPECT_NEAR(centre.origin.y, 2, 1e-4f);
    // The top edge is half the field of view up.
    CameraRay top = c->screenPointToRay(Vec2(100, 100));
    // The direction has unit length, so the arcsine of y is its angle above the horizon: 30
    // degrees, half of a 60 degree view.
    EXPECT_NEAR(glm::degrees(std::asin(top.direction.y)), 30, 1e-3f);
    // The right edge is toward -z when looking along +x, in a left-handed frame.
    EXPECT_LT(c->screenPointToRay(Vec2(200, 50)).direction.z, 0);
}

TEST_F(CameraScene, WorldPointsLandWhereTheirRaysLeave) {
    Camera* c = camera(Vec3(0, 1, 0), Vec3(10, 20, 0));
    // The viewport covers x 50 to 150. The three pixels lie inside it and are given in screen
    // coordinates, so both conversions have to account for its offset.
    c->rect = ViewportRect{0.25f, 0, 0.5f, 1};
    for (Vec2 pixel : {Vec2(100, 50), Vec2(60, 10), Vec2(140, 90)}) {
        CameraRay r = c->screenPointToRay(pixel);
        const Vec3 back = c->worldToScreenPoint(r.origin + r.direction * 7.0f);
        EXPECT_NEAR(back.x, pixel.x, 1e-2f);
        EXPECT_NEAR(back.y, pixel.y, 1e-2f);
        EXPECT_GT(back.z, 0);
    }
}

TEST_F(CameraScene, ViewportRectanglesRoundToWholePixels) {
    Camera* c = camera();
    struct Case {
        ViewportRect rect;
        PixelRect pixels;
    };
    // Parts outside the screen are cut off: starting at -0.5 with width 1 spans -100 to 100 and
    // leaves 0 to 100; starting at 0.9 with width 0.5 spans 180 to 280 and leaves 20 pixels.
    for (const Case& k :
         {Case{{0, 0, 1, 1}, {0, 0, 200, 100}}, Case{{0.1f, 0.25f, 0.8f, 0.5f}, {20, 25, 160, 50}},
          Case{{-0.5f, 0, 1, 1}, {0, 0, 100, 100}}, Case{{0.9f, 0.9f, 0.5f, 0.5f}, {180, 90, 20, 10}}}) {
        c->rect = k.rect;
        EXPECT_EQ(c->pixelRect(), k.pixels);
    }
    c->rect = ViewportRect{0, 0, 0.5f, 1};
    // The aspect follows the viewport, 100 by 100 pixels here, not the 2:1 screen.
    EXPECT_FLOAT_EQ(c->aspect(), 1);
}

TEST_F(CameraScene, RenderSettingsRuleTheAmbientLight) {
    EXPECT_EQ(RenderSettings::ambient(), SceneLighting{}.ambientLight);
    RenderSettings::setAmbient(Color{1, 1, 1, 1});
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(RenderSettings::ambient(), (Color{1, 1, 1, 1}));
    auto* s = w.object("Settings")->addComponent<RenderSettings>();
    s->ambientLight = Color{0.1f, 0.1f, 0.2f, 1};
    EXPECT_EQ(RenderSettings::ambient(), s->ambientLight);
    RenderSettings::setAmbient(Color{0, 0, 0, 1});
    EXPECT_EQ(s->ambientLight, (Color{0, 0, 0, 1})) << "the flash changes the scene's settings";
    s->setEnabled(false);
    // Without an enabled component the value set before it existed applies again. It is still
    // white, which shows that the black went into the component alone.
    EXPECT_EQ(RenderSettings::ambient(), (Color{1, 1, 1, 1}));
}

} // namespace
} // namespace nh::test
