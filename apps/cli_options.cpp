/*
 * Turns the command line into an options record, or into one message about the first problem met.
 * The parser finds each argument in the flag table, fetches its value if the flag takes one and
 * lets the table's own function check and store it. Rules about flags that exclude each other run
 * after the loop, on the set of names given. The usage text is laid out from the same table.
 */
#include "apps/cli_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "apps/script.h"

namespace nh::app {
namespace {

// Whole-string parses: "12abc" or "" is not a number.
template <class Int> std::optional<Int> parseInteger(const std::string& text) {
    // The type sets the range: a number too large for it is an error, not a wrapped value. Leading
    // spaces and a plus sign are refused too, as from_chars does not skip them.
    Int value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> parseReal(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", which would slip through some range checks of the
    // callers, as comparisons with NaN are false.
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Splits at the first "x", so "1280x720x2" fails because "720x2" is not a number. The size is
// written only once both halves are good.
std::string parseSize(const std::string& text, ScreenSize& size) {
    const auto cross = text.find('x');
    if (cross != std::string::npos) {
        auto width = parseInteger<int>(text.substr(0, cross));
        auto height = parseInteger<int>(text.substr(cross + 1));
        if (width && height && *width > 0 && *height > 0) {
            size = {*width, *height};
            return {};
        }
    }
    return "expected WIDTHxHEIGHT with positive whole numbers, got " + quoted(text);
}

using Apply = std::string (*)(Options&, const std::string&);

// The member is a template argument, so each switch gets its own plain function that fits the
// table's pointer type. The value is ignored, as the parser has already refused one.
template <bool Options::*member> std::string setSwitch(Options& options, const std::string&) {
    options.*member = true;
    return {};
}

// The same scheme for file names. Only emptiness is checked here; whether the file can be opened
// is not.
template <std::optional<std::string> Options::*member>
std::string setFile(Options& options, const std::string& value) {
    if (value.empty()) return "expected a file name, got \"\"";
    options.*member = value;
    return {};
}

// One row of the table. The value name does double duty: it is shown in the usage text and tells
// the parser to fetch a value.
struct Flag {
    const char* name;
    const char* valueName; // nullptr for a switch
    const char* description;
    Apply apply;
};

// Each apply returns an empty string on success, else what was wrong with the value.
const Flag kFlags[] = {
    {"--headless", nullptr, "no window, GPU or sound card; fixed frame time", setSwitch<&Options::headless>},
    {"--scene", "N", "start in scene N (default 0)",
     [](Options& o, const std::string& v) {
         auto n = parseInteger<int>(v);
         if (!n || *n < 0 || *n > 2) return "expected a scene index from 0 to 2, got " + quoted(v);
         o.scene = *n;
         return std::string();
     }},
    {"--scene-file", "FILE", "start in the scene stored in FILE", setFile<&Options::sceneFile>},
    {"--dt", "SECONDS", "frame time of the headless run (default 1/60)",
     [](Options& o, const std::string& v) {
         auto t = parseReal(v);
         if (!t || *t <= 0) return "expected a positive number of seconds, got " + quoted(v);
         // Comes after the sign check so that zero and negative numbers get the other message. The
         // text spells the limit out and has to change along with the constant.
         if (*t < kMinFrameSeconds)
             return "expected a frame time of at least 0.0001 seconds, got " + quoted(v);
         o.dt = *t;
         return std::string();
     }},
    {"--frames", "N", "stop after N frames",
     [](Options& o, const std::string& v) {
         auto n = parseInteger<long long>(v);
         // Zero is allowed here, unlike for the frame time.
         if (!n || *n < 0) return "expected a non-negative whole number, got " + quoted(v);
         if (*n > kMaxRunFrames) return "expected at most 100000000 frames, got " + quoted(v);
         o.frames = *n;
         return std::string();
     }},
    {"--seconds", "S", "stop after S simulated seconds",
     [](Options& o, const std::string& v) {
         auto t = parseReal(v);
         if (!t || *t < 0) return "expected a non-negative number of seconds, got " + quoted(v);
         if (*t > kMaxRunSeconds) return "expected at most 86400 seconds (a day), got " + quoted(v);
         o.seconds = *t;
         return std::string();
     }},
    {"--seed", "N", "seed of the random numbers (default from the clock, printed at start)",
     [](Options& o, const std::string& v) {
         // Unsigned, so a minus sign already fails in the parse and the full 64-bit range is open.
         auto n = parseInteger<uint64_t>(v);
         if (!n) return "expected a non-negative whole number, got " + quoted(v);
         o.seed = *n;
         return std::string();
     }},
    {"--script", "FILE", "timed commands", setFile<&Options::script>},
    {"--record", "FILE", "write every input of the run to FILE, with the seed and settings it needs",
     setFile<&Options::record>},
    {"--replay", "FILE", "play a recording back: its seed, scene, settings and inputs",
     setFile<&Options::replay>},
    {"--dump", "FILE", "write the state as JSON when the run ends", setFile<&Options::dump>},
    {"--settings", "FILE", "the stored-settings file", setFile<&Options::settings>},
    {"--screen", "WxH", "the screen size the game sees (default 1280x720)",
     [](Options& o, const std::string& v) { return parseSize(v, o.screen); }},
    {"--log", "FILE", "also write the log to FILE", setFile<&Options::log>},
    {"--difficulty", "D", "set the menu static difficultyIndex for this run (0..4)",
     [](Options& o, const std::string& v) {
         auto n = parseInteger<int>(v);
         if (!n || *n < 0 || *n > 4) return "expected a difficulty from 0 to 4, got " + quoted(v);
         o.difficulty = *n;
         return std::string();
     }},
    {"--lives", "L", "set the menu static lives for this run (>= 1)",
     [](Options& o, const std::string& v) {
         auto n = parseInteger<int>(v);
         // There is no upper limit beyond what an int holds.
         if (!n || *n < 1) return "expected a whole number of at least 1, got " + quoted(v);
         o.lives = *n;
         return std::string();
     }},
    {"--window", "WxH", "window size (default 1280x720)",
     [](Options& o, const std::string& v) { return parseSize(v, o.window); }},
    {"--fullscreen", nullptr, "fullscreen window", setSwitch<&Options::fullscreen>},
    {"--screenshot", "FILE", "PNG of the last frame", setFile<&Options::screenshot>},
    {"--overlay", nullptr, "debug overlay", setSwitch<&Options::overlay>},
    {"--timings", nullptr, "log how long each start-up step took, up to the first frame",
     setSwitch<&Options::timings>},
    {"--describe-types", nullptr, "print every component type, its fields and messages as JSON and exit",
     setSwitch<&Options::describeTypes>},
    {"--help", nullptr, "print this text and exit", setSwitch<&Options::help>},
};

// Names must match in full; abbreviations are not recognised. The pointer leads into the static
// table, so it stays valid.
const Flag* findFlag(const std::string& name) {
    for (const Flag& flag : kFlags)
        if (name == flag.name) return &flag;
    return nullptr;
}

// Hands back default options, so values stored before the problem don't leak out with the error.
ParseResult failure(std::string message) {
    return {Options{}, std::move(message)};
}

} // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments that begin with two dashes are split, at the first equals sign:
        // "--dt=0.02" becomes "--dt" and "0.02", and "--dump=a=b" names the file "a=b". The value
        // must be copied out before the name is cut short.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        const Flag* flag = findFlag(name);
        if (!flag) {
            // An argument with no dash is probably a stray value, so it is quoted whole and not
            // called an option.
            if (name.rfind("-", 0) != 0) return failure("unexpected argument " + quoted(args[i]));
            return failure("unknown option " + quoted(name));
        }
        std::string value;
        if (flag->valueName) {
            if (inlineValue) {
                value = *inlineValue;
            } else {
                // A following flag is a forgotten value, not a file called "--headless".
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                    return failure(name + ": missing value " + flag->valueName);
                // Moves the loop past the value, which would otherwise be looked up as a flag on
                // the next round.
                value = args[++i];
            }
        } else if (inlineValue) {
            return failure(name + ": takes no value, got " + quoted(*inlineValue));
        }
        // A flag given twice is applied twice, so the last value stands, but a bad earlier one
        // still fails.
        if (std::string problem = flag->apply(result.options, value); !problem.empty())
            return failure(name + ": " + problem);
        // Names are noted because the options alone can't show that a default was typed out, as in
        // "--scene 0".
        seen.insert(name);
    }
    if (seen.count("--scene") && seen.count("--scene-file"))
        return failure("--scene and --scene-file cannot be used together");
    // A replay brings all of these itself; a second source would make another run.
    if (seen.count("--replay"))
        for (const char* other : {"--record", "--script", "--seed", "--scene", "--scene-file", "--difficulty",
                                  "--lives", "--screen", "--dt", "--settings"})
            if (seen.count(other))
                return failure(std::string("--replay and ") + other +
                               " cannot be used together: the recording holds what the run needs");
    return result;
}

// With no arguments the list is empty and the result is the defaults.
ParseResult parseOptions(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args);
}

std::string usageText() {
    size_t column = 0;
    auto synopsis = [](const Flag& flag) {
        return std::string(flag.name) + (flag.valueName ? std::string(" ") + flag.valueName : "");
    };
    // A first pass finds the widest flag with its value name, so the descriptions can line up. The
    // widest is 17 characters, so "--help" with its 6 is followed by 17 - 6 + 2 = 13 spaces.
    for (const Flag& flag : kFlags) column = std::max(column, synopsis(flag).size());
    std::string text = "Usage: nighthouse [options]\n";
    for (const Flag& flag : kFlags) {
        std::string left = synopsis(flag);
        text += "  " + left + std::string(column - left.size() + 2, ' ') + flag.description + "\n";
    }
    return text;
}

} // namespace nh::app
