// Pixel checks of the GL renderer on small scenes, on whatever GL the machine has (llvmpipe in CI).
#include <cmath>

#include "engine/render/font_atlas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/world_text.h"
#include "render_fixture.h"

namespace nh::test {
namespace {

using B = Material::Blend;

// Renders small scenes at 160 x 90 and checks the resulting pixels and counters. The usual path is
// a world, a plan from planner_, a draw by renderer_ and a read of the pixels into pixels_ for the
// checks; the fixture's draw() does this for its own world, while looping tests go through the
// steps with a new world for each case. Pixel rows count from the bottom. Later fixtures add a
// canvas placed in the world and a mesh edited between frames, and one test compares a GLES
// context with the first one.
TEST_F(GlScene, RedBoxInFrontOfTheCameraFillsTheCentre) {
    struct Case {
        const char* what;
        bool lit;
        Color ambient;
        bool isStatic;
    };
    for (const Case& c : {Case{"unlit", false, {0, 0, 0, 1}, false},
                          Case{"lit by a white ambient", true, {1, 1, 1, 1}, false},
                          Case{"static and batched", false, {0, 0, 0, 1}, true}}) {
        SCOPED_TRACE(c.what);
        RenderWorld scene;
        scene.camera();
        // The scene has no RenderSettings component, so this sets the value that applies without
        // one.
        RenderSettings::setAmbient(c.ambient);
        scene.box(Vec3(0, 0, 3), flatMaterial({1, 0, 0, 1}, B::Opaque, c.lit), Vec3(1), 0, c.isStatic);
        // A new planner forgets the batches and lighting of the previous case's scene.
        planner_ = FramePlanner{};
        const FramePlan& plan = planner_.build(scene.w.runtime, Width, Height);
        renderer_->draw(plan);
        pixels_ = renderer_->readPixels();
        // All three ways of drawing must give the same red; the ambient light is black in the
        // unlit cases to show that it has no part in them.
        EXPECT_PIXEL_NEAR(centre(), 255, 0, 0, 2);
        // The box is a unit wide at 3 units: the corners of the view stay clear.
        EXPECT_PIXEL_NEAR(at(2, 2), 0, 0, 0, 0);
    }
}

TEST_F(GlScene, RenderScaleSoftensTheSceneButNotTheInterface) {
    camera();
    box(Vec3(0, 0, 3), flatMaterial({1, 0, 0, 1}));
    UiQuad line; // one pixel wide, over the black beside the box
    line.min = Vec2(10, 0);
    line.max = Vec2(11, Height);
    line.color = Color{0, 1, 0, 1};
    // Counts the pixels across the middle row whose red is between none and full, as happens where
    // the red box's edge is blended with black. The green line has no red and never adds to the
    // count.
    auto blurred = [&] {
        int n = 0;
        for (int x = 0; x < Width; ++x) {
            const Pixel p = at(x, Height / 2);
            n += p.r != 0 && p.r != 255;
        }
        return n;
    };
    draw({UiDrawItem{line}});
    EXPECT_EQ(blurred(), 0) << "full size: the box's edges are sharp";
    // The scene is now drawn at about 40 pixels across and stretched to 160.
    renderer_->setRenderScale(0.25f);
    draw({UiDrawItem{line}});
    EXPECT_EQ(renderer_->width(), Width) << "the frame itself keeps the screen's size";
    EXPECT_GT(blurred(), 0) << "a quarter size stretched: the edges soften";
    EXPECT_PIXEL_NEAR(centre(), 255, 0, 0, 2);
    EXPECT_PIXEL_NEAR(at(10, Height / 2), 0, 255, 0, 0);
    // The neighbours of the one-pixel line stay black, so the interface was drawn after the
    // stretching and at full size.
    EXPECT_PIXEL_NEAR(at(9, Height / 2), 0, 0, 0, 0);
    EXPECT_PIXEL_NEAR(at(11, Height / 2), 0, 0, 0, 0);
    renderer_->setRenderScale(1);
    draw({UiDrawItem{line}});
    EXPECT_EQ(blurred(), 0) << "back to full size";
}

TEST_F(GlScene, RenderScaleStaysWithinItsRange) {
    struct Case {
        float asked, used;
    };
    // Values below the range take its lower end and those above take 1. NaN fails every
    // comparison, so it needs its own answer, which is full size.
    for (const Case& c :
         {Case{1, 1}, Case{0.5f, 0.5f}, Case{0, GlRenderer::MinRenderScale},
          Case{-3, GlRenderer::MinRenderScale}, Case{4, 1}, Case{std::nanf(""), 1}, Case{INFINITY, 1}}) {
        renderer_->setRenderScale(c.asked);
        EXPECT_FLOAT_EQ(renderer_->renderScale(), c.used) << c.asked;
    }
    renderer_->setRenderScale(1);
}

TEST_F(GlScene, OpaqueBlackScreenImageMakesTheFrameBlack) {
    // A white sky and a red box under the quad, so anything showing through would be seen.
    camera()->backgroundColor = Color{1, 1, 1, 1};
    box(Vec3(0, 0, 3), flatMaterial({1, 0, 0, 1}));
    UiQuad black;
    black.min = Vec2(0);
    black.max = Vec2(Width, Height);
    black.color = Color{0, 0, 0, 1};
    draw({UiDrawItem{black}});
    // A sample on every seventh pixel in both directions covers the whole frame at little cost.
    for (int y = 0; y < Height; y += 7)
        for (int x = 0; x < Width; x += 7) EXPECT_PIXEL_NEAR(at(x, y), 0, 0, 0, 0);
}

TEST_F(GlScene, ImageFillAmountShowsOnlyItsPart) {
    camera();
    UiQuad bar;
    bar.min = Vec2(0);
    bar.max = Vec2(Width, Height);
    bar.color = Color{0, 1, 0, 1};
    // A quarter of 160 pixels fills x 0 to 40, so the sample at 10 is inside and the one at 50 is
    // outside.
    bar.fillAmount = 0.25f;
    bar.fillHorizontal = true;
    draw({UiDrawItem{bar}});
    EXPECT_PIXEL_NEAR(at(10, 45), 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(at(50, 45), 0, 0, 0, 0);
}

TEST_F(GlScene, ViewportRectangleLeavesBlackBars) {
    // A 16:9 screen letterboxed to 4:3 and the other way round, with the black camera behind.
    struct Case {
        ViewportRect rect;
        std::vector<std::pair<int, int>> bars, inside;
    };
    const float r = 1.33f, a = float(Width) / float(Height);
    // In the first case the picture takes 1.33 / 1.78, about 0.75 of the width, which leaves bars
    // of some 20 pixels at each side. In the second it spans y 22.5 to 67.5. The samples keep
    // clear of these edges.
    const std::vector<Case> cases = {
        {{(1 - r / a) / 2, 0, r / a, 1}, {{3, 45}, {156, 45}}, {{40, 45}, {30, 5}, {130, 85}}},
        {{0, 0.25f, 1, 0.5f}, {{80, 5}, {80, 85}}, {{40, 45}, {3, 30}, {156, 60}}},
    };
    for (const Case& c : cases) {
        RenderWorld scene;
        Camera* main = scene.camera();
        main->rect = c.rect;
        main->backgroundColor = Color{1, 1, 1, 1};
        Camera* back = scene.camera(Vec3(0), Vec3(0), "Untagged");
        back->depth = -10;
        // This camera draws no objects; it is there to clear the whole screen to black before the
        // main one fills its viewport with white.
        back->cullingMask = 0;
        back->backgroundColor = Color{0, 0, 0, 1};
        // Small enough to cover the centre but none of the points that have to be white.
        scene.box(Vec3(0, 0, 3), flatMaterial({1, 0, 0, 1}), Vec3(0.2f));
        renderer_->draw(planner_.build(scene.w.runtime, Width, Height));
        pixels_ = renderer_->readPixels();
        for (auto [x, y] : c.bars) EXPECT_PIXEL_NEAR(at(x, y), 0, 0, 0, 0) << x << "," << y;
        for (auto [x, y] : c.inside) EXPECT_PIXEL_NEAR(at(x, y), 255, 255, 255, 0) << x << "," << y;
        EXPECT_PIXEL_NEAR(centre(), 255, 0, 0, 2);
    }
}

TEST_F(GlScene, CullingMaskHidesALayer) {
    struct Case {
        int mask;
        Pixel expected;
    };
    // The box is on layer 8. When the mask leaves that layer out, the camera's blue background has
    // to show instead.
    for (const Case& c : {Case{-1, {255, 0, 0}}, Case{~(1 << 8), {0, 0, 255}}, Case{1 << 8, {255, 0, 0}}}) {
        RenderWorld scene;
        Camera* cam = scene.camera();
        cam->cullingMask = c.mask;
        cam->backgroundColor = Color{0, 0, 1, 1};
        scene.box(Vec3(0, 0, 3), flatMaterial({1, 0, 0, 1}), Vec3(1), 8);
        renderer_->draw(planner_.build(scene.w.runtime, Width, Height));
        pixels_ = renderer_->readPixels();
        EXPECT_PIXEL_NEAR(centre(), c.expected.r, c.expected.g, c.expected.b, 2) << "mask " << c.mask;
    }
}

TEST_F(GlScene, TransparentSurfacesBlendWithWhatLiesBehind) {
    struct Case {
        const char* what;
        Color background;
        const char* property;
        Color color;
        B blend;
        Pixel expected;
    };
    // Half red over white keeps red at 255 and halves the rest to 128. The glow has to add a full
    // quarter, 64, to red and green, where colour times alpha alone would give 16; blue is already
    // full and stays at 255.
    const std::vector<Case> cases = {
        {"half red over white", {1, 1, 1, 1}, "_Color", {1, 0, 0, 0.5f}, B::Alpha, {255, 128, 128}},
        {"a glow added to blue",
         {0, 0, 1, 1},
         "_TintColor",
         {0.25f, 0.25f, 0.25f, 0.25f},
         B::Additive,
         {64, 64, 255}},
        {"fully transparent", {0, 1, 0, 1}, "_Color", {1, 0, 0, 0}, B::Alpha, {0, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderWorld scene;
        scene.camera()->backgroundColor = c.background;
        auto m = flatMaterial({1, 1, 1, 1}, c.blend);
        // The material starts out white, and the case's colour goes in under the property its
        // blend mode uses, so this also checks that the name is heeded.
        m->setColor(c.property, c.color);
        scene.object(scene.quadMesh, Vec3(0, 0, 2), m, Vec3(4));
        renderer_->draw(planner_.build(scene.w.runtime, Width, Height));
        pixels_ = renderer_->readPixels();
        EXPECT_PIXEL_NEAR(centre(), c.expected.r, c.expected.g, c.expected.b, 3);
    }
}

TEST_F(GlScene, TransparentSurfacesDrawFromTheBack) {
    camera();
    // Listed near first: only drawing back to front gives the near one the last word.
    object(quadMesh, Vec3(0, 0, 2), flatMaterial({1, 0, 0, 0.5f}, B::Alpha), Vec3(4));
    // Green over black gives 0, 128, 0; the nearer red then halves that and adds its own, giving
    // 128, 64, 0. The other order would end at 64, 128, 0.
    object(quadMesh, Vec3(0, 0, 4), flatMaterial({0, 1, 0, 0.5f}, B::Alpha), Vec3(8));
    draw();
    EXPECT_PIXEL_NEAR(centre(), 128, 64, 0, 3);
}

TEST_F(GlScene, TextDrawsPixelsInsideItsRectangle) {
    // Without a font there are no glyphs to check, so the test is skipped instead of failing.
    if (!FontAtlas::shared()) GTEST_SKIP() << "no font installed";
    camera();
    UiText text{Vec2(10, 30), Vec2(80, 60), "Hello", 20, Color{1, 1, 1, 1}, 4};
    draw({UiDrawItem{text}});
    // The pixels are split by the text's rectangle. Enough must be lit inside to be letters, and
    // none outside, so glyphs may not spill over.
    int inside = 0, outside = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            (x >= 10 && x < 80 && y >= 30 && y < 60 ? inside : outside) += lit(x, y);
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
}

TEST_F(GlScene, WorldTextDrawsInTheScene) {
    if (!FontAtlas::shared()) GTEST_SKIP() << "no font installed";
    camera();
    GameObject* sign = w.object("Sign");
    sign->transform().setPosition(Vec3(0, 0, 3));
    auto* t = sign->addComponent<WorldText>();
    t->text = "1234";
    t->characterSize = 0.1f;
    t->fontSize = 80;
    int count = 0;
    draw();
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) count += lit(x, y);
    // A lower bound, because the exact shapes depend on the installed font.
    EXPECT_GT(count, 50);
    // Centred on its origin, in the middle of the view.
    EXPECT_FALSE(lit(5, 5));
}

TEST_F(GlScene, AmbientLightAndLampsLightAWall) {
    struct Case {
        const char* what;
        Color ambient;
        bool lamp;
        // A value of -1 marks the lamp case, which is checked by comparison instead of by an exact
        // grey. The night's 51 is 0.2 of 255.
        int expected; // grey level of the wall's centre
    };
    for (const Case& c :
         {Case{"night ambient", {0.2f, 0.2f, 0.2f, 1}, false, 51},
          Case{"lightning flash", {1, 1, 1, 1}, false, 255}, Case{"dark", {0, 0, 0, 1}, false, 0},
          Case{"dark with a lamp in front", {0, 0, 0, 1}, true, -1}}) {
        SCOPED_TRACE(c.what);
        RenderWorld scene;
        scene.camera();
        RenderSettings::setAmbient(c.ambient);
        // Its front is at 4.5 units, where the view reaches about 4.6 to each side, so the wall
        // fills the frame and both samples land on it.
        scene.box(Vec3(0, 0, 5), flatMaterial({1, 1, 1, 1}, B::Opaque, true), Vec3(10, 10, 1));
        // The lamp hangs 1.5 units in front of the wall. The edge sample is about 4.7 units from
        // it, still within its range of 6 but much dimmer.
        if (c.lamp) scene.pointLight(Vec3(0, 0, 3), {1, 1, 1, 1}, 6, 2);
        renderer_->draw(planner_.build(scene.w.runtime, Width, Height));
        pixels_ = renderer_->readPixels();
        if (c.expected >= 0)
            EXPECT_PIXEL_NEAR(centre(), c.expected, c.expected, c.expected, 2);
        else {
            // Brightest in front of the lamp, fading toward the edges.
            EXPECT_GT(centre().r, 60);
            EXPECT_LT(at(2, 45).r, centre().r);
        }
    }
}

TEST_F(GlScene, FogFadesDistantSurfacesToItsColour) {
    camera();
    GameObject* settings = w.object("Settings");
    auto* s = settings->addComponent<RenderSettings>();
    // With full white ambient light the boxes would be pure red, so any blue in them comes from
    // the fog.
    s->ambientLight = Color{1, 1, 1, 1};
    s->fog = true;
    s->fogColor = Color{0, 0, 1, 1};
    s->fogStartDistance = 1;
    s->fogEndDistance = 3;
    // The face is at 1.95 units, nearly halfway between the fog's start at 1 and its end at 3, so
    // red and blue are mixed about evenly. The second box lies well past the end and turns wholly
    // blue.
    box(Vec3(-1, 0, 2), flatMaterial({1, 0, 0, 1}, B::Opaque, true), Vec3(1.2f, 1, 0.1f));
    box(Vec3(1.5f, 0, 8), flatMaterial({1, 0, 0, 1}, B::Opaque, true), Vec3(3, 3, 0.1f));
    draw();
    const int left = Width / 2 - 26, right = Width / 2 + 20;
    EXPECT_PIXEL_NEAR(at(right, 45), 0, 0, 255, 2);
    EXPECT_GT(at(left, 45).r, 100);
    EXPECT_GT(at(left, 45).b, 100);
}

TEST_F(GlScene, MainTextureOffsetMovesTheImage) {
    // Left half red, right half green; half a texture of offset swaps them.
    auto tex = std::make_shared<Texture>();
    tex->width = 2;
    tex->height = 1;
    tex->rgba = {255, 0, 0, 255, 0, 255, 0, 255};
    // Without smoothing a pixel takes one texel's colour unmixed, so the check can ask for exact
    // values.
    tex->smooth = false;
    struct Case {
        Vec2 offset;
        Pixel left;
    };
    for (const Case& c : {Case{Vec2(0), {255, 0, 0}}, Case{Vec2(0.5f, 0), {0, 255, 0}}}) {
        RenderWorld scene;
        scene.camera();
        auto m = flatMaterial({1, 1, 1, 1});
        m->setTexture("_MainTex", tex);
        m->setTextureOffset("_MainTex", c.offset);
        // The quad is wider than the view, so x 40 falls at about 0.37 across the texture, in the
        // red half; adding 0.5 moves it to 0.87, in the green half.
        scene.object(scene.quadMesh, Vec3(0, 0, 1), m, Vec3(4));
        renderer_->draw(planner_.build(scene.w.runtime, Width, Height));
        pixels_ = renderer_->readPixels();
        EXPECT_PIXEL_NEAR(at(40, 45), c.left.r, c.left.g, c.left.b, 0);
    }
}

TEST_F(GlScene, DrawsWhatTheHeadlessCountPlans) {
    camera();
    for (int i = 0; i < 30; ++i)
        box(Vec3(float(i % 6) - 2.5f, float(i / 6) - 2, 6), flatMaterial({1, 1, 1, 1}), Vec3(0.5f), 0, i % 2);
    object(quadMesh, Vec3(0, 0, 3), flatMaterial({1, 0, 0, 0.5f}, B::Alpha));
    UiQuad q{Vec2(0), Vec2(10), Color{1, 1, 1, 1}, nullptr};
    const FrameStats drawn = draw({UiDrawItem{q}});
    // The renderer counts what it really issued, and this must agree with the plan, as tests
    // without GL rely on the planned numbers.
    EXPECT_EQ(drawn.drawCalls, planned_.drawCalls);
    EXPECT_EQ(drawn.objects, planned_.objects);
    // 30 boxes and the blended quad; the interface quad adds a draw but no object.
    EXPECT_EQ(drawn.objects, 31);
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {

TEST_F(GlScene, GlesContextDrawsTheSameFrame) {
    // Lit and unlit, textured, blended, a lamp, fog, text and interface: every shader path.
    camera();
    GameObject* settings = w.object("Settings");
    auto* s = settings->addComponent<RenderSettings>();
    s->fog = true;
    s->fogEndDistance = 20;
    box(Vec3(0, 0, 6), flatMaterial({0.8f, 0.8f, 0.6f, 1}, B::Opaque, true), Vec3(12, 8, 1));
    auto wood = flatMaterial({1, 1, 1, 1}, B::Opaque, true);
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 2;
    // Four texels of four bytes each, row by row.
    tex->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    wood->setTexture("_MainTex", tex);
    box(Vec3(-1, 0, 4), wood, Vec3(1.5f), 0, true);
    pointLight(Vec3(0, 1, 4), {1, 0.8f, 0.6f, 1}, 8, 2);
    object(quadMesh, Vec3(1, 0, 3), flatMaterial({0, 0, 1, 0.5f}, B::Alpha), Vec3(1.5f));
    UiQuad q{Vec2(5, 5), Vec2(40, 20), Color{1, 1, 0, 0.8f}, nullptr};
    UiText t{Vec2(50, 60), Vec2(150, 85), "Day 2", 16, Color{1, 1, 1, 1}, 0};
    // One plan serves both renderers, so a difference in the pixels can come only from the
    // drawing.
    const FramePlan& plan = planner_.build(w.runtime, Width, Height, {UiDrawItem{q}, UiDrawItem{t}});
    renderer_->draw(plan);
    // Read before the second window opens, because that makes its own context the current one.
    const std::vector<uint8_t> desktop = renderer_->readPixels();

    Window es;
    WindowOptions o;
    o.offscreen = true;
    o.width = Width;
    o.height = Height;
    o.vsync = false;
    o.flavor = GlFlavor::Es30;
    if (!es.open(o)) GTEST_SKIP() << "no GLES 3.0 context: " << es.error();
    std::string why;
    auto esRenderer = GlRenderer::create(&Window::glProcAddress, &why);
    ASSERT_NE(esRenderer, nullptr) << why;
    esRenderer->draw(plan);
    const std::vector<uint8_t> mobile = esRenderer->readPixels();
    // The renderer's GL objects belong to this context, so they are released while it still
    // exists, before the window closes.
    esRenderer.reset();
    es.close();
    // Hands the thread back to the fixture's context, which renderer_ needs for its further GL
    // calls.
    window_->makeCurrent();

    // The loop below indexes both buffers by the first one's size.
    ASSERT_EQ(desktop.size(), mobile.size());
    int worst = 0;
    for (size_t i = 0; i < desktop.size(); ++i)
        worst = std::max(worst, std::abs(int(desktop[i]) - int(mobile[i])));
    // The largest difference in a single channel; 3 steps of 255 leave room for rounding between
    // the two contexts.
    EXPECT_LE(worst, 3);
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {

// A 2 m by 1 m world-space canvas 2 m ahead: 200 x 100 canvas units at 0.01 m each.
struct WorldCanvasScene : GlScene {
    GameObject* sign = nullptr;
    Image* bar = nullptr;
    void SetUp() override {
        GlScene::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // setup would go on with no renderer.
        if (IsSkipped()) return;
        registerUiComponents();
        camera();
        sign = w.object("Sign");
        sign->transform().setPosition(Vec3(0, 0, 2));
        sign->transform().setLocalScale(Vec3(0.01f));
        sign->addComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
        sign->addComponent<RectTransform>()->sizeDelta = Vec2(200, 100);
        sign->addComponent<Image>()->color = Color{1, 0, 0, 1};
        GameObject* fill = w.object("Bar", sign);
        auto* rect = fill->addComponent<RectTransform>();
        // Anchors at 0 and 1 with no extra size stretch the bar over the whole sign. As a child it
        // is drawn over the sign's red, which shows where the fill ends.
        rect->anchorMin = Vec2(0);
        rect->anchorMax = Vec2(1);
        rect->sizeDelta = Vec2(0);
        bar = fill->addComponent<Image>();
        bar->color = Color{0, 1, 0, 1};
        bar->fillAmount = 0.5f;
    }
};

TEST_F(WorldCanvasScene, ImagesDrawInTheCanvasPlaneWithTheirFill) {
    const FrameStats drawn = draw();
    EXPECT_EQ(drawn.drawCalls, planned_.drawCalls);
    // Neither image has a sprite, so they form one run although their colours differ.
    EXPECT_EQ(drawn.drawCalls, 1) << "two plain images share one draw";
    // The canvas spans x 41..119 and y 25..64 of the 160 x 90 view; the bar fills its left half.
    EXPECT_PIXEL_NEAR(at(60, 45), 0, 255, 0, 2);
    EXPECT_PIXEL_NEAR(at(100, 45), 255, 0, 0, 2);
    EXPECT_PIXEL_NEAR(at(100, 70), 0, 0, 0, 2) << "above the canvas";
    EXPECT_PIXEL_NEAR(at(30, 45), 0, 0, 0, 2) << "left of the canvas";
    // The fill now ends near x 111 of the view, past the sample at 100. The component is changed
    // and nothing else is called, so the next plan must pick it up by itself.
    bar->fillAmount = 0.9f;
    draw();
    EXPECT_PIXEL_NEAR(at(100, 45), 0, 255, 0, 2);
}

TEST_F(WorldCanvasScene, TheSceneHidesItAndBlendedSurfacesSortWithIt) {
    // An opaque box between the camera and the canvas's right part hides that part.
    box(Vec3(0.7f, 0, 1.5f), flatMaterial({0, 0, 1, 1}), Vec3(0.4f));
    // A half-clear white pane in front of the left part blends over it, drawn after it (both
    // faces of the thin box: three quarters white).
    box(Vec3(-0.5f, 0, 1.5f), flatMaterial({1, 1, 1, 0.5f}, Material::Blend::Alpha), Vec3(0.3f, 0.3f, 0.01f));
    // An opaque box behind the canvas does not show through it.
    box(Vec3(0, 0, 4), flatMaterial({1, 1, 0, 1}), Vec3(6, 6, 0.1f));
    draw();
    // This point is on the canvas, which ends at x 119, and also behind the box, which starts near
    // 110.
    EXPECT_PIXEL_NEAR(at(116, 45), 0, 0, 255, 2) << "depth-tested";
    // Finds the pixel column of x -0.5 at 1.5 units ahead: the view is about 3.08 units wide
    // there, so the point is some 25 pixels left of the middle, at 55, over the green half.
    const int paneX = 80 - int(0.5f / (2 * 1.5f * std::tan(glm::radians(30.0f)) * 16 / 9) * 160);
    // Two half-clear white faces lift red and blue from 0 to 128 and then to 191, while green is
    // already full.
    EXPECT_PIXEL_NEAR(at(paneX, 45), 191, 255, 191, 3) << "the pane over the green bar";
    EXPECT_PIXEL_NEAR(at(100, 45), 255, 0, 0, 2) << "the canvas hides the wall behind it";
}

TEST_F(WorldCanvasScene, TextDrawsOnTheCanvas) {
    if (!FontAtlas::shared()) GTEST_SKIP() << "no font installed";
    // With zero alpha the bar takes no draw, which leaves the sign's red as the one background.
    bar->color.a = 0;
    GameObject* label = w.object("Label", sign);
    auto* rect = label->addComponent<RectTransform>();
    rect->sizeDelta = Vec2(200, 100);
    auto* t = label->addComponent<Text>();
    t->text = "42";
    t->fontSize = 70;
    t->color = Color{1, 1, 1, 1};
    t->alignment = TextAnchor::MiddleCenter;
    const FrameStats drawn = draw();
    EXPECT_EQ(drawn.drawCalls, 2) << "the background, then the font";
    int white = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const Pixel p = at(x, y);
            // The red background fails on green and blue, so just the white glyphs count; softened
            // glyph edges are left out.
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                ++white;
                EXPECT_TRUE(x > 41 && x < 119 && y > 25 && y < 64) << x << "," << y;
            }
        }
    EXPECT_GT(white, 30);
}

TEST_F(WorldCanvasScene, HiddenOrOffscreenCanvasesCostNothing) {
    sign->setActive(false);
    EXPECT_EQ(draw().drawCalls, 0);
    sign->setActive(true);
    // The world holds nothing but the camera and the sign, so a count of 0 means that the canvas
    // was dropped altogether.
    sign->transform().setPosition(Vec3(0, 0, -2)); // behind the camera
    EXPECT_EQ(draw().drawCalls, 0);
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {

// A flat square of its own, edited in place the way the girls' vision cone is rebuilt.
std::shared_ptr<Mesh> square(float x0, float x1) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{x0, -0.5f, 0}, {x1, -0.5f, 0}, {x1, 0.5f, 0}, {x0, 0.5f, 0}};
    m->normals.assign(4, Vec3(0, 0, -1));
    // Both triangles run clockwise as seen from the camera, which looks along +z at a face whose
    // normal points back at it.
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

struct ChangingMeshScene : GlScene {
    // Draws a square on the left, edits the same mesh so that it lies on the right, and compares
    // pixels and upload counts before and after. The object shares the mesh pointer with the test,
    // so the edit reaches it without being assigned again.
    void changeBetweenTwoFrames(bool isStatic) {
        camera();
        auto cone = square(-1.5f, -0.5f);
        object(cone, Vec3(0, 0, 3), flatMaterial({1, 0, 0, 1}), Vec3(1), 0, isStatic);
        box(Vec3(0, 1.2f, 3), flatMaterial({0, 0, 1, 1}), Vec3(0.3f)); // never changes
        draw();
        // Includes the uploads of the first frame, so later counts measure just what was sent
        // since.
        const int uploads = renderer_->meshUploads();
        EXPECT_TRUE(lit(50, 45)) << "on the left";
        EXPECT_FALSE(lit(110, 45));

        draw();
        EXPECT_EQ(renderer_->meshUploads(), uploads) << "nothing changed, nothing uploaded";

        // Swung to the right, and grown by a triangle: another size of buffer.
        cone->vertices = {
            {0.5f, -0.5f, 0}, {1.5f, -0.5f, 0}, {1.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {1.0f, 0.9f, 0}};
        cone->normals.assign(5, Vec3(0, 0, -1));
        // The new triangle 3, 4, 2 sits on the top edge with its tip at y 0.9 and keeps the
        // clockwise order of the others.
        cone->indices = {0, 2, 1, 0, 3, 2, 3, 4, 2};
        // The arrays are plain vectors, and writing to them tells nobody; this call is what marks
        // the mesh as different from the copy already uploaded.
        cone->markChanged();
        draw();
        EXPECT_FALSE(lit(50, 45)) << "the old shape is gone";
        EXPECT_TRUE(lit(110, 45)) << "the new one is drawn";
        // This pixel is at about x 1.02 and y 0.56, above the square's top at 0.5, so only the
        // added triangle can light it.
        EXPECT_TRUE(lit(106, 45 + 14)) << "with its new triangle";
        EXPECT_PIXEL_NEAR(at(80, 76), 0, 0, 255, 2) << "the box still drawn";
        EXPECT_EQ(renderer_->meshUploads(), uploads + 1) << "only the changed mesh (or its batch)";
        draw();
        // The change is used up by one upload; a further frame must not send the mesh again.
        EXPECT_EQ(renderer_->meshUploads(), uploads + 1);
    }
};

TEST_F(ChangingMeshScene, AMovingMeshEditedInPlaceIsUploadedAgainAndOnlyThen) {
    // Here the mesh is drawn from its own buffer, so the single upload is the mesh itself.
    changeBetweenTwoFrames(false);
}
TEST_F(ChangingMeshScene, AStaticMeshEditedInPlaceIsBatchedAgain) {
    // A batch holds a merged copy of its members, so here the edit has to cause a new merge, and
    // the single upload is that batch.
    changeBetweenTwoFrames(true);
}

} // namespace
} // namespace nh::test
