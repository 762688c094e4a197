/*
 * Checks the static helpers of Functions and the FixAspectRatio component in a small world that
 * the tests advance by hand. The fixture clears the two shared references before each test, so a
 * helper cannot start with an object from an earlier world. The sound and fade tests build a
 * camera object, step the world, call the helper and read the state it left on the component. The
 * letterbox test builds its own world for each screen size, as the result depends on the size in
 * force at its first step.
 */
#include "game/player/functions.h"

#include <gtest/gtest.h>

#include "content/registry.h"
#include "core/screen.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/letterbox_camera.h"
#include "support/world.h"

namespace {

using namespace nh;

struct FunctionsTest : ::testing::Test {
    void SetUp() override {
        content::registerAllComponents();
        world.runtime.addService(std::make_unique<AudioService>());
        Functions::fadeQuad.reset();
        Functions::myAudio.reset();
    }
    // The letterbox cases change the global screen size, so it is put back here for whichever test
    // runs next.
    void TearDown() override { Screen::setSize(1280, 720); }
    // A main camera with an audio source and the black "Fade" quad in front of it.
    GameObject* mainCamera() {
        GameObject* cam = world.object("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>();
        cam->addComponent<AudioSource>()->playOnAwake = false;
        // The fade test looks this child up under the camera by its name, so the name and the
        // parent both matter.
        GameObject* fade = world.object("Fade", cam);
        fade->addComponent<MeshRenderer>();
        return cam;
    }
    test::World world;
};

TEST_F(FunctionsTest, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // One turn at most is taken off or added before the limits apply: 365 becomes 5 and -700
    // becomes -340, while 800 becomes 440 and not 80. -75 needs no wrap and is clamped to -70.
    for (auto [angle, min, max, expected] : std::vector<Case>{{365, -360, 360, 5},
                                                              {-75, -70, 70, -70},
                                                              {75, -70, 70, 70},
                                                              {-700, -360, 360, -340},
                                                              {800, -1000, 1000, 440},
                                                              {361, -360, 360, 1},
                                                              {10, -70, 70, 10}})
        EXPECT_FLOAT_EQ(Functions::ClampAngle(angle, min, max), expected) << angle;
}

TEST_F(FunctionsTest, PlaySoundSetsAPitchWithinTheSpreadAndPlaysAOneShot) {
    GameObject* cam = mainCamera();
    world.step();
    auto clip = AudioClip::tone("beep", 440, 0.5f);
    // Without a source of its own this call must still be heard: its voice is the first of the 51
    // counted below.
    Functions::PlaySound(clip, nullptr, 0.3f, 0);
    auto* source = cam->getComponent<AudioSource>();
    EXPECT_EQ(source->pitch, 1) << "spread 0 gives exactly 1";
    // A spread of 0.1 allows pitches from 0.9 to 1.1; fifty calls test the bounds better than one
    // could.
    for (int i = 0; i < 50; ++i) {
        Functions::PlaySound(clip, source, 0.3f, 0.1f);
        EXPECT_GE(source->pitch, 0.9f);
        EXPECT_LE(source->pitch, 1.1f);
    }
    world.step();
    auto voices = AudioService::current()->voices();
    // One call without a source plus fifty with it: one-shots on the same source overlap and do
    // not replace each other. The assertion is fatal because the next lines index the list.
    ASSERT_EQ(voices.size(), 51u);
    EXPECT_TRUE(voices[0].oneShot);
    EXPECT_NEAR(voices[0].volume, 0.3f, 1e-5);

    Functions::audioOff = true;
    Functions::PlaySound(clip, source, 1, 0);
    // The switch is static, so it is turned back on before the check; left set, it would silence
    // later tests.
    Functions::audioOff = false;
    world.step();
    EXPECT_EQ(AudioService::current()->voices().size(), 51u) << "the global switch plays nothing";
}

TEST_F(FunctionsTest, SmoothLookAtTurnsAtMostItsSpeedAndSnapsWhenAligned) {
    GameObject* o = world.object("Turner");
    world.step();
    Functions::SmoothLookAt(o->transform(), Vec3(0, 0, 10), 90, false);
    EXPECT_NEAR(o->transform().eulerAngles().y, 0, 1e-3) << "straight ahead: stays at the goal";
    // The goal is 90 degrees to the right, but one call covers only 60 / 60 = 1 degree.
    Functions::SmoothLookAt(o->transform(), Vec3(10, 0, 0), 60, true);
    EXPECT_NEAR(o->transform().eulerAngles().y, 1.0f, 0.01f) << "60 degrees a second for one frame";
}

TEST_F(FunctionsTest, FadeInClearsTheQuadAtItsSpeed) {
    GameObject* cam = mainCamera();
    GameObject* runner = world.object("Runner");
    auto* host = runner->addComponent<Behaviour>();
    world.step();
    host->startCoroutine(Functions::FadeIn(2));
    auto* r = cam->transform().find("Fade")->gameObject()->getComponent<Renderer>();
    // No frame has run since the start, so the routine did its first step inside startCoroutine: 1
    // - 2/60 is about 0.967.
    EXPECT_NEAR(r->material()->getColor("_Color").a, 1 - 2.0f / 60, 1e-4) << "found: set opaque, then faded";
    // At 2 per second an opaque quad needs 0.5 s to clear, and alpha stops at exactly 0.
    world.run(0.5);
    EXPECT_EQ(r->material()->getColor("_Color").a, 0);
    // Already clear: the routine ends at once and leaves the colour alone.
    r->material()->setColor("_Color", Color{0.5f, 0, 0, 0});
    host->startCoroutine(Functions::FadeIn(2));
    EXPECT_EQ(r->material()->getColor("_Color").r, 0.5f);
}

TEST_F(FunctionsTest, FixAspectRatioLetterboxesToTheDesignRatio) {
    struct Case {
        int w, h;
        ViewportRect rect;
        bool background;
    };
    // The design ratio is 1.33. At 1340x1000 the view takes 1.33 / 1.34, about 0.9925 of the
    // width, with a bar of about 0.0037 on each side; at 1000x1000 it takes about 0.752 of the
    // height. 1.335 is close enough to count as a match.
    const std::vector<Case> cases = {
        {1335, 1000, {0, 0, 1, 1}, false},
        {1330, 1000, {0, 0, 1, 1}, false},
        {1340, 1000, {float((1 - 1.33 / 1.34) / 2), 0, float(1.33 / 1.34), 1}, true},
        {1000, 1000, {0, float((1 - 1 / 1.33) / 2), 1, float(1 / 1.33)}, true},
    };
    for (const auto& c : cases) {
        test::World w;
        Screen::setSize(c.w, c.h);
        GameObject* cam = w.object("Main Camera");
        auto* camera = cam->addComponent<Camera>();
        cam->addComponent<FixAspectRatio>();
        w.step();
        EXPECT_NEAR(camera->rect.x, c.rect.x, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(camera->rect.y, c.rect.y, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(camera->rect.width, c.rect.width, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(camera->rect.height, c.rect.height, 1e-5) << c.w << "x" << c.h;
        GameObject* bg = w.runtime.findByPath("/BackgroundCamera");
        // Checked both ways: the second camera exists exactly when there are bars to fill.
        ASSERT_EQ(bg != nullptr, c.background) << c.w << "x" << c.h;
        if (bg) {
            auto* b = bg->getComponent<Camera>();
            EXPECT_EQ(b->depth, -10);
            // With no layer in its mask this camera draws no objects and only clears to its
            // colour.
            EXPECT_EQ(b->cullingMask, 0);
            EXPECT_EQ(b->clearFlags, Camera::ClearFlags::SolidColor);
        }
    }
}

} // namespace
