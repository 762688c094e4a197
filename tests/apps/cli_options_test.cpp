/*
 * Checks the command line parser by passing argument lists to parseOptions and comparing the
 * returned options or error text with what is expected. Accepted and rejected inputs sit in two
 * tables, so a new flag or limit is mostly covered by adding a row. The usage text is tested
 * against the same parser, which ties the printed help to what is accepted. No test starts the
 * game or opens the files named in the arguments.
 */
#include "apps/cli_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

namespace nh::app {
namespace {

using Args = std::vector<std::string>;

TEST(CliOptions, NoArgumentsGiveTheDefaults) {
    ParseResult result = parseOptions(Args{});
    ASSERT_TRUE(result.ok()) << result.error;
    const Options& o = result.options;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.scene, 0);
    EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(o.screen, (ScreenSize{1280, 720}));
    EXPECT_EQ(o.window, (ScreenSize{1280, 720}));
    // Seed and frame count are optionals: unset is a state of its own, distinct from a given 0.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.frames.has_value());
}

// Each case edits a default Options and compares the whole struct, so a flag that also disturbs
// another field fails, as does one that sets nothing.
TEST(CliOptions, ValidArgumentsSetTheirField) {
    struct Case {
        Args args;
        std::function<void(Options&)> expect; // applied to the defaults
    };
    // Edges held here: 18446744073709551615 is the largest 64-bit seed, difficulty is accepted at
    // both ends (0 and 4), a value may follow "=" as well as a space, and a repeated flag keeps
    // its last value, so seeds 7 then 9 give 9.
    const std::vector<Case> cases = {
        {{"--headless"}, [](Options& o) { o.headless = true; }},
        {{"--scene", "2"}, [](Options& o) { o.scene = 2; }},
        {{"--scene-file", "scenes/test room.json"},
         [](Options& o) { o.sceneFile = "scenes/test room.json"; }},
        {{"--dt", "0.02"}, [](Options& o) { o.dt = 0.02; }},
        {{"--dt", "1e-3"}, [](Options& o) { o.dt = 0.001; }},
        {{"--frames", "600"}, [](Options& o) { o.frames = 600; }},
        {{"--seconds", "12.5"}, [](Options& o) { o.seconds = 12.5; }},
        {{"--seed", "18446744073709551615"}, [](Options& o) { o.seed = 18446744073709551615ull; }},
        {{"--script", "run.txt"}, [](Options& o) { o.script = "run.txt"; }},
        {{"--dump", "end.json"}, [](Options& o) { o.dump = "end.json"; }},
        {{"--settings", "prefs.json"}, [](Options& o) { o.settings = "prefs.json"; }},
        {{"--screen", "640x480"},
         [](Options& o) {
             o.screen = {640, 480};
         }},
        {{"--log", "run.log"}, [](Options& o) { o.log = "run.log"; }},
        {{"--difficulty", "0"}, [](Options& o) { o.difficulty = 0; }},
        {{"--difficulty", "4"}, [](Options& o) { o.difficulty = 4; }},
        {{"--lives", "1"}, [](Options& o) { o.lives = 1; }},
        {{"--window", "1920x1080"},
         [](Options& o) {
             o.window = {1920, 1080};
         }},
        {{"--fullscreen"}, [](Options& o) { o.fullscreen = true; }},
        {{"--screenshot", "last.png"}, [](Options& o) { o.screenshot = "last.png"; }},
        {{"--overlay"}, [](Options& o) { o.overlay = true; }},
        {{"--help"}, [](Options& o) { o.help = true; }},
        {{"--describe-types"}, [](Options& o) { o.describeTypes = true; }},
        {{"--scene=1"}, [](Options& o) { o.scene = 1; }},
        {{"--record", "r.txt", "--seed", "4"},
         [](Options& o) {
             o.record = "r.txt";
             o.seed = 4;
         }},
        {{"--replay", "r.txt", "--headless", "--dump", "d.json", "--frames", "9"},
         [](Options& o) {
             // A replay still accepts flags for how the run is shown, dumped or cut short; those
             // that would change its input, such as a script or difficulty, are refused in the
             // error table below.
             o.replay = "r.txt";
             o.headless = true;
             o.dump = "d.json";
             o.frames = 9;
         }},
        {{"--seed", "7", "--seed", "9"}, [](Options& o) { o.seed = 9; }},
        {{"--headless", "--frames", "10", "--seed", "3", "--dump", "out.json"},
         [](Options& o) {
             o.headless = true;
             o.frames = 10;
             o.seed = 3;
             o.dump = "out.json";
         }},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so one case's edits cannot leak into the next.
        Options expected;
        c.expect(expected);
        ParseResult result = parseOptions(c.args);
        ASSERT_TRUE(result.ok()) << c.args[0] << ": " << result.error;
        EXPECT_TRUE(result.options == expected) << c.args[0];
    }
}

// Messages are compared in full, so rewording one in the parser means changing its row here.
TEST(CliOptions, BadArgumentsNameTheFlagAndValue) {
    struct Case {
        Args args;
        std::string error;
    };
    // Several rows are near misses. "--headless" after "--script" counts as a missing value, yet
    // "-1" after "--scene" is taken as the value and fails the range. The seed
    // 18446744073709551616 is one past the 64-bit maximum. 1e300 seconds and 9223372036854775807
    // frames are well-formed numbers, so they get the upper-limit message instead of the malformed
    // one.
    const std::vector<Case> cases = {
        {{"--jump"}, "unknown option \"--jump\""},
        {{"-h"}, "unknown option \"-h\""},
        {{"scene.json"}, "unexpected argument \"scene.json\""},
        {{"--scene"}, "--scene: missing value N"},
        {{"--script", "--headless"}, "--script: missing value FILE"},
        {{"--script", ""}, "--script: expected a file name, got \"\""},
        {{"--scene", "3"}, "--scene: expected a scene index from 0 to 2, got \"3\""},
        {{"--scene", "-1"}, "--scene: expected a scene index from 0 to 2, got \"-1\""},
        {{"--scene", "1x"}, "--scene: expected a scene index from 0 to 2, got \"1x\""},
        {{"--dt", "0"}, "--dt: expected a positive number of seconds, got \"0\""},
        {{"--dt", "-0.1"}, "--dt: expected a positive number of seconds, got \"-0.1\""},
        {{"--dt", "fast"}, "--dt: expected a positive number of seconds, got \"fast\""},
        {{"--dt", "inf"}, "--dt: expected a positive number of seconds, got \"inf\""},
        {{"--dt", "0.1s"}, "--dt: expected a positive number of seconds, got \"0.1s\""},
        {{"--frames", "-5"}, "--frames: expected a non-negative whole number, got \"-5\""},
        {{"--frames", "2.5"}, "--frames: expected a non-negative whole number, got \"2.5\""},
        {{"--seconds", "-1"}, "--seconds: expected a non-negative number of seconds, got \"-1\""},
        {{"--seconds", "1e300"}, "--seconds: expected at most 86400 seconds (a day), got \"1e300\""},
        {{"--dt", "1e-300"}, "--dt: expected a frame time of at least 0.0001 seconds, got \"1e-300\""},
        {{"--dt", "0.00009"}, "--dt: expected a frame time of at least 0.0001 seconds, got \"0.00009\""},
        {{"--frames", "9223372036854775807"},
         "--frames: expected at most 100000000 frames, got \"9223372036854775807\""},
        {{"--seed", "-1"}, "--seed: expected a non-negative whole number, got \"-1\""},
        {{"--seed", "18446744073709551616"},
         "--seed: expected a non-negative whole number, got \"18446744073709551616\""},
        {{"--screen", "1280"}, "--screen: expected WIDTHxHEIGHT with positive whole numbers, got \"1280\""},
        {{"--screen", "0x720"}, "--screen: expected WIDTHxHEIGHT with positive whole numbers, got \"0x720\""},
        {{"--window", "1280x"}, "--window: expected WIDTHxHEIGHT with positive whole numbers, got \"1280x\""},
        {{"--window", "12x34x5"},
         "--window: expected WIDTHxHEIGHT with positive whole numbers, got \"12x34x5\""},
        {{"--difficulty", "5"}, "--difficulty: expected a difficulty from 0 to 4, got \"5\""},
        {{"--lives", "0"}, "--lives: expected a whole number of at least 1, got \"0\""},
        {{"--headless=yes"}, "--headless: takes no value, got \"yes\""},
        {{"--scene", "1", "--scene-file", "a.json"}, "--scene and --scene-file cannot be used together"},
        {{"--replay", "r.txt", "--script", "s.txt"},
         "--replay and --script cannot be used together: the recording holds what the run needs"},
        {{"--record", "a.txt", "--replay", "r.txt"},
         "--replay and --record cannot be used together: the recording holds what the run needs"},
        {{"--replay", "r.txt", "--difficulty", "1"},
         "--replay and --difficulty cannot be used together: the recording holds what the run needs"},
        {{"--replay", ""}, "--replay: expected a file name, got \"\""},
    };
    for (const Case& c : cases) {
        ParseResult result = parseOptions(c.args);
        EXPECT_EQ(result.error, c.error) << c.args[0];
    }
}

TEST(CliOptions, ArgvSkipsTheProgramName) {
    // The strings are named variables because argv points into their buffers, which must outlive
    // the call.
    std::string program = "nighthouse", flag = "--lives", value = "3";
    char* argv[] = {program.data(), flag.data(), value.data()};
    // The count of 3 includes the program name, leaving "--lives" and "3" to parse.
    ParseResult result = parseOptions(3, argv);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.lives, 3);
}

