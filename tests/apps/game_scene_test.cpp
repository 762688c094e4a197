// Plays the real game scene through the headless runner, as a player would: the opening fade and
// bell, then walking forward on the joystick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/game_app.h"
#include "core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_layout.h"
#include "game/flow/fade_controller.h"

namespace {

using nlohmann::json;

struct GameSceneTest : ::testing::Test {
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / ("nh_game_scene_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) { return (dir / name).string(); }
    json read(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return json::parse(ss.str());
    }
    static const json* object(const json& dump, const std::string& p) {
        for (auto& o : dump["objects"])
            if (o["path"] == p) return &o;
        return nullptr;
    }
    std::filesystem::path dir;
};

TEST_F(GameSceneTest, OpensWithTheBellAndAFadeThenWalksOnTheJoystick) {
    // Sideways along the front garden: the front door ahead is locked.
    std::ofstream(dir / "walk.script") << "at 0.1 dump \"" << path("start.json") << "\"\n"
                                       << "at 0.5 joystick 1 0\n"
                                       << "at 2.5 joystick 0 0\n";
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "2",
                                     "--seed",
                                     "5",
                                     "--seconds",
                                     "3",
                                     "--settings",
                                     path("settings.txt"),
                                     "--script",
                                     path("walk.script"),
                                     "--dump",
                                     path("end.json")};
    auto parsed = nh::app::parseOptions(args);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
    ASSERT_EQ(game.prepare(), 0);
    ASSERT_EQ(game.runHeadless(), 0);

    json start = read("start.json"), end = read("end.json");
    // The opening: the start bell plays, the panel is part way through its 0.25 s fade and the
    // on-screen controls stay hidden until it ends.
    bool bell = false;
    for (auto& v : start["services"]["audio"]["voices"]) bell = bell || v["clip"] == "startBell";
    EXPECT_TRUE(bell);
    const json* panel = object(start, "/FadeControllerObject/FadeCnavas/FadePanel");
    ASSERT_TRUE(panel);
    double alpha = -1;
    for (auto& c : (*panel)["components"])
        if (c["type"] == "Image") alpha = c["fields"]["color"][3];
    EXPECT_GT(alpha, 0.3);
    EXPECT_LT(alpha, 0.9);
    EXPECT_FALSE((*object(start, "/Canvas/MainControls"))["activeSelf"]);
    EXPECT_TRUE((*object(end, "/Canvas/MainControls"))["activeSelf"]);

    // Two seconds at full deflection: 2 x 2.925 units to the right (+x), none forward.
    const json* startPlayer = object(start, "/Player");
    const json* endPlayer = object(end, "/Player");
    ASSERT_TRUE(startPlayer && endPlayer);
    double dz = double((*endPlayer)["position"][2]) - double((*startPlayer)["position"][2]);
    double dx = double((*endPlayer)["position"][0]) - double((*startPlayer)["position"][0]);
    EXPECT_NEAR(dx, 5.85, 0.1);
    EXPECT_NEAR(dz, 0, 0.01);
}

TEST_F(GameSceneTest, TheFadeCoversTheHudOfAReloadedGameScene) {
    auto parsed = nh::app::parseOptions(
        {"--headless", "--scene", "2", "--seed", "5", "--settings", path("settings.txt")});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
    ASSERT_EQ(game.prepare(), 0);
    nh::Runtime& rt = game.runtime();
    for (int i = 0; i < 30; ++i) rt.step(1.0 / 60);
    // The fader exists before the scene's canvases are made again.
    rt.loadScene(2);
    rt.step(1.0 / 60);
    for (int i = 0; i < 3; ++i) rt.step(1.0 / 60);

    nh::Canvas* fader = FadeController::canvas();
    ASSERT_TRUE(fader);
    const auto canvases = nh::screenCanvases(rt);
    ASSERT_GE(canvases.size(), 2u);
    EXPECT_EQ(canvases.back(), fader) << "the fader's canvas is drawn last";

    // In the draw list, the panel comes after every item of the scene's HUD (the objective
    // list among them), so the mostly opaque fade hides them.
    const auto items = nh::collectScreenUi(rt);
    const nh::Color panel = FadeController::fadePanel()->color;
    EXPECT_GT(panel.a, 0.5f);
    size_t panelAt = items.size();
    for (size_t i = 0; i < items.size(); ++i)
        if (auto* q = std::get_if<nh::UiQuad>(&items[i].item); q && q->color.a == panel.a && q->color.r == panel.r)
            panelAt = i;
    ASSERT_LT(panelAt, items.size());
    bool objectives = false;
    for (size_t i = 0; i < panelAt; ++i)
        if (auto* t = std::get_if<nh::UiText>(&items[i].item)) objectives = objectives || t->text == "Objectives";
    EXPECT_TRUE(objectives) << "the objective list is drawn, under the panel";
    for (size_t i = panelAt + 1; i < items.size(); ++i)
        if (auto* t = std::get_if<nh::UiText>(&items[i].item)) EXPECT_NE(t->text, "Objectives");
}

} // namespace
