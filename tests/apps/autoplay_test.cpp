// The playthrough bot over the real game: from the menu to each ending through the player's own
// inputs, a run that cannot end saying where it stopped, and the bot's small parts on their own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/autoplay/bot.h"
#include "apps/autoplay/route.h"
#include "apps/autoplay/stuck.h"
#include "apps/autoplay/view.h"
#include "apps/game_app.h"
#include "core/runtime.h"
#include "run_folder.h"
#include "support/log_recorder.h"

namespace {

using nh::autoplay::Bot;

struct Playthrough {
    const char* route;
    int difficulty;
    int seed;
    const char* ending;
    int sceneAfter;    // where the ending leads
    double bound;      // simulated seconds the run may take
    int deathsAllowed; // a game has three lives
};

void PrintTo(const Playthrough& p, std::ostream* os) {
    *os << p.route << " at difficulty " << p.difficulty << ", seed " << p.seed;
}

struct AutoplayEnding : nh::test::RunFolderTest, ::testing::WithParamInterface<Playthrough> {
    AutoplayEnding() : RunFolderTest("nh_autoplay_") {}
};

TEST_P(AutoplayEnding, ReachesItsEndingFromTheMenu) {
    const Playthrough& p = GetParam();
    std::vector<std::string> args = {"--headless",   "--autoplay",
                                     "--route",      p.route,
                                     "--difficulty", std::to_string(p.difficulty),
                                     "--seed",       std::to_string(p.seed),
                                     "--seconds",    std::to_string(p.bound),
                                     "--settings",   path("settings.txt")};
    auto parsed = nh::app::parseOptions(args);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    nh::test::LogRecorder log;
    nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
    ASSERT_EQ(game.prepare(), 0);
    EXPECT_EQ(game.runHeadless(), 0);

    ASSERT_TRUE(game.bot());
    EXPECT_EQ(game.bot()->outcome(), Bot::Outcome::Reached) << "last goal " << game.bot()->lastGoal();
    EXPECT_EQ(game.bot()->ending(), p.ending);
    EXPECT_LE(game.bot()->deaths(), p.deathsAllowed);
    EXPECT_TRUE(log.contains(std::string("autoplay: reached ") + p.ending));
    EXPECT_FALSE(log.contains("gave up"));
    // The run closes once the ending has handed over to the next scene.
    EXPECT_EQ(game.runtime().sceneIndex(), p.sceneAfter);
    EXPECT_LT(game.runtime().unscaledTime(), p.bound);
}

// The practice game has no girls: each ending within a few minutes and no death. Its bomb
// ending is the short one, "End Of Practice".
INSTANTIATE_TEST_SUITE_P(Practice, AutoplayEnding,
                         ::testing::Values(Playthrough{"bomb", 0, 1, "End Of Practice", 1, 400, 0},
                                           Playthrough{"escape", 0, 1, "the girls escaped", 1, 300, 0},
                                           Playthrough{"toilet", 0, 1, "the toilet ending", 0, 120, 0}));

// Two girls watching: the bot may be caught and carry on the next day, within its three lives.
// It gets through on about half the seeds; these are three of them.
INSTANTIATE_TEST_SUITE_P(TwoGirls, AutoplayEnding,
                         ::testing::Values(Playthrough{"bomb", 2, 4, "the car explosion", 1, 600, 2},
                                           Playthrough{"bomb", 2, 5, "the car explosion", 1, 600, 2},
                                           Playthrough{"bomb", 2, 8, "the car explosion", 1, 600, 2}));

struct AutoplayRun : nh::test::RunFolderTest {
    AutoplayRun() : RunFolderTest("nh_autoplay_run_") {}
};

TEST_F(AutoplayRun, ARunThatDoesNotEndFailsNamingTheLastGoal) {
    std::vector<std::string> args = {
        "--headless", "--autoplay", "--difficulty", "0",          "--seed",
        "1",          "--seconds",  "30",           "--settings", path("settings.txt")};
    auto parsed = nh::app::parseOptions(args);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    nh::test::LogRecorder log;
    nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
    ASSERT_EQ(game.prepare(), 0);
    EXPECT_EQ(game.runHeadless(), 1);
    ASSERT_TRUE(game.bot());
    EXPECT_EQ(game.bot()->outcome(), Bot::Outcome::Playing);
    int gaveUp = 0;
    for (auto& line : log.lines())
        if (line.text.rfind("autoplay: gave up at goal ", 0) == 0) {
            ++gaveUp;
            EXPECT_EQ(line.level, nh::LogLevel::Error);
            EXPECT_NE(line.text.find(game.bot()->lastGoal()), std::string::npos) << line.text;
        }
    EXPECT_EQ(gaveUp, 1);
    EXPECT_NE(game.bot()->lastGoal(), "none") << "thirty seconds are past the menu";
}

TEST_F(AutoplayRun, ARecordedRunReplaysToTheSameDump) {
    // The bot feeds its inputs where a player's devices do, so the recording holds all of them.
    ASSERT_EQ(
        play({"--headless", "--autoplay", "--route", "toilet", "--difficulty", "1", "--seed", "3",
              "--settings", path("settings.txt"), "--record", path("run.rec"), "--dump", path("a.json")}),
        0);
    ASSERT_EQ(play({"--headless", "--replay", path("run.rec"), "--dump", path("b.json")}), 0);
    const std::string a = text("a.json");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == text("b.json")) << "the replay of the bot's run went another way";
}

