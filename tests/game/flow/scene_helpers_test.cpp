// The small scene components: the camera quad's fade-in, hidden markers, the white title, rain
// and the panel asked once.
#include "game/flow/scene_helpers.h"

#include <gtest/gtest.h>

#include "content/registry.h"
#include "content/scene_loader.h"
#include "core/settings.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/world_text.h"
#include "support/world.h"

namespace {

using namespace nh;

// Loads short JSON scenes into a test world, runs its clock and checks what the components did to
// the objects. A test passes scene text to load, which installs a scene loader on the runtime and
// loads scene 0 at once, so a check made before the first step sees the scene as it opens.
// Component types are registered before any text is parsed. The settings object is made current
// for the whole test, so worlds created in one test share its stored keys.
class SceneHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::registerAllComponents();
        Settings::setCurrent(&settings);
    }
    // Runs before the fixture's members are destroyed, so the global pointer never outlives the
    // settings it points to.
    void TearDown() override { Settings::setCurrent(nullptr); }
    // The world is a parameter so that a test can load into a second one. The text is captured by
    // value because the runtime keeps the loader. A parse failure is reported with its errors
    // inside the loader, and the returned false then stops the caller's ASSERT_TRUE.
    static bool load(test::World& w, const std::string& text) {
        w.runtime.setSceneLoader([text](Runtime& rt, int) {
            content::SceneLoader loader(rt, "");
            content::LoadErrors errors;
            bool ok = loader.loadText(text, "scene.json", errors);
            EXPECT_TRUE(ok) << errors.text();
            return ok;
        });
        return w.runtime.loadSceneNow(0);
    }
    bool load(const std::string& text) { return load(world, text); }
    // Needs a scene with a renderer at exactly this path, as both lookups are dereferenced
    // directly.
    float fadeAlpha() {
        auto* r = world.runtime.findByPath("/Main Camera/Fade")->getComponent<Renderer>();
        return r->material()->getColor("_Color").a;
    }
    Settings settings;
    test::World world;
};

TEST_F(SceneHelpersTest, FadeClearsTheCamerasQuadInHalfASecond) {
    // As the menu carries it: on the camera, after the camera itself.
    ASSERT_TRUE(load(R"({"name": "s", "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "Fade"}],
       "children": [{"name": "Fade", "components": [{"type": "MeshRenderer", "fields": {
         "mesh": "Quad", "materials": ["Fade"]}}]}]}]})"));
    EXPECT_NEAR(fadeAlpha(), 1, 0.05) << "opaque when the scene opens";
    world.run(0.25);
    EXPECT_NEAR(fadeAlpha(), 0.5, 0.05) << "two alpha units a second";
    world.run(0.27);
    // By now 0.52 s have passed, which at two units a second would take 1.04 from an alpha of 1.
    // The exact zero shows that the value stops there and does not go negative.
    EXPECT_EQ(fadeAlpha(), 0);
}

TEST_F(SceneHelpersTest, FadeOnItsOwnObjectAfterTheCameraWorksInTheGameScene) {
    // The game scene places it on a root object after the player; the quad there starts clear.
    ASSERT_TRUE(load(R"({"name": "s", "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}],
       "children": [{"name": "Fade", "components": [{"type": "MeshRenderer", "fields": {
         "mesh": "Quad", "materials": ["FadeQuad"]}}]}]},
      {"name": "SceneFade", "components": [{"type": "Fade"}]}]})"));
    EXPECT_GT(fadeAlpha(), 0.9) << "made opaque, then cleared";
    world.run(0.55);
    EXPECT_EQ(fadeAlpha(), 0);
}

TEST_F(SceneHelpersTest, HideAtStartTurnsOffOnlyItsOwnRenderer) {
    ASSERT_TRUE(load(R"({"name": "s", "objects": [
      {"name": "Marker", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube"}}, {"type": "HideAtStart"}],
       "children": [{"name": "Child", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube"}}]}]},
      {"name": "Plain", "components": [{"type": "HideAtStart"}]}]})"));
    // The object called Plain has no renderer, so this step also covers a HideAtStart with nothing
    // to hide.
    world.step();
    EXPECT_FALSE(world.runtime.findByPath("/Marker")->getComponent<Renderer>()->enabled());
    EXPECT_TRUE(world.runtime.findByPath("/Marker/Child")->getComponent<Renderer>()->enabled());
    EXPECT_TRUE(world.runtime.findByPath("/Marker")->activeSelf()) << "the object itself stays";
}

TEST_F(SceneHelpersTest, TitleLogicTurnsTheTitleWhite) {
    ASSERT_TRUE(load(R"({"name": "s", "objects": [
      {"name": "Title", "components": [{"type": "TitleLogic"}], "children": [
        {"name": "TextTitle", "components": [{"type": "WorldText", "fields": {"text": "NIGHTHOUSE",
                                                                            "color": [0.5, 0.1, 0.1, 0.2]}}]}]},
      {"name": "NoText", "components": [{"type": "TitleLogic"}]}]})"));
    // NoText has no child to colour, and the step must get through it too.
    world.step();
    Color c = world.runtime.findByPath("/Title/TextTitle")->getComponent<WorldText>()->color;
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 1);
    EXPECT_EQ(c.b, 1);
    // The text starts at alpha 0.2, so the component has to set the alpha as well as the three
    // colour channels.
    EXPECT_EQ(c.a, 1);
}

TEST_F(SceneHelpersTest, RainFallsAndStartsAgainAtTheTop) {
    ASSERT_TRUE(load(R"({"name": "s", "objects": [
      {"name": "Rain", "components": [{"type": "FallingRain", "fields": {"speed": 6, "top": 2, "bottom": -1}}],
       "children": [{"name": "Drop", "position": [0.5, 1, 0.2]}]}]})"));
    world.run(0.5);
    Vec3 p = world.runtime.findByPath("/Rain/Drop")->transform().localPosition();
    // At speed 6, half a second is 3 units, from 1 down to -2. The span from -1 to 2 is also 3,
    // and adding it gives 1. The tolerance is just over the 0.1 units fallen in a sixtieth of a
    // second.
    EXPECT_NEAR(p.y, -2 + 3, 0.11) << "fell 3 units from 1: below -1, so again from the top";
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 0.2f);
}

TEST_F(SceneHelpersTest, APanelAskedOnceHidesWhenItsKeyIsStored) {
    const char* scene = R"({"name": "s", "objects": [
      {"name": "Privacy", "components": [{"type": "HideOnceStored", "fields": {"key": "AcceptPP"}}]}]})";
    ASSERT_TRUE(load(scene));
    EXPECT_TRUE(world.runtime.findByPath("/Privacy")->activeSelf());
    settings.setInt("AcceptPP", 1);
    // A new world reads the same current settings, as a second visit to the scene would.
    test::World again;
    ASSERT_TRUE(load(again, scene));
    // Checked without a step: the panel must already be off when the load returns.
    EXPECT_FALSE(again.runtime.findByPath("/Privacy")->activeSelf());
}

} // namespace
