#pragma once
// Timed input scripts for scripted runs: one "at T ..." command a line, parsed up front so a typo
// fails before the run starts, then handed out frame by frame by ScriptPlayer.
#include <string>
#include <variant>
#include <vector>

namespace nh::app {

// A run is one simulated day at most, at no more than ten thousand frames a second: beyond that
// "at 1e300" or "--dt 1e-300" would be accepted and never end.
constexpr double kMaxRunSeconds = 86400;
constexpr double kMinFrameSeconds = 1e-4;
constexpr long long kMaxRunFrames = 100000000;

// The optional typed argument of "send": none, bool, int, float or string, in that order.
using MessageArgument = std::variant<std::monostate, bool, int, float, std::string>;

struct ScriptCommand {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        Joystick,
        Click,
        Select,
        Slide,
        Send,
        Dump,
        Screenshot,
        Reload,
        Quit
    };

    double at = 0; // unscaled simulated seconds since the run began
    Kind kind = Kind::Quit;
    int touchId = 0;
    float x = 0, y = 0; // pixels from the bottom-left corner, y up
    float h = 0, v = 0; // joystick axes, each -1..1
    std::string path, message, file;
    int index = 0;
    float value = 0;
    MessageArgument arg;
    int line = 0; // 1-based line in the script file

    bool operator==(const ScriptCommand&) const = default;
};

// Either the commands, sorted stably by time, or (when `error` is non-empty) "file:line: what".
struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;
    bool ok() const { return error.empty(); }
};

ScriptParse parseScript(const std::string& text, const std::string& fileName);
ScriptParse parseScriptFile(const std::string& path);

// A line's words as the script reader splits them: double-quoted strings (with \" and \\) stay one
// word, an unquoted '#' ends the line. Returns what is wrong with the line, or nothing.
struct ScriptWord {
    std::string text;
    bool quoted = false; // a quoted "true" or "12" stays a string
};
std::string splitScriptLine(const std::string& line, std::vector<ScriptWord>& words);
// One command from its words, the verb first ("click", "/UI/Play"), without "at T"; returns the
// problem, or nothing.
std::string parseScriptWords(const std::vector<ScriptWord>& words, ScriptCommand& command);
// The words of a command as a script line would have them after "at T": parseScriptWords reads
// them back to an equal command (floats are written with every digit they need).
std::string formatScriptCommand(const ScriptCommand& command);
// A word quoted when it must be, so splitScriptLine gives it back unchanged.
std::string scriptWord(const std::string& text);

// Hands out each command once, on the first frame whose unscaled time has reached it.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands);
    std::vector<const ScriptCommand*> due(double unscaledTime);
    bool finished() const { return next_ == commands_.size(); }

private:
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
};

} // namespace nh::app