TEST_F(AutoplayRun, EveryGoalNamesAnObjectOfTheGameScene) {
    // The game scene as it stands after its first frames, when things have moved into drawers.
    std::vector<std::string> args = {"--headless", "--scene",           "2", "--seed", "1", "--frames", "3",
                                     "--settings", path("settings.txt")};
    auto parsed = nh::app::parseOptions(args);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
    ASSERT_EQ(game.prepare(), 0);
    ASSERT_EQ(game.runHeadless(), 0);
    using nh::autoplay::Goal;
    using nh::autoplay::RouteKind;
    std::vector<nh::autoplay::Goal> goals = {nh::autoplay::flushGoal()};
    for (RouteKind kind : {RouteKind::Bomb, RouteKind::Escape, RouteKind::Toilet})
        for (const Goal& g : nh::autoplay::makeRoute(kind, 0).goals) goals.push_back(g);
    for (const Goal& g : goals) {
        if (g.kind != Goal::Kind::Use) continue;
        EXPECT_TRUE(game.runtime().findByPath(g.target, true)) << g.name << ": " << g.target;
    }
}

TEST(AutoplayRoute, NamesReadBackAndEachRouteStartsAtTheMenu) {
    using nh::autoplay::RouteKind;
    for (RouteKind kind : {RouteKind::Bomb, RouteKind::Escape, RouteKind::Toilet}) {
        EXPECT_EQ(nh::autoplay::routeNamed(nh::autoplay::routeName(kind)), kind);
        auto route = nh::autoplay::makeRoute(kind, 3);
        ASSERT_GE(route.goals.size(), 5u);
        EXPECT_EQ(route.goals[0].target, "/Canvas/StartPanel/PlayButton");
        EXPECT_EQ(route.goals[1].kind, nh::autoplay::Goal::Kind::Select);
        EXPECT_EQ(route.goals[1].option, 3) << "the difficulty asked for";
        EXPECT_TRUE(route.ending);
    }
    EXPECT_FALSE(nh::autoplay::routeNamed("car"));
}

TEST(AutoplayAngles, TurnsTheShortWayRound) {
    struct Case {
        float from, to, turn;
    };
    const Case cases[] = {{0, 90, 90},   {90, 0, -90},  {170, -170, 20}, {-170, 170, -20},
                          {0, 180, 180}, {350, 10, 20}, {0, 720, 0},     {-45, 45, 90}};
    for (const Case& c : cases)
        EXPECT_NEAR(nh::autoplay::angleDelta(c.from, c.to), c.turn, 1e-3f) << c.from << " to " << c.to;
    // Headings: +z is 0, +x a quarter turn right.
    EXPECT_NEAR(nh::autoplay::headingOf({0, 0, 1}), 0, 1e-3f);
    EXPECT_NEAR(nh::autoplay::headingOf({1, 0, 0}), 90, 1e-3f);
    EXPECT_NEAR(nh::autoplay::headingOf({0, 5, -1}), 180, 1e-3f);
    EXPECT_NEAR(nh::autoplay::headingOf({-1, 0, 0}), -90, 1e-3f);
}

TEST(AutoplayStuck, OnlyAWindowWithoutHeadwayIsStuck) {
    nh::autoplay::StuckWatch watch;
    watch.reset(0, {0, 0, 0});
    EXPECT_FALSE(watch.check(1.0, {0, 0, 0})) << "too soon to tell";
    EXPECT_TRUE(watch.check(1.6, {0.1f, 0, 0})) << "a whole window and a hand's breadth";
    EXPECT_FALSE(watch.check(3.2, {1.0f, 0, 0})) << "walking on";
    EXPECT_TRUE(watch.check(4.8, {1.0f, 0, 0.2f}));
    EXPECT_EQ(watch.count(), 2);
    watch.reset(5, {1, 0, 0});
    EXPECT_EQ(watch.count(), 0);
}

} // namespace
