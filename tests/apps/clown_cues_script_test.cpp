// The committed walk through the clown's cues (scenes/scripts/clown_cues.script), played by the
// headless runner and judged only by what a player's run leaves behind: the state dumps taken
// along the way and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/game_app.h"
#include "core/math.h"
#include "run_folder.h"

namespace {

using nlohmann::json;

// The moments of the walk the test looks at, seconds since the run began.
constexpr double kAtBell = 20.13, kUpstairs = 43.92, kFlushed = 53.53, kBlindUp = 57.34, kClimbed = 62,
                 kStudyOpen = 68.21, kWindowOpen = 75.31, kStruck = 75.86, kRainRising = 80.4,
                 kNextDay = 81.41, kAtFrontDoor = 86.41, kInStreet = 89.45, kAtHutch = 115.63,
                 kLeftHutch = 116.68, kAtKitchenDoor = 121.13, kAtSlidingDoor = 123.58;
constexpr double kMoments[] = {
    kAtBell,     kUpstairs, kFlushed,     kBlindUp,  kClimbed, kStudyOpen, kWindowOpen,    kStruck,
    kRainRising, kNextDay,  kAtFrontDoor, kInStreet, kAtHutch, kLeftHutch, kAtKitchenDoor, kAtSlidingDoor};

struct ClownCuesScript : nh::test::RunFolderTest {
    ClownCuesScript() : RunFolderTest("nh_clown_cues_") {}

    std::map<double, json> dumps;
    std::vector<std::string> log;

    void SetUp() override {
        RunFolderTest::SetUp();
        std::ifstream in(NH_SOURCE_DIR "/scenes/scripts/clown_cues.script");
        ASSERT_TRUE(in) << "the walk's script";
        std::stringstream script;
        script << in.rdbuf() << "\n";
        for (double t : kMoments) script << "at " << t << " dump \"" << path(name(t)) << "\"\n";
        std::ofstream(dir / "walk.script") << script.str();
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "2",
                                         "--seed",
                                         "1",
                                         "--difficulty",
                                         "0",
                                         "--settings",
                                         path("settings.txt"),
                                         "--log",
                                         path("run.log"),
                                         "--script",
                                         path("walk.script")};
        ASSERT_EQ(play(args), 0);
        for (double t : kMoments) dumps[t] = read(name(t));
        std::ifstream lines(dir / "run.log");
        for (std::string line; std::getline(lines, line);) log.push_back(line);
    }
    static std::string name(double t) { return "at" + std::to_string(int(t * 10)) + ".json"; }

    const json& at(double t) { return dumps.at(t); }
    const json& fields(double t, const std::string& obj, const std::string& type) {
        static const json none = json::object();
        const json* o = object(at(t), obj);
        const json* c = o ? component(*o, type) : nullptr;
        EXPECT_TRUE(c) << obj << " " << type << " at " << t;
        return c ? (*c)["fields"] : none;
    }
    const json& logic(double t) { return fields(t, "/Scene", "GameLogic"); }
    const json& clown(double t) { return fields(t, "/Clown", "Clown"); }
    nh::Vec3 position(double t, const std::string& obj) {
        const json* o = object(at(t), obj);
        EXPECT_TRUE(o) << obj;
        if (!o) return nh::Vec3(0);
        const json& p = (*o)["position"];
        return {float(p[0]), float(p[1]), float(p[2])};
    }
    float clownFrom(double t, const std::string& marker) {
        return glm::length(position(t, "/Clown") - position(t, "/Markers/" + marker));
    }
    bool active(double t, const std::string& obj) { return (*object(at(t), obj))["activeSelf"]; }
    // The one-shot cues fired by then, in the controller's own names.
    std::string fired(double t) {
        std::string out;
        for (const char* f : {"appearedAtBathroom", "appearedAtStudy", "attacked", "chasedInStreet",
                              "appearedInGarden", "fell"})
            if (logic(t)[f]) out += std::string(out.empty() ? "" : " ") + f;
        return out;
    }
};