// Every flag the usage text lists must be one the parser accepts, with its value in the listed form.
TEST(CliOptions, UsageListsOnlyAcceptedFlags) {
    // Keyed by the placeholder printed after a flag. A new placeholder needs an entry, or its flag
    // is tried without a value and fails.
    const std::map<std::string, std::string> sampleValues = {
        {"N", "1"},         {"FILE", "f.txt"}, {"SECONDS", "0.5"}, {"S", "2"},
        {"WxH", "320x200"}, {"D", "2"},        {"L", "2"},
    };
    std::istringstream usage(usageText());
    std::string line;
    int flags = 0;
    while (std::getline(usage, line)) {
        std::istringstream words(line);
        std::string flag, valueName;
        words >> flag;
        // Extraction skips indentation; headings, wrapped descriptions and blank lines do not
        // begin with "--" and are passed over.
        if (flag.rfind("--", 0) != 0) continue;
        ++flags;
        // Each flag is parsed alone, so pairs that exclude each other cannot clash.
        Args args = {flag};
        words >> valueName;
        // For a flag without a value, this word is the start of its description, which is not in
        // the map and so adds nothing.
        if (sampleValues.count(valueName)) args.push_back(sampleValues.at(valueName));
        EXPECT_TRUE(parseOptions(args).ok()) << line;
    }
    // Guards against a loop that matched too little and passed; update the number when the usage
    // text gains or loses a flag.
    EXPECT_EQ(flags, 23);
}

TEST(CliOptions, UsagePutsEachDescriptionBesideItsFlag) {
    const std::string text = usageText();
    const auto dt = text.find("--dt SECONDS");
    // Must stop the test here, since substr throws when the start is npos.
    ASSERT_NE(dt, std::string::npos);
    // Cuts from the flag to the end of its line, so a description that slipped onto another line
    // is not found.
    const std::string line = text.substr(dt, text.find('\n', dt) - dt);
    EXPECT_NE(line.find("frame time of the headless run (default 1/60)"), std::string::npos) << line;
}

} // namespace
} // namespace nh::app
