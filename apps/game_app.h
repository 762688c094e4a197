#pragma once
// The game as a program: settings, log, random seed, the runtime with its services and scenes,
// and the headless loop that plays a script and writes dumps.
#include <memory>
#include <string>

#include "apps/cli_options.h"
#include "apps/script.h"

namespace nh {
class Runtime;
class Settings;
class Window;
namespace content {
class SceneLoader;
}
namespace autoplay {
class Bot;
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
    // The playthrough bot of --autoplay, or null.
    const autoplay::Bot* bot() const { return bot_.get(); }
    uint64_t seed() const { return seed_; }

private:
    void apply(const ScriptCommand& c);
    // This frame's inputs from the script and the bot, fed in as a player's devices feed them.
    void feedInputs();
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
    std::unique_ptr<autoplay::Bot> bot_;
    uint64_t seed_ = 0;
    int logFileSink_ = 0;
    bool loadFailed_ = false;
    bool scriptWriteFailed_ = false; // a script's dump or screenshot could not be written
};

// Where baked navigation meshes are kept: $NIGHTHOUSE_CACHE, else the user's cache folder
// (created if missing); empty (bake every time) when there is none.
std::string defaultCacheFolder();

// Where settings live when no --settings is given: the user's pref folder.
std::string defaultSettingsPath();

} // namespace nh::app
