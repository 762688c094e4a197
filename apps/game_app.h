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
    // Plays headless until the frames, the seconds, the script or the game say stop.
    int runHeadless();

    Runtime& runtime() { return *runtime_; }
    uint64_t seed() const { return seed_; }

private:
    void apply(const ScriptCommand& c);
    void installServices();
    bool loadScene(int index);
    bool finished() const;

    Options options_;
    std::string scenesDir_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<content::SceneLoader> loader_;
    std::unique_ptr<ScriptPlayer> script_;
    uint64_t seed_ = 0;
    int logFileSink_ = 0;
    bool loadFailed_ = false;
    bool warnedInput_ = false;
};

// Where settings live when no --settings is given: the user's pref folder.
std::string defaultSettingsPath();

} // namespace nh::app