TEST_F(ClownCuesScript, EachCueFiresInItsPlaceAndTheClownStrikesOnce) {
    const auto& pc = [&](double t) -> const json& { return fields(t, "/Player", "PlayerControl"); };
    // The bell hands over the kitchen door's key; going in past that door sends the clown to the
    // street, where the door cue puts it when the key is held.
    EXPECT_EQ(fired(kAtBell), "");
    EXPECT_TRUE(object(at(kAtBell), "/Player/cameraPapa/Main Camera/Inventory/SideDoorKey"));
    EXPECT_LT(clownFrom(kUpstairs, "clownStreet"), 1e-3f);
    EXPECT_GT(position(kUpstairs, "/Player").y, 3) << "up the stairs";

    // The blind: the bathroom ladder, the clown at its foot and climbing to just under the window.
    EXPECT_EQ(fired(kFlushed), "");
    EXPECT_EQ(fired(kBlindUp), "appearedAtBathroom");
    EXPECT_TRUE(active(kBlindUp, "/LadderBathroom"));
    EXPECT_FALSE(active(kBlindUp, "/LadderStudy"));
    EXPECT_EQ(clown(kBlindUp)["clip_"], "Climb");
    EXPECT_GT(position(kBlindUp, "/Clown").y, position(kBlindUp, "/Markers/clownBathroom").y);
    EXPECT_LT(clownFrom(kClimbed, "clownLadderTop"), 0.1f);
    EXPECT_EQ(clown(kClimbed)["climb"], false);
    EXPECT_EQ(clown(kClimbed)["clip_"], "Idle");

    // The study door: the ladder moves, the clown waits on it 3 to 7 s, then sinks a unit a second.
    EXPECT_EQ(fired(kStudyOpen), "appearedAtBathroom appearedAtStudy");
    EXPECT_TRUE(active(kStudyOpen, "/LadderStudy"));
    EXPECT_FALSE(active(kStudyOpen, "/LadderBathroom"));
    EXPECT_LT(clownFrom(kStudyOpen, "clownStudy"), 1e-3f);
    EXPECT_EQ(clown(kStudyOpen)["slide"], true);
    EXPECT_EQ(clown(kStudyOpen)["clip_"], "IdleLadder");
    const float wait = clown(kStudyOpen)["slideDelay"];
    EXPECT_GT(wait, 2.0f);
    EXPECT_LE(wait, 7.0f);

    // The bathroom window: the blow from the ladder lands 0.7 s later and costs a life; the clown
    // stops where it was on the study's ladder (sliding, or down its two units), for good.
    EXPECT_EQ(fired(kWindowOpen), "appearedAtBathroom appearedAtStudy attacked");
    EXPECT_EQ(clown(kWindowOpen)["hit"], true);
    EXPECT_EQ(clown(kWindowOpen)["clip_"], "HitLadder");
    const float slid = std::min(-float(clown(kWindowOpen)["slideDelay"]), 2.0f);
    EXPECT_GT(slid, 0);
    EXPECT_NEAR(position(kStudyOpen, "/Clown").y - position(kWindowOpen, "/Clown").y, slid, 0.05f);
    EXPECT_EQ(pc(kWindowOpen)["dead"], false);
    EXPECT_EQ(pc(kStruck)["dead"], true);
    EXPECT_EQ(pc(kStruck)["remainingLives"], 2);
    EXPECT_EQ(pc(kNextDay)["dead"], false);
    const nh::Vec3 woke = position(kNextDay, "/Player"), start = position(kNextDay, "/Markers/playerStart");
    EXPECT_LT(glm::length(nh::Vec3(woke.x - start.x, 0, woke.z - start.z)), 0.1f)
        << "the next day, at the start";
    const nh::Vec3 struckAt = position(kWindowOpen, "/Clown");
    EXPECT_EQ(position(kNextDay, "/Clown"), struckAt);

    // The front door and the street: placed behind the gate; the chase is told, but it stays.
    EXPECT_LT(clownFrom(kAtFrontDoor, "clownStreet"), 1e-3f);
    EXPECT_LT(position(kInStreet, "/Player").x, -18);
    EXPECT_EQ(fired(kInStreet), "appearedAtBathroom appearedAtStudy attacked chasedInStreet");
    EXPECT_EQ(clown(kInStreet)["canChase"], true);
    EXPECT_EQ(position(kInStreet, "/Clown"), position(kAtFrontDoor, "/Clown"))
        << "a struck clown goes nowhere";
    // The hutch: placed behind it, still.
    EXPECT_EQ(fired(kAtHutch), "appearedAtBathroom appearedAtStudy attacked chasedInStreet appearedInGarden");
    EXPECT_LT(clownFrom(kAtHutch, "clownRabbit"), 1e-3f);
    EXPECT_EQ(position(kLeftHutch, "/Clown"), position(kAtHutch, "/Clown"));

    // Past the kitchen door and the sliding door with the key: the street again.
    EXPECT_LT(clownFrom(kAtKitchenDoor, "clownStreet"), 1e-3f);
    EXPECT_LT(clownFrom(kAtSlidingDoor, "clownStreet"), 1e-3f);
    EXPECT_EQ(pc(kAtSlidingDoor)["remainingLives"], 2) << "one blow in all";
    EXPECT_EQ(fired(kAtSlidingDoor), fired(kAtHutch)) << "each one-shot cue once";
}

TEST_F(ClownCuesScript, TheRainFadesAtItsRateWithinItsBand) {
    double last = -1;
    float before = 0;
    for (double t : kMoments) {
        SCOPED_TRACE(t);
        const float volume = logic(t)["volume"];
        EXPECT_EQ(float(fields(t, "/Rain", "AudioSource")["volume"]), volume);
        EXPECT_GE(volume, 0.2f);
        EXPECT_LE(volume, 0.8f);
        if (last >= 0) {
            // A dump lands on a frame: up to one frame (1/60 s) later than asked.
            EXPECT_LE(std::abs(volume - before), 0.2 * (t - last + 1.0 / 60) + 1e-3);
        }
        last = t;
        before = volume;
    }
    // Indoors at its quietest, round the back at its loudest; waking outdoors it rises at its rate.
    EXPECT_FLOAT_EQ(float(logic(kUpstairs)["volume"]), 0.2f);
    EXPECT_FLOAT_EQ(float(logic(kLeftHutch)["volume"]), 0.8f);
    EXPECT_NEAR(float(logic(kNextDay)["volume"]) - float(logic(kRainRising)["volume"]),
                0.2f * (kNextDay - kRainRising), 0.01f);
}

TEST_F(ClownCuesScript, TheWalkSaysNothingWrong) {
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
        EXPECT_EQ(line.find("[warning]"), std::string::npos) << line;
    }
}

} // namespace
