#pragma once
// The game as a program: settings, log, random seed, the runtime with its services and scenes,
// and the headless loop that plays a script and writes dumps.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/cli_options.h"
#include "apps/replay.h"
#include "apps/script.h"

namespace nh {
class Runtime;
class Settings;
class Window;
namespace content {
class SceneLoader;
}
} // namespace nh

namespace nh::app {

class GameApp {
public:
    explicit GameApp(Options options, std::string scenesDir);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Reads the settings, the script and the first scene. Returns 0, or the exit status of the
    // failure (after saying why in the log).
    int prepare();
    // Plays in the window when one opened, else headless; returns the exit status.
    int run();
    // Plays headless until the frames, the seconds, the script or the game say stop.
    int runHeadless();
    // Plays in the window, on the wall clock, until it closes or the game quits.
    int runWindow();

    Runtime& runtime() { return *runtime_; }
    uint64_t seed() const { return seed_; }

    // The injection point for anything that plays the game between frames (the script, a
    // replay, the autoplay bot): a script command as the script would carry it out. Its inputs
    // (touches, joystick, click, select, slide, send, reload) go into a recording; raw input
    // fed to InputService::feed is recorded there. Dump, screenshot and quit are not inputs.
    void apply(const ScriptCommand& c);
    // Reloads the running scene from its files at the end of the next frame; the player keeps
    // where they stand and look (F5 in the window, "reload" in scripts).
    void reload();

private:
    // What every frame loop does before it steps: a replay's inputs, the recording.
    double beforeStep(double dt);
    void afterLoad();
    bool openWindow();
    void installServices();
    int finish();
    bool loadScene(int index);
    bool finished() const;

    Options options_;
    std::string scenesDir_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<content::SceneLoader> loader_;
    std::unique_ptr<ScriptPlayer> script_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> replay_;
    long long clockStart_ = 0; // seconds since 1970 at the first frame, when the clock is pinned
    std::string scenePath_;    // the file the running scene came from
    bool reloading_ = false;
    bool hasPlace_ = false;
    struct {
        float x = 0, y = 0, z = 0, yaw = 0, pitch = 0;
    } place_;
    uint64_t seed_ = 0;
    int logFileSink_ = 0;
    bool loadFailed_ = false;
    bool scriptWriteFailed_ = false; // a script's dump or screenshot could not be written
    bool recordFailed_ = false;
    // Start-up steps for --timings: name and milliseconds, logged after the first frame.
    std::vector<std::pair<std::string, double>> timings_;
    double sceneFileMs_ = 0; // reading and building the scene's objects, within the scene load
    void step(double dt);
};

// Where baked navigation meshes are kept: $NIGHTHOUSE_CACHE, else the user's cache folder
// (created if missing); empty (bake every time) when there is none.
std::string defaultCacheFolder();

// Where settings live when no --settings is given: the user's pref folder.
std::string defaultSettingsPath();

} // namespace nh::app
