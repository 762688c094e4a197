/*
 * Builds scenes object by object in a World and, in GlScene, draws them and reads the result back.
 * A draw has the planner turn the runtime into a FramePlan, passes that to the GL renderer and
 * stores the pixels, so the pixel helpers need a draw() before them. The window and renderer are
 * statics that live as long as the suite, while the World, planner and pixels belong to one test.
 * Screen size and RenderSettings are global, so the fixtures put them back when a test ends.
 */
#pragma once
// Small scenes for the rendering tests: a runtime with a camera and boxes built in code, and,
// for pixel checks, one hidden offscreen GL context per test suite (skipped only when no GL
// context can be made at all).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/material.h"
#include "core/screen.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/frame_plan.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_components.h"
#include "engine/render/render_settings.h"
#include "support/world.h"

namespace nh::test {

// Unlit by default, so a pixel check can expect the material's own colour without working out any
// lighting.
inline std::shared_ptr<Material> flatMaterial(Color c, Material::Blend blend = Material::Blend::Opaque,
                                              bool lit = false) {
    auto m = std::make_shared<Material>();
    m->setColor(c);
    m->blend = blend;
    m->lit = lit;
    return m;
}

struct RenderWorld {
    World w;
    std::shared_ptr<Mesh> cube = primitives::box();
    std::shared_ptr<Mesh> quadMesh = primitives::quad();

    RenderWorld() {
        registerRenderComponents();
        // The settings are static and outlive this object. Resetting them here and in the
        // destructor means a test neither inherits changed settings nor leaves its own behind.
        RenderSettings::resetDefaults();
    }
    ~RenderWorld() { RenderSettings::resetDefaults(); }

    // A camera at `position` looking along +z (or as `euler` turns it).
    Camera* camera(const Vec3& position = Vec3(0), const Vec3& euler = Vec3(0),
                   const std::string& tag = "MainCamera") {
        GameObject* o = w.object("Camera");
        o->tag = tag;
        o->transform().setPosition(position);
        o->transform().setEulerAngles(euler);
        return o->addComponent<Camera>();
    }
    MeshRenderer* object(const std::shared_ptr<Mesh>& mesh, const Vec3& position, std::shared_ptr<Material> m,
                         const Vec3& scale = Vec3(1), int layer = 0, bool isStatic = false) {
        GameObject* o = w.object("Thing");
        o->layer = layer;
        o->transform().setPosition(position);
        o->transform().setLocalScale(scale);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = mesh;
        r->isStatic = isStatic;
        // A null material leaves the list empty instead of adding a null entry.
        if (m) r->materials.push_back(std::move(m));
        return r;
    }
    MeshRenderer* box(const Vec3& position, std::shared_ptr<Material> m, const Vec3& scale = Vec3(1),
                      int layer = 0, bool isStatic = false) {
        // Boxes of one world share a single cube mesh; their size comes from the transform's
        // scale.
        return object(cube, position, std::move(m), scale, layer, isStatic);
    }
    Light* pointLight(const Vec3& position, Color c, float range, float intensity = 1) {
        GameObject* o = w.object("Lamp");
        o->transform().setPosition(position);
        auto* l = o->addComponent<Light>();
        l->color = c;
        l->range = range;
        l->intensity = intensity;
        return l;
    }
};

struct Pixel {
    int r, g, b;
};

// One offscreen GL context shared by a suite's tests; each test builds its own scene.
class GlScene : public ::testing::Test, public RenderWorld {
protected:
    static constexpr int Width = 160, Height = 90;

    // On failure renderer_ stays null and why_ holds the reason, which SetUp turns into a skip.
    // The early return leaves window_ allocated for TearDownTestSuite to delete.
    static void SetUpTestSuite() {
        window_ = new Window;
        WindowOptions o;
        o.offscreen = true;
        o.width = Width;
        o.height = Height;
        o.vsync = false;
        o.frameCap = 0;
        if (!window_->open(o)) {
            why_ = window_->error();
            return;
        }
        // The raw static takes over ownership here, and TearDownTestSuite deletes it.
        renderer_ = GlRenderer::create(&Window::glProcAddress, &why_).release();
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the window with its GL context still exists. The pointers
        // are then cleared because suites derived from this class share them, and SetUp judges by
        // renderer_ whether there is a context.
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no GL context: " << why_;
        // Another window in the same test program may have made its own context current in the
        // meantime.
        window_->makeCurrent();
        Screen::setSize(Width, Height);
    }
    void TearDown() override { Screen::setSize(1280, 720); }

    // Draws the scene's current state; returns what the renderer counted.
    FrameStats draw(const std::vector<UiDrawItem>& ui = {}) {
        const FramePlan& plan = planner_.build(w.runtime, Width, Height, ui);
        // The plan's counts are kept beside those the renderer returns, so a test can compare what
        // was planned with what was drawn.
        planned_ = plan.stats;
        FrameStats s = renderer_->draw(plan);
        pixels_ = renderer_->readPixels();
        return s;
    }
    // x from the left, y from the bottom, as GL and the screen count.
    Pixel at(int x, int y) const {
        // Rows are stored from the top down, so y is flipped. For at(80, 45) the row is 90 - 1 -
        // 45 = 44 and the byte offset (44 * 160 + 80) * 4 = 28480.
        const uint8_t* p = &pixels_[(size_t(Height - 1 - y) * Width + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    Pixel centre() const { return at(Width / 2, Height / 2); }
    bool lit(int x, int y) const {
        Pixel p = at(x, y);
        // The sum of the channels must exceed 30: (10, 10, 10) still counts as dark, (11, 10, 10)
        // as lit.
        return p.r + p.g + p.b > 30;
    }

    FramePlanner planner_;
    FrameStats planned_;
    std::vector<uint8_t> pixels_;
    static inline Window* window_ = nullptr;
    static inline GlRenderer* renderer_ = nullptr;
    static inline std::string why_;
};

// The tolerance applies to each channel separately and is inclusive: with 2, an expected 255
// accepts 253 but not 252.
inline ::testing::AssertionResult pixelNear(Pixel p, int r, int g, int b, int tolerance) {
    if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not within " << tolerance << " of ("
           << r << ", " << g << ", " << b << ")";
}
// A macro, so that a failure is reported at the line of the test that used it. The full
// qualification lets it work from any namespace.
#define EXPECT_PIXEL_NEAR(pixel, r, g, b, tolerance)                                                         \
    EXPECT_TRUE(::nh::test::pixelNear(pixel, r, g, b, tolerance))

} // namespace nh::test
