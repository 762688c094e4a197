// Quitting and the local time of day, on a clock the test sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/platform/platform.h"
#include "support/log_recorder.h"
#include "support/world.h"

namespace nh {
namespace {

TEST(PlatformQuit, AsksTheRuntimeToStop) {
    test::World world;
    EXPECT_FALSE(world.runtime.quitRequested());
    Platform::quit();
    EXPECT_TRUE(world.runtime.quitRequested());
}

TEST(PlatformQuit, WithoutARuntimeOnlyLogs) {
    test::LogRecorder log;
    Platform::quit();
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

// Runs with a fixed time zone and puts the old one back.
struct TimeZoneFixture : ::testing::Test {
    std::string saved;
    bool hadZone = false;
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            saved = tz;
            hadZone = true;
        }
    }
    void TearDown() override {
        if (hadZone)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        Platform::setClock(nullptr);
    }
    static void zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
};

TEST_F(TimeZoneFixture, SecondsSinceLocalMidnightWithTheFraction) {
    using namespace std::chrono;
    // 1700000000 is 22:13:20 UTC.
    struct Case {
        const char* zone;
        double epochSeconds;
        double timeOfDay;
    };
    const Case cases[] = {
        {"UTC0", 1700000000.0, 80000.0},     {"UTC0", 1700000000.25, 80000.25},
        {"UTC0", 1700000000.999, 80000.999}, {"UTC0", 1699920000.0, 0.0}, // midnight
        {"UTC0", 1700006399.5, 86399.5},                                  // the last half second of the day
        {"EST5", 1700000000.25, 62000.25},                                // five hours behind
        {"IST-5:30", 1700000000.0, 13400.0},                              // past midnight the next day
    };
    for (const Case& c : cases) {
        zone(c.zone);
        auto at =
            system_clock::time_point(duration_cast<system_clock::duration>(duration<double>(c.epochSeconds)));
        Platform::setClock([at] { return at; });
        EXPECT_NEAR(Platform::localTimeOfDay(), c.timeOfDay, 1e-5) << c.zone << " " << c.epochSeconds;
    }
}

TEST_F(TimeZoneFixture, SystemClockGivesATimeWithinTheDay) {
    Platform::setClock(nullptr);
    double t = Platform::localTimeOfDay();
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 86401.0);
}

} // namespace
} // namespace nh
