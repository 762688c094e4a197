// Plays the real game scene through the headless runner, as a player would: the opening fade and
// bell, then walking forward on the joystick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/game_app.h"

namespace {

using nlohmann::json;

struct GameSceneTest : ::testing::Test {
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / ("nh_game_scene_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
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
    std::ofstream(dir / "walk.script") << "at 0.1 dump \"" << path("start.json") << "\"\n"
                                       << "at 0.5 joystick 0 1\n"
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

    // Two seconds at full deflection: 2 x 2.925 units forward (+z), none sideways.
    const json* startPlayer = object(start, "/Player");
    const json* endPlayer = object(end, "/Player");
    ASSERT_TRUE(startPlayer && endPlayer);
    double dz = double((*endPlayer)["position"][2]) - double((*startPlayer)["position"][2]);
    double dx = double((*endPlayer)["position"][0]) - double((*startPlayer)["position"][0]);
    EXPECT_NEAR(dz, 5.85, 0.1);
    EXPECT_NEAR(dx, 0, 0.01);
}

// A death and the next day, as the dump shows them: dead at once with a life gone, awake at the
// start place 3.5 s later with "Day 2" on screen and the controls back.
TEST_F(GameSceneTest, ADeathWakesThePlayerOnTheNextDay) {
    std::ofstream(dir / "death.script") << "at 0.5 joystick 0 1\n"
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
    auto parsed = nh::app::parseOptions(args);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
    ASSERT_EQ(game.prepare(), 0);
    ASSERT_EQ(game.runHeadless(), 0);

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
    json dead = read("dead.json"), awake = read("awake.json");
    json p = player(dead);
    EXPECT_TRUE(p["dead"]);
    EXPECT_EQ(p["remainingLives"], 2);
    EXPECT_NEAR(double(p["respawnTime"]), 2.5, 0.05);
    const json& walked = (*object(dead, "/Player"))["position"];
    EXPECT_GT(double(walked[2]), -8.0 + 2);

    p = player(awake);
    EXPECT_FALSE(p["dead"]);
    EXPECT_EQ(p["remainingLives"], 2);
    const json& at = (*object(awake, "/Player"))["position"];
    EXPECT_NEAR(double(at[0]), -2.4, 1e-3);
    EXPECT_NEAR(double(at[2]), -8.0, 1e-3);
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

} // namespace
