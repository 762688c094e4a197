#pragma once
// Command-line options of the nighthouse executable: one table of flags drives both the parser and
// the usage text, so a flag cannot be accepted without being documented.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nh::app {

struct ScreenSize {
    int width = 1280;
    int height = 720;
    bool operator==(const ScreenSize&) const = default;
};

struct Options {
    bool headless = false;
    int scene = 0;
    std::optional<std::string> sceneFile;
    double dt = 1.0 / 60.0; // seconds per frame of the headless run
    std::optional<long long> frames;
    std::optional<double> seconds; // simulated, not wall-clock
    std::optional<uint64_t> seed;  // unset: the runner seeds from the clock and prints it
    std::optional<std::string> script;
    std::optional<std::string> record; // every input of the run, to play back with --replay
    std::optional<std::string> replay; // a recording: its seed, scene and inputs make the run
    std::optional<std::string> dump;
    std::optional<std::string> settings;
    ScreenSize screen;
    std::optional<std::string> log;
    std::optional<int> difficulty; // menu static difficultyIndex, 0..4
    std::optional<int> lives;      // menu static lives, >= 1
    ScreenSize window;
    bool fullscreen = false;
    std::optional<std::string> screenshot;
    bool overlay = false;
    bool timings = false; // log how long each start-up step took and when the first frame was done
    bool help = false;
    bool describeTypes = false;

    bool operator==(const Options&) const = default;
};

// Either options or, when `error` is non-empty, a message naming the offending flag or value.
struct ParseResult {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParseResult parseOptions(const std::vector<std::string>& args); // without the program name
ParseResult parseOptions(int argc, char** argv);                // argv[0] is skipped
std::string usageText();

} // namespace nh::app
