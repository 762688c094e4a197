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
#include "run_folder.h"

namespace {

using nlohmann::json;

struct GameSceneTest : nh::test::RunFolderTest {
    GameSceneTest() : RunFolderTest("nh_game_scene_") {}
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
    ASSERT_EQ(play(args), 0);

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
    // Drawn after every canvas of the scene at its own sorting order (0), the HUD among them;
    // only those the scene sorts higher (the keypad's, at 10) come later.
    const auto canvases = nh::screenCanvases(rt);
    bool faderSeen = false;
    for (const nh::Canvas* c : canvases) {
        if (c == fader)
            faderSeen = true;
        else if (c->sortingOrder <= fader->sortingOrder) {
            EXPECT_FALSE(faderSeen) << c->gameObject()->path() << " is drawn over the fader";
        }
    }
    EXPECT_TRUE(faderSeen);

    // In the draw list, the panel comes after every item of the scene's HUD (the objective
    // list among them), so the mostly opaque fade hides them.
    const auto items = nh::collectScreenUi(rt);
    const nh::Color panel = FadeController::fadePanel()->color;
    EXPECT_GT(panel.a, 0.5f);
    size_t panelAt = items.size();
    for (size_t i = 0; i < items.size(); ++i)
        if (auto* q = std::get_if<nh::UiQuad>(&items[i].item);
            q && q->color.a == panel.a && q->color.r == panel.r)
            panelAt = i;
    ASSERT_LT(panelAt, items.size());
    bool objectives = false;
    for (size_t i = 0; i < panelAt; ++i)
        if (auto* t = std::get_if<nh::UiText>(&items[i].item))
            objectives = objectives || t->text == "Objectives";
    EXPECT_TRUE(objectives) << "the objective list is drawn, under the panel";
    for (size_t i = panelAt + 1; i < items.size(); ++i)
        if (auto* t = std::get_if<nh::UiText>(&items[i].item)) {
            EXPECT_NE(t->text, "Objectives");
        }
}

// The real game at difficulty 4 played twice with one seed and one script: walking, looking,
// pressing and pausing give the same dumps, byte for byte.
TEST_F(GameSceneTest, TheSameSeedAndScriptGiveByteIdenticalDumps) {
    std::ofstream(dir / "play.script") << "at 0.5 joystick 0.4 1\n"
                                          "at 1.0 touch down 1 900 400\n"
                                          "at 1.1 touch move 1 960 380\n"
                                          "at 1.2 touch move 1 1010 420\n"
                                          "at 1.3 touch up 1\n"
                                          "at 1.5 click /Canvas/MainControls/InteractionButton\n"
                                          "at 2.0 joystick -1 0.3\n"
                                          "at 2.5 click /Canvas/MainControls/PauseButton\n"
                                          "at 3.0 click /Canvas/SettingsPanel/CloseButton\n"
                                          "at 3.2 dump \"" +
                                              path("mid.json") +
                                              "\"\n"
                                              "at 3.5 joystick 0 0\n";
    auto runOnce = [&](const std::string& tag) {
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "2",
                                         "--difficulty",
                                         "4",
                                         "--seed",
                                         "11",
                                         "--seconds",
                                         "5",
                                         "--settings",
                                         path(tag + "settings.txt"),
                                         "--script",
                                         path("play.script"),
                                         "--dump",
                                         path(tag + "end.json")};
        EXPECT_EQ(play(args), 0);
        return text("mid.json") + "\n----\n" + text(tag + "end.json");
    };
    const std::string a = runOnce("a"), b = runOnce("b");
    EXPECT_GT(a.size(), 10000u);
    EXPECT_TRUE(a == b) << "the dumps of two runs differ";
}

