/*
 * Plays small scenes headless inside the test process and judges a run by its exit status, its
 * JSON dumps and the recorded log. The fixture registers the Walker component and writes a scene
 * holding one, then a test adds script or scene files, extends the base command line and hands it
 * to run(), which parses the options and drives prepare and runHeadless. Script commands reach
 * Walker as messages, and its described fields carry the effects back out in the dump.
 * Registration has to come before a run, because scenes name their components by string.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/game_app.h"
#include "core/describe.h"
#include "core/menu_statics.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/time.h"
#include "support/log_recorder.h"

namespace nh::test {
namespace {

// Walks forward at `speed`, turns on "Turn", wanders a random amount each second, pauses the
// game on "Pause" and quits on "Leave": enough to see a script act in a dump.
class Walker : public Behaviour {
    NH_COMPONENT(Walker);

public:
    float speed = 1;
    int turns = 0;
    // The sum of the random draws, which makes it the one Walker field that depends on the seed.
    float wander = 0;
    bool paused = false;

    void Start() override { startCoroutine(WanderCo()); }
    // The step follows the object's own forward axis and uses scaled time, so a turn redirects
    // later travel and a time scale of 0 stops it.
    void Update() override { transform().translate(Vec3(0, 0, speed * Time::deltaTime())); }
    void Turn() {
        ++turns;
        transform().rotate(Vec3(0, 90, 0));
    }
    void SetSpeed(float s) { speed = s; }
    void Pause(bool on) {
        paused = on;
        // Only game time stops. Script times follow the unscaled clock, which is how a later
        // "Pause false" can still be reached while the game is paused.
        Time::setTimeScale(on ? 0.0f : 1.0f);
    }
    Routine WanderCo() {
        for (;;) {
            co_await seconds(1);
            wander += Random::range(0.0f, 1.0f);
        }
    }
    // The names listed here are a contract with the tests: scenes set "speed", dumps are searched
    // for "turns", "speed" and "paused", and scripts send the three messages.
    static void Describe(ComponentInfo<Walker>& c) {
        c.NH_FIELD(speed)
            .NH_FIELD(turns)
            .NH_FIELD(wander)
            .NH_FIELD(paused)
            .NH_MESSAGE(Turn)
            .NH_MESSAGE(SetSpeed)
            .NH_MESSAGE(Pause);
    }
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerComponent<Walker>("Walker");
        // The process ID keeps test programs running at the same time out of each other's files.
        dir = std::filesystem::path(::testing::TempDir()) / ("nh_runner_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "templates");
        write("scene.json", R"({"objects": [{"name": "Walker", "position": [0, 0, 0],
            "components": [{"type": "Walker", "fields": {"speed": 1.0}}]}]})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) { return (dir / name).string(); }
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before a run opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // A missing file reads as an empty string, which the JSON parser then rejects with an
    // exception.
    std::string read(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Builds a new GameApp for each call and returns the first non-zero status. When prepare
    // fails, the frame loop is not entered, so callers cannot tell from the status alone which
    // stage refused the input.
    int run(std::vector<std::string> args) {
        app::ParseResult parsed = app::parseOptions(args);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        app::GameApp game(parsed.options, dir.string());
        if (int status = game.prepare()) return status;
        return game.runHeadless();
    }
    // Tests replace values by position, index 2 for the scene file and index 6 for the seed, so
    // new options belong at the end.
    std::vector<std::string> base() {
        return {"--headless",
                "--scene-file",
                (dir / "scene.json").string(),
                "--settings",
                (dir / "settings.txt").string(),
                "--seed",
                "7"};
    }
    std::filesystem::path dir;
};

TEST_F(RunnerTest, ScriptActsOnTheSceneAndTheDumpShowsIt) {
    write("walk.script", "# speed up, turn, pause for a second of real time, then look\n"
                         "at 0.5 send /Walker SetSpeed 2.0\n"
                         "at 1.0 send /Walker Turn\n"
                         "at 1.0 dump \"" +
                             path("mid.json") +
                             "\"\n"
                             "at 1.5 send /Walker Pause true\n"
                             "at 2.5 send /Walker Pause false\n");
    auto args = base();
    for (const std::string& a : std::vector<std::string>{"--seconds", "3", "--script", path("walk.script"),
                                                         "--dump", path("end.json")})
        args.push_back(a);
    ASSERT_EQ(run(args), 0);

    auto mid = nlohmann::json::parse(read("mid.json"));
    auto end = nlohmann::json::parse(read("end.json"));
    auto walker = [](const nlohmann::json& d) { return d["objects"][0]; };
    // Commands of one time run in file order, before that frame.
    EXPECT_EQ(walker(mid)["components"][0]["fields"]["turns"], 1);
    // The dump at 1.0 follows 0.5 s at speed 1 and 0.5 s at speed 2: 0.5 + 1.0 = 1.5. The turn
    // sent just before it has not moved anything yet.
    EXPECT_NEAR(walker(mid)["position"][2].get<double>(), 1.5, 0.05);
    EXPECT_EQ(walker(end)["components"][0]["fields"]["turns"], 1);
    EXPECT_EQ(walker(end)["components"][0]["fields"]["speed"], 2.0);
    EXPECT_EQ(walker(end)["components"][0]["fields"]["paused"], false);
    // 0.5 s at speed 1, 0.5 s at 2 forward, then 0.5 s at 2 and (paused 1 s) 0.5 s at 2 along +X.
    EXPECT_NEAR(walker(end)["position"][2].get<double>(), 1.5, 0.05);
    EXPECT_NEAR(walker(end)["position"][0].get<double>(), 2.0, 0.05);
    EXPECT_NEAR(end["time"].get<double>(), 2.0, 0.02) << "game time stood still while paused";
    EXPECT_NEAR(end["unscaledTime"].get<double>(), 3.0, 0.02);
    EXPECT_EQ(end["statics"]["mainUi.lives"], MenuStatics::lives);
}

TEST_F(RunnerTest, SameSeedAndScriptGiveTheSameDump) {
    write("s.script", "at 0.3 send /Walker Turn\nat 2 send /Walker SetSpeed 0.5\n");
    auto runOnce = [&](const std::string& dumpName, const std::string& seed) {
        auto args = base();
        args[6] = seed;
        for (const std::string& a : std::vector<std::string>{"--seconds", "4", "--script", path("s.script")})
            args.push_back(a);
        args.push_back("--dump");
        args.push_back((dir / dumpName).string());
        EXPECT_EQ(run(args), 0);
        return read(dumpName);
    };
    // All three runs share one process, so equal dumps for seed 99 also require that the first run
    // leaves nothing behind that alters the second.
    std::string a = runOnce("a.json", "99"), b = runOnce("b.json", "99"), c = runOnce("c.json", "100");
    // Without this check, two dumps that were never written would both read as empty and compare
    // equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "the seed reaches the game's random numbers";
}

TEST_F(RunnerTest, BadInputsStopTheRunWithAnError) {
    write("bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    write("bad.script", "at 1 jump\n");
    auto badScene = base();
    badScene[2] = (dir / "bad.json").string();
    badScene.push_back("--frames");
    badScene.push_back("1");
    EXPECT_NE(run(badScene), 0);
    auto badScript = base();
    badScript.push_back("--script");
    badScript.push_back((dir / "bad.script").string());
    EXPECT_NE(run(badScript), 0);
}

// What a run cannot do is an error and exit status 1, never a crash or a silent success.
TEST_F(RunnerTest, FailuresOfTheRunAreReportedAndExitOne) {
    struct Case {
        std::string name;
        std::string scene; // empty: the walker scene
        std::string script;
        std::string logged;
    };
    // The parent folder is never created, so opening a file below it for writing fails.
    const std::string missing = (dir / "no such folder" / "x.json").string();
    const std::vector<Case> cases = {
        {"a number beyond a double", "{\"objects\": [\n{\"name\": \"A\", \"position\": [1e400, 0, 0]}]}", "",
         "num.json:2: malformed JSON: number overflow parsing '1e400'"},
        {"a dump that cannot be written", "", "at 0.1 dump \"" + missing + "\"\n",
         "script line 1: cannot write the dump " + missing},
        {"a screenshot that cannot be written", "", "at 0.1 screenshot \"" + missing + ".png\"\n",
         "script line 1: no screenshot " + missing + ".png"},
    };
    for (const Case& c : cases) {
        // A recorder for each case keeps a message logged by an earlier case from satisfying this
        // one.
        test::LogRecorder log;
        auto args = base();
        if (!c.scene.empty()) {
            write("num.json", c.scene);
            args[2] = path("num.json");
        }
        if (!c.script.empty()) {
            write("c.script", c.script);
            args.push_back("--script");
            args.push_back(path("c.script"));
        }
        args.push_back("--seconds");
        // Long enough to pass the script commands at 0.1, whose failures are what set the exit
        // status.
        args.push_back("0.5");
        EXPECT_EQ(run(args), 1) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
}

TEST_F(RunnerTest, ASendThatNothingHandlesIsWarned) {
    write("s.script", "at 0.1 send /Walker Trun\nat 0.2 send /Walker Turn\n");
    test::LogRecorder log;
    auto args = base();
    for (const std::string& a : std::vector<std::string>{"--seconds", "0.5", "--script", path("s.script")})
        args.push_back(a);
    ASSERT_EQ(run(args), 0);
    EXPECT_TRUE(log.contains("script line 1: nothing at /Walker handles \"Trun\""));
    // The misspelt message accounts for the single warning, so the correct "Turn" at 0.2 added
    // none. The run still exits with 0.
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << "a handled message says nothing";
}

// The baked navigation mesh goes to the cache folder, never beside the scene files.
TEST_F(RunnerTest, TheNavigationCacheStaysOutOfTheScenesFolder) {
    write("nav.json", R"({"objects": [
        {"name": "Nav", "components": [{"type": "NavMeshSettings"}]},
        {"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"size": [10, 0.2, 10]}}]}]})");
    const std::string cache = path("cache");
    const char* before = std::getenv("NIGHTHOUSE_CACHE");
    // Copied because setenv may invalidate the text that getenv returned. Later the pointer is
    // only tested for null, to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    ::setenv("NIGHTHOUSE_CACHE", cache.c_str(), 1);
    auto args = base();
    args[2] = path("nav.json");
    args.push_back("--frames");
    args.push_back("1");
    // A failed EXPECT carries on, so the environment variable is restored below even when the run
    // goes wrong.
    EXPECT_EQ(run(args), 0);
    if (before)
        ::setenv("NIGHTHOUSE_CACHE", saved.c_str(), 1);
    else
        ::unsetenv("NIGHTHOUSE_CACHE");
    EXPECT_TRUE(std::filesystem::exists(cache + "/scene_0.navmesh"));
    // The iterator does not descend into subfolders, so the mesh inside "cache" is not seen
    // although that folder lies in the scenes folder.
    for (auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".navmesh") << entry.path();
}

TEST_F(RunnerTest, QuitEndsTheRun) {
    write("q.script", "at 0.25 quit\n");
    auto args = base();
    // The 10 seconds are only an upper limit: the dump must show about 0.25 s, which also proves
    // that a run ended by "quit" still writes its final dump.
    for (const std::string& a :
         std::vector<std::string>{"--seconds", "10", "--script", path("q.script"), "--dump", path("q.json")})
        args.push_back(a);
    ASSERT_EQ(run(args), 0);
    EXPECT_NEAR(nlohmann::json::parse(read("q.json"))["unscaledTime"].get<double>(), 0.25, 0.02);
}

} // namespace
} // namespace nh::test
