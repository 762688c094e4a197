// Runs of the real game scene repeat exactly: the same seed and inputs give the same dump with
// every girl watching over two simulated minutes, a recorded session replays to the same dump
// byte for byte, and a reload from the files keeps the player where they were.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/game_app.h"
#include "core/settings.h"
#include "run_folder.h"

namespace {

using nlohmann::json;

// Two minutes of play: walking in turn along a table of directions, dragging the look on the right
// half of the screen, pressing the interaction button, pausing once and resuming.
std::string busyScript() {
    // One row holds for three seconds, so the table is walked through once every 24 seconds and
    // five times in all. The last row is a zero stick, which makes the player stand still for a
    // turn.
    const float walk[][2] = {{0, 1},    {0.7f, 0.7f}, {-1, 0},       {0, -1},
                             {0.3f, 1}, {1, -0.2f},   {-0.6f, 0.8f}, {0, 0}};
    std::ostringstream s;
    // Forty steps three seconds apart start at 0.5 and end with the one at 117.5, whose finger
    // lifts at 118. That leaves the whole script inside the 120 seconds session() asks for.
    for (int i = 0; i < 40; ++i) {
        const double t = 0.5 + i * 3.0;
        const float* w = walk[i % 8];
        s << "at " << t << " joystick " << w[0] << " " << w[1] << "\n";
        // The finger id goes round 0, 1, 2, so the drags don't all rest on one id. Each finger is
        // lifted half a second after its step begins, well before the next one goes down.
        const int finger = i % 3;
        s << "at " << t + 0.2 << " touch down " << finger << " 900 360\n";
        // Five moves 0.05 s apart. An odd step drags right by 15 a move, from 900 to 975, an even
        // one left by 12, from 900 to 840, and both end at a height of 375.
        for (int k = 1; k <= 5; ++k)
            s << "at " << t + 0.2 + k * 0.05 << " touch move " << finger << " "
              << 900 + k * (i % 2 ? 15 : -12) << " " << 360 + k * 3 << "\n";
        s << "at " << t + 0.5 << " touch up " << finger << "\n";
        // Holds for steps 1, 5, 9 and so on, ten presses in all. The first comes at 4.5 s, when
        // the finger of that step has been up for half a second.
        if (i % 4 == 1) s << "at " << t + 1 << " click /Canvas/MainControls/InteractionButton\n";
    }
    // Written last although its time lies in the middle of the run: 61 s falls in step 20, which
    // starts at 60.5.
    s << "at 61 click /Canvas/MainControls/PauseButton\n";
    return s.str();
}

struct ReplayGameTest : nh::test::RunFolderTest {
    ReplayGameTest() : RunFolderTest("nh_replay_game_") {}

