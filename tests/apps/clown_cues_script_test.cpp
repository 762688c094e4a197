// The committed walk through the clown's cues (scenes/scripts/clown_cues.script), played by the
// headless runner and judged only by what a player's run leaves behind: the state dumps taken
// along the way and the log.
#include <gtest/gtest.h>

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
constexpr double kAtFrontDoor = 5.5, kBackedOff = 6.6, kBlindUp = 7.2, kClimbed = 11.5, kStudyOpen = 14.5,
                 kSlid = 22.9, kWindowOpen = 24.2, kStruck = 24.8, kNextDay = 30, kInStreet = 37.5,
                 kAtHutch = 63.5, kLeftHutch = 65, kAtSlidingDoor = 68;
constexpr double kMoments[] = {kAtFrontDoor, kBackedOff,  kBlindUp,      kClimbed, kStudyOpen,
                               kSlid,        kWindowOpen, kStruck,       kNextDay, kInStreet,
                               kAtHutch,     kLeftHutch,  kAtSlidingDoor};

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
        auto parsed = nh::app::parseOptions(args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        {
            nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
            ASSERT_EQ(game.prepare(), 0);
            ASSERT_EQ(game.runHeadless(), 0);
        }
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
    // The front door: the clown in the street, and only while the player is near.
    EXPECT_EQ(fired(kAtFrontDoor), "");
    EXPECT_LT(clownFrom(kAtFrontDoor, "clownStreet"), 1e-3f);

    // The blind: the bathroom ladder, the clown at its foot and climbing to just under the window.
    EXPECT_EQ(fired(kBlindUp), "appearedAtBathroom");
    EXPECT_TRUE(active(kBlindUp, "/LadderBathroom"));
    EXPECT_FALSE(active(kBlindUp, "/LadderStudy"));
    EXPECT_EQ(clown(kBlindUp)["clip_"], "Climb");
    EXPECT_GT(position(kBlindUp, "/Clown").y, position(kBlindUp, "/Markers/clownBathroom").y);
    EXPECT_LT(clownFrom(kClimbed, "clownLadderTop"), 0.1f);
    EXPECT_EQ(clown(kClimbed)["climb"], false);
    EXPECT_EQ(clown(kClimbed)["clip_"], "Idle");

    // The study door: the ladder moves, the clown waits on it 3 to 7 s, then slides 2 units.
    EXPECT_EQ(fired(kStudyOpen), "appearedAtBathroom appearedAtStudy");
    EXPECT_TRUE(active(kStudyOpen, "/LadderStudy"));
    EXPECT_FALSE(active(kStudyOpen, "/LadderBathroom"));
    EXPECT_LT(clownFrom(kStudyOpen, "clownStudy"), 1e-3f);
    EXPECT_EQ(clown(kStudyOpen)["slide"], true);
    EXPECT_EQ(clown(kStudyOpen)["clip_"], "IdleLadder");
    const float wait = clown(kStudyOpen)["slideDelay"];
    EXPECT_GT(wait, 2.0f);
    EXPECT_LE(wait, 7.0f);
    EXPECT_EQ(clown(kSlid)["slide"], false);
    EXPECT_NEAR(position(kStudyOpen, "/Clown").y - position(kSlid, "/Clown").y, 2.0f, 0.05f);
    EXPECT_EQ(clown(kSlid)["clip_"], "Idle");

    // The bathroom window: the blow from the ladder lands 0.7 s later and costs a life.
    EXPECT_EQ(fired(kWindowOpen), "appearedAtBathroom appearedAtStudy attacked");
    EXPECT_EQ(clown(kWindowOpen)["hit"], true);
    EXPECT_EQ(clown(kWindowOpen)["clip_"], "HitLadder");
    EXPECT_EQ(fields(kWindowOpen, "/Player", "PlayerControl")["dead"], false);
    EXPECT_EQ(fields(kStruck, "/Player", "PlayerControl")["dead"], true);
    EXPECT_EQ(fields(kStruck, "/Player", "PlayerControl")["remainingLives"], 2);
    EXPECT_EQ(fields(kNextDay, "/Player", "PlayerControl")["dead"], false);
    const nh::Vec3 woke = position(kNextDay, "/Player"), start = position(kNextDay, "/Markers/playerStart");
    EXPECT_LT(glm::length(nh::Vec3(woke.x - start.x, 0, woke.z - start.z)), 0.1f)
        << "the next day, at the start";

    // The street and the hutch: the cues fire, the clown is placed, but it never moves again.
    const nh::Vec3 struckAt = position(kWindowOpen, "/Clown");
    EXPECT_LT(position(kInStreet, "/Player").x, -18);
    EXPECT_EQ(fired(kInStreet), "appearedAtBathroom appearedAtStudy attacked chasedInStreet");
    EXPECT_EQ(clown(kInStreet)["canChase"], true);
    EXPECT_EQ(position(kInStreet, "/Clown"), struckAt) << "a chase told to a struck clown goes nowhere";
    EXPECT_EQ(fired(kAtHutch), "appearedAtBathroom appearedAtStudy attacked chasedInStreet appearedInGarden");
    EXPECT_LT(clownFrom(kAtHutch, "clownRabbit"), 1e-3f);
    EXPECT_EQ(position(kLeftHutch, "/Clown"), position(kAtHutch, "/Clown"));

    // The kitchen and sliding doors from the garden, without the side door's key: by the slide.
    EXPECT_LT(clownFrom(kAtSlidingDoor, "clownSliding"), 1e-3f);
    EXPECT_EQ(fields(kAtSlidingDoor, "/Player", "PlayerControl")["remainingLives"], 2) << "one blow in all";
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
            EXPECT_LE(std::abs(volume - before), 0.2 * (t - last) + 1e-3);
        }
        last = t;
        before = volume;
    }
    // In the front yard's stretch of the band the rain is at its quietest; round the back at its
    // loudest.
    EXPECT_FLOAT_EQ(float(logic(kBackedOff)["volume"]), 0.2f);
    EXPECT_FLOAT_EQ(float(logic(kAtSlidingDoor)["volume"]), 0.8f);
}

TEST_F(ClownCuesScript, TheWalkSaysNothingWrong) {
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
        EXPECT_EQ(line.find("[warning]"), std::string::npos) << line;
    }
}

} // namespace
