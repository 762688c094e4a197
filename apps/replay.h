#pragma once
// Recordings of a session: what a run depends on (seed, scene, difficulty, lives, screen size,
// the stored settings, the wall clock it started at), then every frame's time and every input
// fed before it, frame by frame, so playing the file back steps the same frames with the same
// inputs and reaches the same state. Plain text, one entry a line:
//
//     nighthouse replay 1
//     seed 7
//     scene 2                       or: scene-file "path"
//     difficulty 4
//     lives 3
//     screen 1280 720
//     clock 1793484000              seconds since 1970 at the first frame
//     setting "f LookSensitivity=0.5"   one a line, as the settings file stores them
//     frames
//     0 dt 0.016666666666666666     this frame and every later one last this long
//     0 down 3 640 360              input fed before frame 0 is stepped, in order
//     12 screen 1920 1080           the screen size changed before frame 12
//     7200 end                      the run stepped 7200 frames
//
// Inputs: down ID X Y, move ID X Y, up ID, cancel, key-down KEY, key-up KEY, pad-move X Y,
// pad-look X Y, interact, pause, focus 0|1 (what InputService::feed was given), and the script's
// joystick, click, select, slide, send and reload.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/cli_options.h"
#include "apps/script.h"
#include "engine/input/input_event.h"

namespace nh::app {

constexpr int kReplayVersion = 1;

struct ReplayEntry {
    enum class Kind { FrameTime, Screen, Input, Command };
    unsigned long long frame = 0;
    Kind kind = Kind::FrameTime;
    double dt = 0;
    ScreenSize screen;
    InputEvent input;
    ScriptCommand command; // joystick, click, select, slide, send or reload
    int line = 0;          // 1-based line in the file

    bool operator==(const ReplayEntry&) const = default;
};

struct Replay {
    uint64_t seed = 0;
    int scene = 0;
    std::optional<std::string> sceneFile;
    int difficulty = 2;
    int lives = 3;
    ScreenSize screen;
    long long clock = 0;
    std::vector<std::string> settings; // settings-file lines: "f Key=0.5"
    std::vector<ReplayEntry> entries;  // frames never decrease
    unsigned long long frames = 0;

    bool operator==(const Replay&) const = default;
};

// Either the replay or, when `error` is non-empty, "file:line: what".
struct ReplayParse {
    Replay replay;
    std::string error;
    bool ok() const { return error.empty(); }
};

ReplayParse parseReplay(const std::string& text, const std::string& fileName);
ReplayParse parseReplayFile(const std::string& path);

// The file's text for a replay; parseReplay reads it back to an equal one.
std::string formatReplayHeader(const Replay& r);
std::string formatReplayEntry(const ReplayEntry& e);

// Writes a recording as the run goes: the header at start, then entries as they happen. Frame
// times are written only when they change, the screen size likewise.
class ReplayRecorder {
public:
    // False (with error()) if the file cannot be written.
    bool open(const std::string& path, const Replay& header);
    const std::string& error() const { return error_; }
    void frame(unsigned long long frame, double dt, ScreenSize screen);
    void input(unsigned long long frame, const InputEvent& e);
    void command(unsigned long long frame, const ScriptCommand& c);
    // Closes the file with its "end" line; false if any write failed.
    bool finish(unsigned long long frames);

private:
    void write(const ReplayEntry& e);
    std::string path_;
    std::unique_ptr<std::ofstream> out_;
    std::string error_;
    std::optional<double> lastDt_;
    std::optional<ScreenSize> lastScreen_;
};

// Hands out the entries due before each frame, and that frame's time.
class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)), screen_(replay_.screen) {}
    const Replay& replay() const { return replay_; }
    // The entries recorded before `frame`, in order; frame times and screen sizes are taken in
    // here and read through dt() and screen().
    std::vector<const ReplayEntry*> due(unsigned long long frame);
    double dt() const { return dt_; }
    ScreenSize screen() const { return screen_; }
    bool finished(unsigned long long frame) const { return frame >= replay_.frames; }

private:
    Replay replay_;
    size_t next_ = 0;
    double dt_ = 1.0 / 60.0;
    ScreenSize screen_;
};

} // namespace nh::app