// A death and the next day, as the dump shows them: dead at once with a life gone, awake at the
// start place 3.5 s later with "Day 2" on screen and the controls back.
TEST_F(GameSceneTest, ADeathWakesThePlayerOnTheNextDay) {
    std::ofstream(dir / "death.script") << "at 0.2 dump \"" << path("start.json") << "\"\n"
                                        << "at 0.5 joystick 0 1\n"
                                        << "at 1.5 joystick 0 0\n"
                                        << "at 1.5 send /Player Kill 3.5\n"
                                        << "at 2.5 dump \"" << path("dead.json") << "\"\n"
                                        << "at 5.1 dump \"" << path("awake.json") << "\"\n";
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "2",
                                     "--seed",
                                     "3",
                                     "--seconds",
                                     "5.2",
                                     "--settings",
                                     path("settings.txt"),
                                     "--script",
                                     path("death.script")};
    ASSERT_EQ(play(args), 0);

    auto player = [](const json& dump) -> json {
        for (auto& c : (*object(dump, "/Player"))["components"])
            if (c["type"] == "PlayerControl") return c["fields"];
        return {};
    };
    auto text = [](const json& dump, const std::string& p) -> std::string {
        const json* o = object(dump, p);
        if (!o) return "";
        for (auto& c : (*o)["components"])
            if (c["type"] == "Text") return c["fields"]["text"];
        return "";
    };
    json start = read("start.json"), dead = read("dead.json"), awake = read("awake.json");
    const json& from = (*object(start, "/Player"))["position"];
    json p = player(dead);
    EXPECT_TRUE(p["dead"]);
    EXPECT_EQ(p["remainingLives"], 2);
    EXPECT_NEAR(double(p["respawnTime"]), 2.5, 0.05);
    const json& walked = (*object(dead, "/Player"))["position"];
    EXPECT_GT(double(walked[2]), double(from[2]) + 1);

    p = player(awake);
    EXPECT_FALSE(p["dead"]);
    EXPECT_EQ(p["remainingLives"], 2);
    const json& at = (*object(awake, "/Player"))["position"];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(double(at[i]), double(from[i]), 1e-3) << i;
    // The day's message may have moved under the fader's canvas by now; find it by name.
    bool shown = false;
    for (auto& o : awake["objects"])
        if (std::string(o["path"]).ends_with("/DayNumberText"))
            shown = o["activeSelf"] && text(awake, o["path"]) == "Day 2";
    EXPECT_TRUE(shown);
    EXPECT_TRUE((*object(awake, "/Canvas/MainControls"))["activeSelf"]);
    // The kids' room door moved one along.
    EXPECT_FALSE((*object(awake, "/KidsRoomDoors/KidsRoomDoor0"))["activeSelf"]);
    EXPECT_TRUE((*object(awake, "/KidsRoomDoors/KidsRoomDoor1"))["activeSelf"]);
}

// The note and the toilet as a player uses them in the house: the flush gives the countdown its full time
// back and shows the poo overlay; the bathroom's lock starts the toilet ending, which goes back to the
// intro 7.75 s later.
TEST_F(GameSceneTest, TheFlushResetsTheUrgeAndTheLockEndsTheNight) {
    std::ofstream(dir / "toilet.script") << "at 4.9 send /SatelliteNote PushButton\n"
                                         << "at 5 send /Devices/Bathroom/Toilet/Handle/Lever PushButton\n"
                                         << "at 5.2 dump \"" << path("flushed.json") << "\"\n"
                                         << "at 6 send /Bathroom/BathroomLock PushButton\n"
                                         << "at 13.7 dump \"" << path("locked.json") << "\"\n";
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "2",
                                     "--seed",
                                     "4",
                                     "--seconds",
                                     "14",
                                     "--settings",
                                     path("settings.txt"),
                                     "--script",
                                     path("toilet.script"),
                                     "--dump",
                                     path("end.json")};
    ASSERT_EQ(play(args), 0);

    auto component = [](const json& dump, const std::string& p, const std::string& type) -> json {
        const json* o = object(dump, p);
        if (!o) return {};
        for (auto& c : (*o)["components"])
            if (c["type"] == type) return c["fields"];
        return {};
    };
    json flushed = read("flushed.json"), locked = read("locked.json"), end = read("end.json");
    json counter = component(flushed, "/Canvas/ToiletCounter", "ToiletCounter");
    ASSERT_FALSE(counter.is_null());
    EXPECT_TRUE(counter["isCounting"]);
    EXPECT_NEAR(double(counter["currentTime"]), 60 - 0.2, 0.05);
    EXPECT_TRUE((*object(flushed, "/Canvas/PooImage"))["activeSelf"]);
    // The note on the study desk told the player the satellite's place.
    EXPECT_TRUE(component(flushed, "/Player", "PlayerControl")["playerHasSatCoord"]);

    // Still the night at 7.7 s after the lock, the player frozen, the car gone; then the intro.
    EXPECT_EQ(locked["scene"], 2);
    EXPECT_TRUE(component(locked, "/Player", "PlayerControl")["endingStarted"]);
    EXPECT_FALSE((*object(locked, "/House/GroundFloor/Car"))["activeSelf"]);
    EXPECT_EQ(end["scene"], 0);
}

} // namespace