    // The options common to the headless runs go in front and the test's own follow. Runs within
    // one test share the same settings file, so a test can prepare it beforehand. The result is
    // the exit code, 0 for success.
    int run(std::vector<std::string> args) {
        std::vector<std::string> all = {"--headless", "--settings", path("settings.txt")};
        all.insert(all.end(), args.begin(), args.end());
        return play(all);
    }
    // The script is rewritten with the same text on each call, and the temporary stream closes at
    // the end of its statement, so the file is complete before a run reads it. Two sessions differ
    // in nothing but the name of their dump.
    std::vector<std::string> session(const std::string& dump) {
        std::ofstream(dir / "busy.script") << busyScript();
        return {"--scene", "2",         "--seed", "11",       "--difficulty",
                "4",       "--seconds", "120",    "--script", path("busy.script"),
                "--dump",  path(dump)};
    }
    // A girl missing from the dump is passed over like an inactive one, so it shows as a count
    // below five and not as a null dereference.
    static int activeGirls(const json& dump) {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            if (const json* g = object(dump, "/Enemies/Girl" + std::to_string(i)); g && (*g)["activeSelf"])
                ++n;
        return n;
    }
};

// The second run is a fresh game started with the same arguments, so anything drawn from the wall
// clock, memory addresses or leftover state would show as a difference.
TEST_F(ReplayGameTest, SameSeedAndInputsGiveTheSameDumpWithFiveGirls) {
    ASSERT_EQ(run(session("a.json")), 0);
    ASSERT_EQ(run(session("b.json")), 0);
    const std::string a = text("a.json");
    // Two empty texts would compare equal, so the dump must first be shown to hold something.
    ASSERT_FALSE(a.empty());
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both whole dumps on failure.
    EXPECT_TRUE(a == text("b.json")) << "two runs of one seed and one script differ";
    json dump = json::parse(a);
    EXPECT_EQ(activeGirls(dump), 5);
    // The allowance is a little more than one frame of 1/60 s, about 0.0167. The unscaled time
    // must reach the full 120 even though the script presses the pause button halfway.
    EXPECT_NEAR(dump["unscaledTime"].get<double>(), 120, 0.02);
}

TEST_F(ReplayGameTest, RecordedSessionReplaysToTheSameDump) {
    // A stored setting the run depends on travels in the recording, not in the settings file.
    {
        // The block ends the life of this settings object before the game opens the same file.
        nh::Settings s(path("settings.txt"));
        s.setFloat("LookSensitivity", 0.9f);
        ASSERT_TRUE(s.save());
    }
    auto args = session("recorded.json");
    args.push_back("--record");
    args.push_back(path("session.replay"));
    ASSERT_EQ(run(args), 0);
    const std::string recording = text("session.replay");
    // 0.9 has no exact float, and nine significant digits are enough to bring back the same float,
    // hence 0.899999976.
    EXPECT_NE(recording.find("setting \"f LookSensitivity=0.899999976\""), std::string::npos) << recording;
    // 120 seconds at 60 frames a second make 7200 frames.
    EXPECT_NE(recording.find("7200 end"), std::string::npos);

    // With the file gone, the look sensitivity of 0.9 can reach the replay only through the
    // recording. If it were lost, the drags would turn the player by another amount and the dumps
    // would differ.
    std::filesystem::remove(dir / "settings.txt");
    // Neither seed, scene, difficulty nor script is given: they have to come from the recording.
    // run() is not used here because it would add a settings option.
    auto parsed = nh::app::parseOptions(
        {"--headless", "--replay", path("session.replay"), "--dump", path("replayed.json")});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    {
        nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
        ASSERT_EQ(game.prepare(), 0);
        ASSERT_EQ(game.runHeadless(), 0);
    }
    const std::string recorded = text("recorded.json"), replayed = text("replayed.json");
    ASSERT_FALSE(recorded.empty());
    EXPECT_TRUE(recorded == replayed) << "the replay reached another state";
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.txt"))
        << "a replay never writes the player's settings";
}

// A window's frames last what the wall clock says, never twice the same: the recording keeps each
// one, so the headless replay of a windowed session still ends in the same state.
TEST_F(ReplayGameTest, WindowedSessionReplaysHeadlessToTheSameDump) {
    // Touches and a sent message together, so the recording has to carry a script command as well
    // as raw input.
    std::ofstream(dir / "short.script") << "at 0.1 touch down 0 900 360\n"
                                           "at 0.2 touch move 0 960 380\n"
                                           "at 0.3 touch up 0\n"
                                           "at 0.5 send /Enemies/Girl1 DoesNotExist\n";
    // The run is bounded by a number of frames, not by seconds: how many frames fit in a second
    // depends on the machine, but 45 frames give a known last line in the recording.
    std::vector<std::string> args = {"--settings",   path("settings.txt"),
                                     "--scene",      "2",
                                     "--seed",       "9",
                                     "--difficulty", "4",
                                     "--frames",     "45",
                                     "--script",     path("short.script"),
                                     "--record",     path("window.replay"),
                                     "--dump",       path("window.json")};
    {
        auto parsed = nh::app::parseOptions(args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
        ASSERT_EQ(game.prepare(), 0);
        // run() is the windowed loop, where the other tests call runHeadless(). The game is
        // destroyed at the end of the block, before the replay starts.
        ASSERT_EQ(game.run(), 0);
    }
    auto parsed = nh::app::parseOptions(
        {"--headless", "--replay", path("window.replay"), "--dump", path("again.json")});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    {
        nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
        ASSERT_EQ(game.prepare(), 0);
        ASSERT_EQ(game.runHeadless(), 0);
    }
    const std::string window = text("window.json");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(window == text("again.json")) << "the replay reached another state";
    EXPECT_NE(text("window.replay").find("45 end"), std::string::npos);
}

TEST_F(ReplayGameTest, BadReplayStopsTheRunWithOneMessage) {
    // The last entry breaks off inside a finger press: it has an id and an X position but no Y.
    std::ofstream(dir / "cut.replay")
        << "nighthouse replay 1\nseed 1\nscene 2\nframes\n0 dt 0.016\n12 down 1 5";
    // The clash is found from the options alone, before the damaged contents of the file matter.
    EXPECT_EQ(nh::app::parseOptions({"--replay", path("cut.replay"), "--seed", "2"}).error,
              "--replay and --seed cannot be used together: the recording holds what the run needs");
    auto parsed = nh::app::parseOptions({"--headless", "--replay", path("cut.replay")});
    // Parsing the options succeeds although the file is damaged. The damage comes out in
    // prepare(), which answers with exit code 2, so the run is never started.
    ASSERT_TRUE(parsed.ok());
    nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
    EXPECT_EQ(game.prepare(), 2);
}

// The game scene from a copy of its file: the player walks and turns, the file changes, "reload"
// brings in the change and the player stands and looks where they were.
TEST_F(ReplayGameTest, ReloadBringsInTheChangedFileAndKeepsThePlayersPlace) {
    json scene = json::parse(std::ifstream(NH_SOURCE_DIR "/scenes/game.json"));
    // The game runs from a copy because the test rewrites the level, and the scene in the source
    // tree must stay as it is.
    std::ofstream(dir / "level.json") << scene.dump();
    // The stick is pushed from 1 s to 3 s and the drag turns the player meanwhile. The first dump
    // and the reload share the time 3.5 and rely on being carried out in the order written;
    // otherwise the first dump would already show the new level.
    std::ofstream(dir / "walk.script") << "at 1 joystick 0 1\n"
                                          "at 1.2 touch down 0 900 360\n"
                                          "at 1.3 touch move 0 960 380\n"
                                          "at 1.4 touch move 0 1010 400\n"
                                          "at 1.5 touch up 0\n"
                                          "at 3 joystick 0 0\n"
                                          "at 3.5 dump \"" +
                                              path("before.json") +
                                              "\"\n"
                                              "at 3.5 reload\n"
                                              "at 4 dump \"" +
                                              path("after.json") + "\"\n";
    auto parsed = nh::app::parseOptions({"--headless", "--scene-file", path("level.json"), "--seed", "3",
                                         "--difficulty", "0", "--settings", path("settings.txt"), "--script",
                                         path("walk.script")});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
    // The old level is loaded here, so the file must not change any earlier than this.
    ASSERT_EQ(game.prepare(), 0);
    // The designer's edit, made while the game runs: a new object in the level.
    scene["objects"].push_back({{"name", "ReloadProbe"}, {"position", {1, 2, 3}}});
    std::ofstream(dir / "level.json") << scene.dump();
    ASSERT_EQ(game.runHeadless(), 0);

    json before = read("before.json"), after = read("after.json");
    // Its absence proves that the game started from the old file, so its presence later can only
    // come from the reload.
    EXPECT_EQ(object(before, "/ReloadProbe"), nullptr);
    ASSERT_NE(object(after, "/ReloadProbe"), nullptr) << "the edit is in the reloaded scene";
    const json* p0 = object(before, "/Player");
    const json* p1 = object(after, "/Player");
    ASSERT_TRUE(p0 && p1);
    const json& f0 = (*component(*p0, "PlayerControl"))["fields"];
    const json& f1 = (*component(*p1, "PlayerControl"))["fields"];
    // Read from the dump after the reload, so this also needs the start position to survive it:
    // were it replaced by the player's present place, the walked distance would come out near
    // zero.
    const json& start = f1["initialPlayerPosition"];
    // Both are sums of squares until the roots are taken below. An offset of 0.1 on two axes gives
    // 0.02, whose root of about 0.14 is within the 0.2 allowed.
    double walked = 0, kept = 0;
    for (int i = 0; i < 3; ++i) {
        walked += std::pow((*p0)["position"][i].get<double>() - start[i].get<double>(), 2);
        kept += std::pow((*p1)["position"][i].get<double>() - (*p0)["position"][i].get<double>(), 2);
    }
    EXPECT_GT(std::sqrt(walked), 1.0) << "the player walked away from the start";
    EXPECT_LT(std::sqrt(kept), 0.2) << "and is still there after the reload";
    // Without a real turn the two comparisons below could pass with both angles at their starting
    // value.
    EXPECT_NE(f0["rotationX"].get<double>(), 0) << "the player turned";
    EXPECT_NEAR(f1["rotationX"].get<double>(), f0["rotationX"].get<double>(), 1e-3);
    EXPECT_NEAR(f1["rotationY"].get<double>(), f0["rotationY"].get<double>(), 1e-3);
}

} // namespace
