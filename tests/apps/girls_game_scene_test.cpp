// The watching girls in the real game scene, through the headless runner: how many watch at each
// difficulty, that each walks her route, and one girl seeing, chasing and killing a player who
// walks up to her.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "apps/game_app.h"
#include "run_folder.h"

namespace {

using nlohmann::json;

// One dump file of a series ("p12.json").
std::string dumpFile(const char* series, int n) {
    std::string name = series;
    name += std::to_string(n);
    return name + ".json";
}

struct GirlsSceneTest : nh::test::RunFolderTest {
    GirlsSceneTest() : RunFolderTest("nh_girls_scene_") {}
    static const json& fields(const json& dump, const std::string& obj, const std::string& type) {
        const json* o = object(dump, obj);
        EXPECT_TRUE(o) << obj;
        static const json none = json::object();
        if (!o) return none;
        const json* c = component(*o, type);
        EXPECT_TRUE(c) << obj << " " << type;
        return c ? (*c)["fields"] : none;
    }
    void play(const std::string& script, double seconds, int difficulty) {
        std::ofstream(dir / "run.script") << script;
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "2",
                                         "--seed",
                                         "1",
                                         "--seconds",
                                         std::to_string(seconds),
                                         "--difficulty",
                                         std::to_string(difficulty),
                                         "--settings",
                                         path("settings.txt"),
                                         "--script",
                                         path("run.script")};
        auto parsed = nh::app::parseOptions(args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
        ASSERT_EQ(game.prepare(), 0);
        ASSERT_EQ(game.runHeadless(), 0);
    }
    std::string dumpAt(double t, const std::string& name) {
        return "at " + std::to_string(t) + " dump \"" + path(name) + "\"\n";
    }
};

TEST_F(GirlsSceneTest, DifficultyDecidesHowManyGirlsWatch) {
    const int active[] = {0, 1, 2, 4, 5};
    for (int d = 0; d <= 4; ++d) {
        SCOPED_TRACE(d);
        play(dumpAt(0.2, "d.json"), 0.3, d);
        json dump = read("d.json");
        for (int i = 1; i <= 5; ++i) {
            const json* g = object(dump, "/Enemies/Girl" + std::to_string(i));
            ASSERT_TRUE(g);
            EXPECT_EQ(bool((*g)["activeSelf"]), i <= active[d]) << i;
        }
    }
}

TEST_F(GirlsSceneTest, EveryGirlWalksHerRouteOnTheNavigationMesh) {
    // The player stays in the garden, out of every girl's sight, while they patrol.
    constexpr int Seconds = 60;
    std::string script;
    for (int s = 1; s <= Seconds; ++s) script += dumpAt(s, dumpFile("p", s));
    play(script, Seconds + 0.5, 4);
    for (int i = 1; i <= 5; ++i) {
        const std::string girl = "/Enemies/Girl" + std::to_string(i);
        SCOPED_TRACE(girl);
        std::set<int> visited{0}; // her first point is where she starts
        for (int s = 1; s <= Seconds; ++s) {
            json dump = read(dumpFile("p", s));
            EXPECT_EQ(fields(dump, girl, "Sightline::EnemyLOS")["state"], 0) << s;
            visited.insert(int(fields(dump, girl, "Sightline::EnemyPatrol")["current_path"]));
            const json* g = object(dump, girl);
            ASSERT_TRUE(g);
            EXPECT_TRUE((*component(*g, "NavMeshAgent"))["state"]["onNavMesh"]);
        }
        // Every point of her route came up: none is out of her reach.
        const size_t points =
            fields(read(dumpFile("p", Seconds)), girl, "Sightline::EnemyPatrol")["path_list"].size();
        EXPECT_EQ(visited.size(), points);
    }
}

TEST_F(GirlsSceneTest, TheGardenGirlSeesChasesAndKillsAPlayerWhoComesTooClose) {
    // Up the west side of the garden, behind the house, then across into the way of the girl on
    // the garden path as she walks its last leg north, and stand there.
    std::string script = "at 0.5 joystick 0.06 1\nat 12.0 joystick 1 0\nat 13.5 joystick 0 0\n";
    for (int s = 1; s <= 40; ++s) script += dumpAt(s * 0.5, dumpFile("k", s));
    play(script, 20.2, 4);
    const std::string guard = "/Enemies/Girl5";
    double alertAt = -1, chaseAt = -1, touchAt = -1, patrolAt = -1;
    bool dead = false;
    for (int s = 1; s <= 40; ++s) {
        json dump = read(dumpFile("k", s));
        dead = dead || fields(dump, "/Player", "PlayerControl")["dead"];
        const double t = s * 0.5;
        const int state = fields(dump, guard, "Sightline::EnemyLOS")["state"];
        const bool ongoing =
            (*component(*object(dump, guard), "Sightline::EnemyDemo"))["state"]["onTouchOngoing"];
        if (state == 5 && alertAt < 0) alertAt = t;
        if (state == 10 && chaseAt < 0) chaseAt = t;
        if (ongoing && touchAt < 0) {
            touchAt = t;
            // The player frozen, hidden and out of the physics; the guard on the blow.
            EXPECT_FALSE(fields(dump, "/Player", "VisionTarget")["visible"]);
            EXPECT_FALSE((*component(*object(dump, "/Player"), "CharacterController"))["enabled"]);
            EXPECT_TRUE(fields(dump, "/Player", "PlayerControl")["UiCanvasInteractionOnGoing"]);
        }
        if (touchAt > 0 && !ongoing && state == 0 && patrolAt < 0) patrolAt = t;
    }
    ASSERT_GT(alertAt, 0);
    EXPECT_GT(chaseAt, alertAt);
    EXPECT_GE(touchAt, chaseAt);
    ASSERT_GT(patrolAt, 0);
    EXPECT_NEAR(patrolAt - touchAt, 3.65, 0.5 + 1e-9); // the kill's length, read at half seconds
    // The kill cost a life.
    EXPECT_TRUE(dead);
    // No other girl took part.
    json end = read("k40.json");
    for (int i : {1, 2, 3, 4})
        EXPECT_NE(fields(end, "/Enemies/Girl" + std::to_string(i), "Sightline::EnemyLOS")["state"], 10) << i;
}

} // namespace
