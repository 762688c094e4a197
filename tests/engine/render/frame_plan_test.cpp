// What a frame draws, worked out without GL: culling, queues, batching and lights.
#include "render_fixture.h"

namespace nh::test {
namespace {

using B = Material::Blend;

// Builds frame plans from small worlds and reads their passes, draw items, lights and counts, with
// no GL involved. Some tests use the fixture's own world and planner through build(); those that
// loop over cases make a new RenderWorld and FramePlanner each time, so that objects, batches and
// remembered lighting do not leak from one case to the next. build() hands out a reference, so a
// plan is read to the end before the next one is built.
struct Plan : ::testing::Test, RenderWorld {
    FramePlanner planner;
    static constexpr int W = 320, H = 180;
    const FramePlan& build() { return planner.build(w.runtime, W, H); }
};

TEST_F(Plan, CullingMaskAndFrustumDecideWhatIsDrawn) {
    // Each case changes the camera's mask, the box's place or its layer. A mask has one bit per
    // layer: -1 sets them all, and ~(1 << 9) clears just that of layer 9.
    struct Case {
        const char* what;
        int mask;
        Vec3 position;
        int layer;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"in front", -1, {0, 0, 5}, 0, true},
        {"behind the camera", -1, {0, 0, -5}, 0, false},
        {"off to the side", -1, {40, 0, 5}, 0, false},
        {"beyond the far plane", -1, {0, 0, 2000}, 0, false},
        {"on a layer the mask leaves out", ~(1 << 9), {0, 0, 5}, 9, false},
        {"on the one layer of the mask", 1 << 9, {0, 0, 5}, 9, true},
        {"on the default layer, mask empty", 0, {0, 0, 5}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderWorld scene;
        scene.camera()->cullingMask = c.mask;
        // At 5 units ahead the view reaches about 5 units to each side, so the box at x 40 is far
        // outside it and the one at x 0 well inside.
        scene.box(c.position, flatMaterial({1, 1, 1, 1}), Vec3(1), c.layer);
        FramePlanner p;
        EXPECT_EQ(p.build(scene.w.runtime, W, H).stats.objects, c.drawn ? 1 : 0);
    }
}

TEST_F(Plan, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    camera();
    MeshRenderer* a = box(Vec3(0, 0, 5), flatMaterial({1, 1, 1, 1}));
    MeshRenderer* b = box(Vec3(1, 0, 5), flatMaterial({1, 1, 1, 1}));
    EXPECT_EQ(build().stats.objects, 2);
    a->setEnabled(false);
    b->gameObject()->setActive(false);
    EXPECT_EQ(build().stats.objects, 0);
    // Only the object was switched off for b, so it returns at once, while a stays out because its
    // renderer is still disabled.
    b->gameObject()->setActive(true);
    EXPECT_EQ(build().stats.objects, 1);
}

TEST_F(Plan, CamerasDrawInDepthOrderIntoTheirViewports) {
    Camera* main = camera();
    main->rect = ViewportRect{0.125f, 0, 0.75f, 1};
    Camera* back = camera(Vec3(0), Vec3(0), "Untagged");
    // Created after the main camera but with a lower depth, so coming first in the passes proves
    // that they are sorted rather than kept in order of creation.
    back->depth = -10;
    Camera* off = camera(Vec3(0), Vec3(0), "Untagged");
    off->rect = ViewportRect{0.2f, 0.2f, 0, 0.5f};
    const FramePlan& p = build();
    ASSERT_EQ(p.passes.size(), 2u) << "a camera with an empty viewport draws nothing";
    EXPECT_EQ(p.passes[0].viewport, (PixelRect{0, 0, W, H}));
    // The viewport is worked out on the 320 x 180 frame: 0.125 of 320 is 40 and 0.75 of it is 240.
    EXPECT_EQ(p.passes[1].viewport, (PixelRect{40, 0, 240, H}));
}

TEST_F(Plan, OpaqueDrawsNearFirstAndBlendedFarFirst) {
    camera();
    // The depths are listed neither rising nor falling, so both orders below have to come from
    // sorting.
    for (float z : {8.0f, 3.0f, 5.0f}) {
        box(Vec3(0, 0, z), flatMaterial({1, 1, 1, 1}));
        box(Vec3(0, 1, z), flatMaterial({1, 1, 1, 0.5f}, B::Alpha));
    }
    const CameraPass& pass = build().passes.at(0);
    ASSERT_EQ(pass.opaque.size(), 3u);
    ASSERT_EQ(pass.transparent.size(), 3u);
    // Near first lets the depth test reject hidden opaque pixels early. Blended surfaces need the
    // reverse, as each one mixes with what is already drawn behind it.
    EXPECT_LT(pass.opaque[0].depth, pass.opaque[1].depth);
    EXPECT_LT(pass.opaque[1].depth, pass.opaque[2].depth);
    EXPECT_GT(pass.transparent[0].depth, pass.transparent[1].depth);
    EXPECT_GT(pass.transparent[1].depth, pass.transparent[2].depth);
}

TEST_F(Plan, StaticRenderersOfOneMaterialShareADraw) {
    camera();
    auto wood = flatMaterial({1, 1, 1, 1});
    auto glass = flatMaterial({1, 1, 1, 0.3f}, B::Alpha);
    // All in one batching cell.
    for (int i = 0; i < 40; ++i)
        box(Vec3(float(i % 8) * 0.15f, float(i / 8) * 0.15f, 6), wood, Vec3(0.1f), 0, true);
    box(Vec3(0.2f, 0.2f, 6), flatMaterial({1, 0, 0, 1}), Vec3(0.1f), 0, true);
    box(Vec3(0.4f, 0.4f, 6), glass, Vec3(0.1f), 0, true); // blended: drawn on its own, sorted
    // The same material as the forty, but not static, so it must stay out of their batch.
    box(Vec3(0.6f, 0.6f, 6), wood, Vec3(0.1f), 0, false);
    const FramePlan& p = build();
    EXPECT_EQ(p.stats.objects, 43);
    // 40 wood, 1 red, 1 glass and 1 loose wood box make 43 objects. The draws are the wood batch,
    // the red batch, the glass and the loose box.
    EXPECT_EQ(p.stats.drawCalls, 4);
    // The red box counts as a batch although it is alone in it; the glass does not, static or not.
    EXPECT_EQ(p.stats.staticBatches, 2);
}

TEST_F(Plan, StaticBatchesFollowChangesOfTheirMembers) {
    camera();
    auto wood = flatMaterial({1, 1, 1, 1});
    MeshRenderer* moved = box(Vec3(0, 0, 6), wood, Vec3(1), 0, true);
    MeshRenderer* other = box(Vec3(1, 0, 6), wood, Vec3(1), 0, true);
    build();
    // The first build has to merge, so the count is taken after it and later values are compared
    // with this one.
    const unsigned merges = planner.batcher().merges();
    build();
    EXPECT_EQ(planner.batcher().merges(), merges) << "nothing changed, nothing merged";

    moved->transform().setPosition(Vec3(-1, 2, 6));
    const FramePlan& p = build();
    EXPECT_GT(planner.batcher().merges(), merges);
    // Takes the highest point over all opaque draws, whether the two boxes still share a batch or
    // not. The moved unit box is centred at y 2, so its top is at 2.5; the other one ends at 0.5.
    float top = 0;
    for (const DrawItem& d : p.passes[0].opaque) top = std::max(top, d.bounds.max.y);
    EXPECT_NEAR(top, 2.5f, 1e-4f) << "the batch holds the box where it is now";

    other->gameObject()->setActive(false);
    EXPECT_EQ(build().stats.objects, 1);
    // Clearing the flag takes the last member out of the batches, yet the box must go on being
    // drawn by itself.
    moved->isStatic = false;
    EXPECT_EQ(build().stats.staticBatches, 0);
    EXPECT_EQ(build().stats.objects, 1);
}

TEST_F(Plan, StaticWallsHideWhatIsBehindThem) {
    struct Case {
        const char* what;
        bool wallStatic;
        int wallLayer;
        int mask;
        // The count 1 stands for two outcomes: in the first case the wall is drawn and hides the
        // box, in the last the mask drops the wall and the box is drawn.
        int objects; // renderers drawn
    };
    const std::vector<Case> cases = {
        {"a static wall", true, 0, -1, 1},
        {"a wall that may move", false, 0, -1, 2},
        {"a static wall the camera does not draw", true, 3, ~(1 << 3), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderWorld scene;
        scene.camera()->cullingMask = c.mask;
        scene.box(Vec3(0, 0, 4), flatMaterial({1, 1, 1, 1}), Vec3(8, 6, 0.2f), c.wallLayer, c.wallStatic);
        scene.box(Vec3(0, 0, 9), flatMaterial({1, 0, 0, 1}));
        FramePlanner p;
        const FrameStats& s = p.build(scene.w.runtime, W, H).stats;
        EXPECT_EQ(s.objects, c.objects);
        // Tells those two outcomes apart. A wall that the camera does not draw must not hide
        // anything either, so nothing counts as occluded there.
        EXPECT_EQ(s.occluded, c.objects == 1 && c.wallLayer == 0 ? 1 : 0);
    }
}

TEST_F(Plan, EachLitDrawGetsTheLampsThatVisiblyReachIt) {
    camera();
    MeshRenderer* wall = box(Vec3(0, 0, 5), flatMaterial({1, 1, 1, 1}, B::Opaque, true));
    // Twelve lamps at distances 1.5, 2.5, ... 12.5 from the wall, all of range 10: those past
    // 8.5 add less than a shade there.
    for (int i = 0; i < 12; ++i) pointLight(Vec3(2.0f + float(i), 0, 5), {1, 1, 1, 1}, 10, 4);
    // This lamp sits in the middle of the wall and would be the nearest of all, so the count of 12
    // lights shows that disabled ones are left out.
    pointLight(Vec3(0, 0, 5), {1, 1, 1, 1}, 0.4f)->setEnabled(false);
    box(Vec3(0, 2, 5), flatMaterial({1, 1, 1, 1}, B::Opaque, false));
    const FramePlan& p = build();
    ASSERT_EQ(p.lights.size(), 12u);
    const DrawItem* lit = nullptr;
    const DrawItem* unlit = nullptr;
    // The conditional picks which of the two pointers receives the address, so each ends up at the
    // draw of its kind.
    for (const DrawItem& d : p.passes[0].opaque) (d.material->lit ? lit : unlit) = &d;
    ASSERT_TRUE(lit && unlit);
    ASSERT_EQ(lit->lightCount, MaxLightsPerDraw);
    // The entries are indices into the plan's lights. The lamps were made nearest first, so the
    // strongest ones are 0, 1, 2 and so on, and the surplus is dropped from the weak end.
    for (int i = 0; i < MaxLightsPerDraw; ++i) EXPECT_EQ(lit->lights[i], i) << "brightest first";
    EXPECT_EQ(unlit->lightCount, 0);

    // The wall's right face is now at x -2.5, so the lamps at x 2 to 6 are 4.5 to 8.5 away, and
    // the one at x 7 is 9.5 away, too far to matter.
    wall->transform().setPosition(Vec3(-3, 0, 5)); // now only the lamps at x 2 to 6 reach it
    int litDraws = 0;
    for (const DrawItem& d : build().passes[0].opaque)
        if (d.material->lit) {
            ++litDraws;
            EXPECT_EQ(d.lightCount, 5);
        }
    EXPECT_EQ(litDraws, 1);
}

TEST_F(Plan, DrawsLostInTheFogTakeNoLamps) {
    struct Case {
        const char* what;
        bool fog;
        float z; // the box's middle, straight ahead; it is a metre deep
        int lamps;
    };
    // The front of the box decides, half a unit nearer than its middle: with the middle at 20.4 it
    // is at 19.9 and still shows some light, at 20.5 it reaches the fog's end at 20.
    for (const Case& c :
         {Case{"near, in fog", true, 10, 1}, Case{"its front just short of the fog's end", true, 20.4f, 1},
          Case{"its front at the fog's end", true, 20.5f, 0}, Case{"far in fog", true, 40, 0},
          Case{"far, no fog", false, 40, 1}}) {
        SCOPED_TRACE(c.what);
        RenderWorld scene;
        // Far enough that the box at 40 is within the far plane and stays in the plan.
        scene.camera()->farClipPlane = 100;
        auto* s = scene.w.object("Settings")->addComponent<RenderSettings>();
        s->fog = c.fog;
        s->fogEndDistance = 20;
        scene.box(Vec3(0, 0, c.z), flatMaterial({1, 1, 1, 1}, B::Opaque, true));
        scene.pointLight(Vec3(0, 1, c.z), {1, 1, 1, 1}, 5, 2);
        FramePlanner p;
        const FramePlan& plan = p.build(scene.w.runtime, W, H);
        ASSERT_EQ(plan.passes.size(), 1u);
        // Fog takes away the lamps, not the draw itself: the box still has to cover what is behind
        // it.
        ASSERT_EQ(plan.passes[0].opaque.size(), 1u);
        EXPECT_EQ(plan.passes[0].opaque[0].lightCount, c.lamps);
    }
}

TEST_F(Plan, ALightningFlashLightsTheSkyAndTheFog) {
    const Color night{0.01f, 0.02f, 0.05f, 1}, fog{0.02f, 0.02f, 0.04f, 1};
    camera()->backgroundColor = night;
    auto* s = w.object("Settings")->addComponent<RenderSettings>();
    s->ambientLight = Color{0.06f, 0.07f, 0.14f, 1};
    s->fog = true;
    s->fogColor = fog;
    // Copied first, because setAmbient writes into this very component and the night's value would
    // be lost after the flash.
    const Color own = s->ambientLight;
    struct Step {
        const char* what;
        Color ambient;
        bool flash;
    };
    // The order matters: the night is built first, so the flash is seen against it, and the return
    // must restore the exact colours. A change to darker is no flash.
    for (const Step& step :
         {Step{"the night", own, false}, Step{"the flash", {1, 1, 1, 1}, true},
          Step{"the night again", own, false}, Step{"darker than the night", {0, 0, 0, 1}, false}}) {
        SCOPED_TRACE(step.what);
        RenderSettings::setAmbient(step.ambient);
        const FramePlan& p = build();
        ASSERT_EQ(p.passes.size(), 1u);
        const Color& sky = p.passes[0].background;
        if (step.flash) {
            EXPECT_GT(p.lighting.flash, 0.5f);
            EXPECT_GT(sky.b, 0.5f);
            EXPECT_GT(p.lighting.fogColor.b, 0.3f);
            // The sky brightens in its colour channels while its alpha stays as it was.
            EXPECT_EQ(sky.a, 1);
        } else {
            EXPECT_EQ(p.lighting.flash, 0);
            EXPECT_EQ(sky, night);
            EXPECT_EQ(p.lighting.fogColor, fog);
        }
    }
    // A scene that simply has a bright ambient light of its own is not flashing.
    s->ambientLight = Color{1, 1, 1, 1};
    RenderWorld bright;
    bright.camera()->backgroundColor = night;
    auto* b = bright.w.object("Settings")->addComponent<RenderSettings>();
    // The bright value is put on the component itself before this planner's first frame, not set
    // through setAmbient during play.
    b->ambientLight = Color{0.9f, 0.9f, 0.9f, 1};
    FramePlanner p;
    EXPECT_EQ(p.build(bright.w.runtime, W, H).passes[0].background, night);
}

TEST_F(Plan, InterfaceDrawsOncePerRunOfOneTexture) {
    // The sprite gets a texture of its own; quads without a sprite count as plain ones and can
    // share a draw with each other.
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<Texture>();
    auto quad = [&](std::shared_ptr<Sprite> s, float alpha = 1) {
        UiQuad q{Vec2(0), Vec2(10), Color{1, 1, 1, alpha}, std::move(s)};
        return UiDrawItem{q};
    };
    auto text = [](std::string s) {
        return UiDrawItem{UiText{Vec2(0), Vec2(50), std::move(s), 12, Color{}, 0}};
    };
    struct Case {
        std::vector<UiDrawItem> items;
        int draws;
    };
    // The items keep their order, since later ones paint over earlier ones: plain, sprite, plain
    // takes three draws, not two. Neighbouring texts share the font's texture. A quad with zero
    // alpha or a text of nothing but blanks draws nothing and does not break the run around it.
    const std::vector<Case> cases = {
        {{}, 0},
        {{quad(nullptr), quad(nullptr), quad(nullptr)}, 1},
        {{quad(nullptr), quad(sprite), quad(nullptr)}, 3},
        {{quad(nullptr), text("a"), text("b"), quad(nullptr)}, 3},
        {{quad(nullptr), quad(sprite, 0), quad(nullptr)}, 1},
        {{text(" \n "), quad(nullptr)}, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(countUiDraws(cases[i].items), cases[i].draws) << "case " << i;
}

} // namespace
} // namespace nh::test
