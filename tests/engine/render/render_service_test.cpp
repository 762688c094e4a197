// The service in the frame: headless it counts what would be drawn; screenshots draw for real.
#include <cstdio>
#include <filesystem>

#include "core/runtime.h"
#include "core/settings.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_service.h"

#include "render_fixture.h"
#include <SDL.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#include <stb_image.h>

namespace nh::test {
namespace {

// Runs the render service headless inside a RenderWorld and, in the WindowedService tests, against
// a real offscreen window. A test builds its scene, steps the world and then reads the service's
// counts, its plan or a saved image. The service is added in a member initialiser, which works
// because the RenderWorld base, and with it the runtime, is constructed first. Screen size is
// global, so it is set small for these tests and put back afterwards.
struct ServiceScene : ::testing::Test, RenderWorld {
    RenderService* render = w.runtime.addService(makeRenderService(true));
    ServiceScene() { Screen::setSize(96, 64); }
    ~ServiceScene() override { Screen::setSize(1280, 720); }

    // Returns -1 for a key that is not in the dump, which no real count can be mistaken for.
    int64_t dumped(const char* key) const {
        for (auto& [k, v] : render->dumpState(w.runtime))
            if (k == key) return v.as<int64_t>();
        return -1;
    }
};

TEST_F(ServiceScene, HeadlessCountsEachFrameWithoutGl) {
    camera();
    auto m = flatMaterial({1, 1, 1, 1});
    for (int i = 0; i < 5; ++i) box(Vec3(float(i), 0, 6), m);
    w.step();
    EXPECT_FALSE(render->drawsWithGl());
    EXPECT_EQ(render->lastFrame().objects, 5);
    // The boxes share one mesh and one material, yet each is expected to cost its own draw call.
    EXPECT_EQ(render->lastFrame().drawCalls, 5);
    EXPECT_EQ(dumped("drawCalls"), 5);
    EXPECT_EQ(dumped("cameras"), 1);
    w.runtime.destroy(w.runtime.findWithTag("MainCamera"));
    w.step(2); // gone at the end of the first frame
    EXPECT_EQ(render->lastFrame().objects, 0) << "no camera, nothing drawn";
}

TEST_F(ServiceScene, HeadlessFramesPlanNothingUntilAsked) {
    camera();
    box(Vec3(0, 0, 6), flatMaterial({1, 1, 1, 1}));
    w.step(30);
    // Stepping alone builds no plan. The lastFrame() below builds the first one, and the dump
    // after it reuses that plan.
    EXPECT_EQ(render->plansBuilt(), 0);
    EXPECT_EQ(render->lastFrame().drawCalls, 1);
    EXPECT_EQ(dumped("drawCalls"), 1);
    EXPECT_EQ(render->plansBuilt(), 1) << "asked twice in one frame, planned once";
    box(Vec3(1, 0, 6), flatMaterial({1, 1, 1, 1}));
    w.step(5);
    // Still 1 after a new box and five more frames, because nobody has asked since. The next
    // lastFrame() plans again and finds both boxes.
    EXPECT_EQ(render->plansBuilt(), 1);
    EXPECT_EQ(render->lastFrame().drawCalls, 2) << "what the scene would draw now";
}

TEST_F(ServiceScene, LeavingASceneRestoresTheDefaultLighting) {
    RenderSettings::setAmbient(Color{1, 1, 1, 1});
    // Calls the unload hook by hand, without loading a scene. The expected value comes from a
    // default SceneLighting, so the test follows if that default changes.
    render->sceneUnloaded(w.runtime);
    EXPECT_EQ(RenderSettings::ambient(), SceneLighting{}.ambientLight);
}

TEST_F(ServiceScene, HeadlessScreenshotDrawsOffscreen) {
    camera()->backgroundColor = Color{0, 0, 1, 1};
    box(Vec3(0, 0, 3), flatMaterial({1, 0, 0, 1}));
    w.step();
    const std::string path = (std::filesystem::temp_directory_path() / "nh_render_service_test.png").string();
    // Removes an image left by an earlier run, which could otherwise be read in place of the new
    // one.
    std::remove(path.c_str());
    if (!render->screenshot(path)) GTEST_SKIP() << render->error();
    int width = 0, height = 0, channels = 0;
    // The last argument forces four channels whatever the file holds; the stride of 4 in the pixel
    // lambda relies on it.
    unsigned char* png = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 64);
    auto pixel = [&](int x, int y) {
        return Pixel{png[(y * width + x) * 4], png[(y * width + x) * 4 + 1], png[(y * width + x) * 4 + 2]};
    };
    // The middle of the 96 by 64 image falls on the red box, and the corner at (2, 2) shows the
    // camera's background.
    EXPECT_PIXEL_NEAR(pixel(48, 32), 255, 0, 0, 2);
    EXPECT_PIXEL_NEAR(pixel(2, 2), 0, 0, 255, 2);
    stbi_image_free(png);
    std::remove(path.c_str());
    EXPECT_FALSE(render->drawsWithGl()) << "still headless between screenshots";
    EXPECT_FALSE(render->screenshot("/nonexistent-folder/x.png"));
}

TEST(RenderAssets, EverySceneCanNameTheGeneratedContent) {
    registerRenderAssets();
    auto& a = AssetRegistry::instance();
    for (const char* mesh : {"Cube", "Plane", "Quad", "Cylinder", "Sphere", "Capsule", "Cone", "Beam"})
        EXPECT_NE(a.find<Mesh>(mesh), nullptr) << mesh;
    for (const char* sprite : {"Crosshair", "Tick", "White", "BloodOverlay", "IconJerryCan", "Circle"})
        EXPECT_NE(a.find<Sprite>(sprite), nullptr) << sprite;
    for (const char* tex : {"Noise", "Wood", "Tiles", "Wallpaper", "Crosshair", "CrosshairGameOver"}) {
        auto t = a.find<Texture>(tex);
        // An ASSERT, since the size check below reads through the pointer; the mesh and sprite
        // lookups above only compare theirs with null.
        ASSERT_NE(t, nullptr) << tex;
        EXPECT_EQ(t->rgba.size(), size_t(t->width * t->height * 4));
    }
    auto glow = a.find<Material>("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->blend, Material::Blend::Additive);
    EXPECT_TRUE(glow->hasProperty("_TintColor"));
    EXPECT_NE(a.find<Material>("Grain")->mainTexture(), nullptr);
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {

TEST_F(ServiceScene, OverlayAddsItsPanelToTheInterface) {
    camera();
    w.step();
    // The count without the overlay is the baseline, so the test does not depend on what else the
    // interface draws.
    const int without = render->lastFrame().uiDraws;
    render->setRayCountProvider([] { return 12; });
    render->toggleOverlay();
    w.step();
    EXPECT_EQ(render->lastFrame().uiDraws, without + 2) << "a backing panel and its text";
    render->setOverlay(false);
    w.step();
    EXPECT_EQ(render->lastFrame().uiDraws, without);
}

TEST_F(ServiceScene, OverlayKeepsToTheBottomRightCorner) {
    // Clear of the objectives in the top left and the joystick in the bottom left.
    Screen::setSize(1280, 720);
    camera();
    render->setOverlay(true);
    w.step();
    // Called for its effect: a headless service plans only when asked, and without this the
    // planner would not yet hold a plan of this frame.
    render->lastFrame();
    const std::vector<UiDrawItem>& ui = render->planner().plan().ui;
    ASSERT_GE(ui.size(), 2u);
    // The overlay's items come last in the list, the panel just before its text. At 1280 by 720
    // the panel must start right of x = 768 and end below y = 180.
    const auto& back = std::get<UiQuad>(ui[ui.size() - 2].item);
    EXPECT_GT(back.min.x, 1280 * 0.6f);
    EXPECT_LE(back.max.x, 1280);
    EXPECT_GE(back.min.y, 0);
    EXPECT_LT(back.max.y, 720 * 0.25f) << "origin bottom-left";
}

TEST(WindowedService, DrawsIntoItsWindowExceptWhileMinimised) {
    // Declared before the scene so that it is destroyed after it: the service in the scene is
    // given a pointer to this window.
    Window window;
    WindowOptions o;
    o.offscreen = true;
    o.width = 64;
    o.height = 48;
    o.vsync = false;
    if (!window.open(o)) GTEST_SKIP() << window.error();
    RenderWorld scene;
    RenderService* render = scene.w.runtime.addService(makeRenderService(false, &window));
    ASSERT_TRUE(render->drawsWithGl()) << render->error();
    scene.camera();
    scene.box(Vec3(0, 0, 3), flatMaterial({1, 0, 0, 1}));
    scene.w.step();
    EXPECT_EQ(render->lastFrame().drawCalls, 1);

    // A hand-made event stands in for a window manager. It carries this window's ID, and
    // pumpEvents() delivers it before the next step.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    e.window.windowID = SDL_GetWindowID(window.sdlWindow());
    SDL_PushEvent(&e);
    window.pumpEvents();
    // With this second box a drawn frame would count 2 draw calls, so a count that stays at 1
    // shows the frame was skipped.
    scene.box(Vec3(1, 0, 3), flatMaterial({1, 0, 0, 1}));
    scene.w.step();
    EXPECT_EQ(render->lastFrame().drawCalls, 1) << "nothing drawn while minimised";
    Screen::setSize(1280, 720);
}

TEST(WindowedService, EachFrameTakesTheWindowsSizeAsItIsNow) {
    Window window;
    WindowOptions o;
    o.offscreen = true;
    o.width = 64;
    o.height = 48;
    o.vsync = false;
    if (!window.open(o)) GTEST_SKIP() << window.error();
    RenderWorld scene;
    RenderService* render = scene.w.runtime.addService(makeRenderService(false, &window));
    ASSERT_TRUE(render->drawsWithGl()) << render->error();
    scene.camera();
    scene.w.step();
    // Resized with no event pumped, as fullscreen does without a window manager.
    SDL_SetWindowSize(window.sdlWindow(), 40, 30);
    scene.w.step();
    // Both the global Screen and the plan must have moved from 64 by 48 to 40 by 30 within that
    // single step.
    EXPECT_EQ(Screen::width(), 40);
    EXPECT_EQ(Screen::height(), 30);
    EXPECT_EQ(render->planner().plan().width, 40);
    EXPECT_EQ(render->planner().plan().height, 30);
    Screen::setSize(1280, 720);
}

TEST(WindowedService, DrawsAtTheStoredRenderScale) {
    Window window;
    WindowOptions o;
    o.offscreen = true;
    o.width = 64;
    o.height = 48;
    o.vsync = false;
    if (!window.open(o)) GTEST_SKIP() << window.error();
    Settings stored;
    // Installs a local object as the current settings, which is why the pointer is cleared again
    // at the end of the test.
    Settings::setCurrent(&stored);
    RenderWorld scene;
    RenderService* render = scene.w.runtime.addService(makeRenderService(false, &window));
    ASSERT_TRUE(render->drawsWithGl()) << render->error();
    scene.camera();
    scene.w.step();
    EXPECT_FLOAT_EQ(render->renderScale(), 1) << "full size unless told";
    // The scale changes while the service is running and must take effect at the next step,
    // without recreating anything.
    stored.setFloat(RenderService::RENDER_SCALE_KEY, 0.5f);
    scene.w.step();
    EXPECT_FLOAT_EQ(render->renderScale(), 0.5f);
    // Text where a number belongs must give 1, not the 0.5 that was in force the frame before.
    stored.setString(RenderService::RENDER_SCALE_KEY, "half");
    scene.w.step();
    EXPECT_FLOAT_EQ(render->renderScale(), 1) << "a damaged value means full size";
    Settings::setCurrent(nullptr);
    Screen::setSize(1280, 720);
}

} // namespace
} // namespace nh::test
