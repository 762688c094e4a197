/*
 * Writes a run as lines of text and reads it back: a magic line, the header, "frames", numbered
 * lines for changes and inputs, and a closing count with "end". ReplayRecorder writes as the run
 * goes, while parseReplay() checks the whole file before anything is played, which lets
 * ReplayPlayer walk the entries with one forward index. Screen size and frame time are written on
 * change and stay in force until the next such entry. Writing and parsing share the kInputs table
 * and must agree on each line's form, or recordings no longer read back.
 */
#include "apps/replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include <sys/stat.h>

namespace nh::app {
namespace {

using Kind = ReplayEntry::Kind;
using IK = InputEvent::Kind;

// Two words, which the parser compares with the first two words of the line; the version is the
// third.
const char* const kMagic = "nighthouse replay";
// A screen larger than this is a damaged file, not a display.
constexpr int kMaxScreen = 16384;
// A frame of a run, however stalled, lasts at most this long.
constexpr double kMaxFrameSeconds = 3600;
// What a frame lasts until the recording says otherwise, as in a headless run.
constexpr double kDefaultFrameSeconds = 1.0 / 60.0;
// Settings files hold at most a few dozen keys; a recording with more is not one of ours.
constexpr size_t kMaxSettings = 4096;

// Escapes nothing, so it suits messages and text already known to need no escapes.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The fewest digits that read back to the same bits: 0.017 rather than 0.017000000000000001.
std::string formatDouble(double v) {
    char buf[40];
    // 17 significant digits bring back any finite double, so the last round always succeeds. 0.1
    // stops at 15 digits, while 0.1 + 0.2 needs all 17 and gives 0.30000000000000004. Exact bits
    // matter because a replay has to step with the very same times.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

std::string formatFloat(float v) {
    char buf[32];
    // Nine significant digits are enough to bring a float back to the same bits, so no search is
    // needed; 0.1f is written as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

std::optional<double> parseReal(const std::string& text) {
    if (text.empty() || text.size() > 64) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so its end must be the end of the text:
    // "0.5s" is refused instead of read as 0.5. The finite test turns away "inf", "nan" and
    // overflows such as 1e999.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// from_chars takes no leading space or plus sign and reports overflow, so " 5", "+5" and a number
// too big for Int all give nullopt. The pointer test refuses a tail, as in "1.5".
template <class Int> std::optional<Int> parseInt(const std::string& text) {
    Int v{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

struct InputSyntax {
    const char* name;
    IK kind;
};
// Used in both directions, by inputName() to write and by parseEntryLine() to read. A kind without
// a row here would be written as "?" and refused on reading.
const InputSyntax kInputs[] = {
    {"down", IK::FingerDown},  {"move", IK::FingerMove},  {"up", IK::FingerUp},
    {"cancel", IK::CancelAll}, {"key-down", IK::KeyDown}, {"key-up", IK::KeyUp},
    {"pad-move", IK::PadMove}, {"pad-look", IK::PadLook}, {"interact", IK::Interact},
    {"pause", IK::Pause},      {"focus", IK::Focus},
};

const char* inputName(IK kind) {
    for (const InputSyntax& s : kInputs)
        if (s.kind == kind) return s.name;
    return "?";
}

// Reads the words of one line, each read naming what it wanted when it fails.
class Words {
public:
    // Keeps a reference, so the word list has to outlive this object. Header lines start at 1,
    // past their key, and entry lines at 0.
    Words(const std::vector<ScriptWord>& words, size_t start) : words_(words), next_(start) {}
    std::string error;

    // Blames the word last taken, which sits at next_ - 1, and keeps the first error if there are
    // several. It returns false so that a reader can fail in one expression.
    bool fail(const std::string& what) {
        if (error.empty())
            error = "expected " + what + ", got " +
                    (next_ - 1 < words_.size() && next_ > 0 ? quoted(words_[next_ - 1].text) : "end of line");
        return false;
    }
    // Moves on even past the end, which is how fail() tells a wrong word from a missing one. For
    // "5 dt" the read of the time makes next_ 3, index 2 is out of range and the message says "end
    // of line"; without the step it would blame "dt".
    const ScriptWord* take() { return next_ < words_.size() ? &words_[next_++] : (++next_, nullptr); }
    // Both bounds are included, and out is left alone on failure.
    bool real(double& out, double min, double max, const std::string& what) {
        const ScriptWord* w = take();
        auto v = w ? parseReal(w->text) : std::nullopt;
        if (!v || *v < min || *v > max) return fail(what);
        out = *v;
        return true;
    }
    bool real(float& out, const std::string& what) {
        double v = 0;
        // Pixels and stick axes: anything a float holds, but not beyond.
        if (!real(v, -1e30, 1e30, what)) return false;
        // The limit of 1e30 lies within a float's range of about 3.4e38, so this can lose digits
        // but not overflow.
        out = float(v);
        return true;
    }
    template <class Int> bool integer(Int& out, Int min, Int max, const std::string& what) {
        const ScriptWord* w = take();
        auto v = w ? parseInt<Int>(w->text) : std::nullopt;
        if (!v || *v < min || *v > max) return fail(what);
        out = *v;
        return true;
    }
    bool word(std::string& out, const std::string& what) {
        const ScriptWord* w = take();
        if (!w) return fail(what);
        out = w->text;
        return true;
    }
    // Extra words are an error rather than ignored, so "5 pause now" is refused. It overwrites
    // error, so call it only after the reads have succeeded.
    bool end() {
        if (next_ < words_.size()) {
            error = "unexpected " + quoted(words_[next_].text) + " at the end of the line";
            return false;
        }
        return true;
    }
    size_t position() const { return next_; }

private:
    const std::vector<ScriptWord>& words_;
    size_t next_;
};

bool readScreen(Words& w, ScreenSize& s) {
    return w.integer(s.width, 1, kMaxScreen, "a screen width from 1 to " + std::to_string(kMaxScreen)) &&
           w.integer(s.height, 1, kMaxScreen, "a screen height from 1 to " + std::to_string(kMaxScreen));
}

// Fills in the fields its kind uses and leaves surplus words for the caller's end() to refuse.
bool readInput(Words& w, IK kind, InputEvent& e) {
    e.kind = kind;
    const long long maxFinger = (1LL << 62);
    switch (kind) {
    case IK::FingerDown:
    case IK::FingerMove:
        return w.integer<int64_t>(e.finger, -maxFinger, maxFinger, "a finger id") &&
               w.real(e.position.x, "an X position") && w.real(e.position.y, "a Y position");
    case IK::FingerUp:
        return w.integer<int64_t>(e.finger, -maxFinger, maxFinger, "a finger id");
    case IK::KeyDown:
    case IK::KeyUp: {
        std::string name;
        if (!w.word(name, "a key name")) return false;
        e.key = keyNamed(name.c_str());
        // Key::Count serves as the answer for a name that isn't a key.
        return e.key != Key::Count ||
               w.fail("a key name (W, A, S, D, Up, Down, Left, Right, E, Space, Escape)");
    }
    case IK::PadMove:
    case IK::PadLook: {
        // Read as doubles because the float version of real() has no range to set, and a stick
        // axis must stay within -1 to 1.
        double x = 0, y = 0;
        if (!w.real(x, -1, 1, "a stick axis from -1 to 1") || !w.real(y, -1, 1, "a stick axis from -1 to 1"))
            return false;
        e.position = Vec2(float(x), float(y));
        return true;
    }
    case IK::Focus: {
        int on = 0;
        if (!w.integer(on, 0, 1, "0 or 1")) return false;
        e.on = on == 1;
        return true;
    }
    case IK::CancelAll:
    case IK::Interact:
    case IK::Pause:
        return true;
    }
    return false;
}

// The header's keys, each once, in this order; scene and scene-file are one or the other.
struct HeaderState {
    // scene and scene-file share one flag, so giving both counts as giving the scene twice.
    // Settings have no flag because their line may repeat.
    bool seed = false, scene = false, difficulty = false, lives = false, screen = false, clock = false;
};

// Returns an empty string when the line is good, else the message. words must hold at least the
// key.
std::string parseHeaderLine(const std::vector<ScriptWord>& words, Replay& r, HeaderState& seen) {
    const std::string& key = words[0].text;
    Words w(words, 1);
    // Stands ahead of the read in each condition, so a repeated key is reported as such before its
    // value is looked at.
    auto once = [&](bool& flag) {
        if (flag) {
            w.error = quoted(key) + " given twice";
            return false;
        }
        flag = true;
        return true;
    };
    bool ok = false;
    if (key == "seed") {
        ok = once(seen.seed) && w.integer<uint64_t>(r.seed, 0, UINT64_MAX, "a seed");
    } else if (key == "scene") {
        ok = once(seen.scene) && w.integer(r.scene, 0, 1000, "a scene index");
    } else if (key == "scene-file") {
        // Read into a local so that sceneFile stays unset on a faulty line; formatReplayHeader()
        // goes by whether it is set.
        std::string file;
        ok = once(seen.scene) && w.word(file, "a scene file");
        if (ok) r.sceneFile = file;
    } else if (key == "difficulty") {
        ok = once(seen.difficulty) && w.integer(r.difficulty, 0, 4, "a difficulty from 0 to 4");
    } else if (key == "lives") {
        ok = once(seen.lives) && w.integer(r.lives, 1, 1000000, "a number of lives from 1");
    } else if (key == "screen") {
        ok = once(seen.screen) && readScreen(w, r.screen);
    } else if (key == "clock") {
        // Far enough either side of 1970 for any machine's clock, near enough to be a date.
        ok = once(seen.clock) && w.integer<long long>(r.clock, -(1LL << 40), 1LL << 40, "seconds since 1970");
    } else if (key == "setting") {
        std::string line;
        ok = w.word(line, "a quoted settings line");
        if (ok && r.settings.size() >= kMaxSettings) {
            w.error = "more than " + std::to_string(kMaxSettings) + " settings";
            ok = false;
        }
        if (ok) r.settings.push_back(line);
    } else {
        return "unknown header line " + quoted(key);
    }
    // end() is skipped after a failure, because its message would replace the more exact one.
    if (!ok || !w.end()) return w.error;
    return {};
}

std::string parseEntryLine(const std::vector<ScriptWord>& words, ReplayEntry& e, unsigned long long last) {
    Words w(words, 0);
    if (!w.integer<unsigned long long>(e.frame, 0, (unsigned long long)kMaxRunFrames,
                                       "a frame number from 0 to " + std::to_string(kMaxRunFrames)))
        return w.error;
    // due() relies on frame numbers that don't go down. Equal ones are fine: several inputs may
    // come before the same frame.
    if (e.frame < last)
        return "frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(last);
    std::string verb;
    if (!w.word(verb, "what happened before the frame")) return w.error;
    bool ok = false;
    if (verb == "dt") {
        e.kind = Kind::FrameTime;
        // The range of real() includes 0, so a frame time of 0 has to be turned away separately.
        ok = w.real(e.dt, 0, kMaxFrameSeconds, "a frame time in seconds, up to an hour") &&
             (e.dt > 0 || w.fail("a frame time above 0"));
    } else if (verb == "screen") {
        e.kind = Kind::Screen;
        ok = readScreen(w, e.screen);
    } else if (auto input = std::find_if(std::begin(kInputs), std::end(kInputs),
                                         [&](const InputSyntax& s) { return verb == s.name; });
               input != std::end(kInputs)) {
        e.kind = Kind::Input;
        ok = readInput(w, input->kind, e.input);
    } else {
        e.kind = Kind::Command;
        // Drops the frame number, so the script parser sees the line from its verb on.
        std::vector<ScriptWord> rest(words.begin() + 1, words.end());
        std::string problem = parseScriptWords(rest, e.command);
        if (!problem.empty()) return problem;
        using CK = ScriptCommand::Kind;
        const CK k = e.command.kind;
        // The same six kinds that GameApp::apply() records; a kind added there has to be added
        // here, or the recording won't load. Touches are left out because they are stored as down,
        // move and up inputs.
        if (k != CK::Joystick && k != CK::Click && k != CK::Select && k != CK::Slide && k != CK::Send &&
            k != CK::Reload)
            return quoted(verb) + " is not an input a recording holds";
        // Warnings about the command then point at its line in the recording.
        e.command.line = e.line;
        // Leaves without w.end(), since w has read only the frame and the verb and would take the
        // command's arguments for surplus words.
        return {};
    }
    if (!ok || !w.end()) return w.error;
    return {};
}

} // namespace

// The parts follow one another and none is returned to. The first fault ends the reading with a
// message of the form file:line: reason.
ReplayParse parseReplay(const std::string& text, const std::string& fileName) {
    ReplayParse result;
    Replay& r = result.replay;
    // Builds a fresh result, so a caller gets an empty replay with the error and not the half that
    // was read.
    auto failAt = [&](int line, const std::string& what) {
        return ReplayParse{{}, fileName + ":" + std::to_string(line) + ": " + what};
    };
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    enum class Part { Magic, Header, Frames, Ended } part = Part::Magic;
    HeaderState seen;
    unsigned long long lastFrame = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.find('\0') != std::string::npos) return failAt(number, "not a text line");
        const std::string magic = std::string(kMagic) + " " + std::to_string(kReplayVersion);
        // Looks at the raw line before it is split, so a file of another sort gets this answer and
        // not a complaint about its quoting.
        if (part == Part::Magic && line.find_first_not_of(" \t\r") != std::string::npos &&
            line.rfind(kMagic, 0) != 0)
            return failAt(number, "not a replay: it must begin with \"" + magic + "\"");
        std::vector<ScriptWord> words;
        std::string problem = splitScriptLine(line, words);
        if (!problem.empty()) return failAt(number, problem);
        // Lines without words are passed over in every part, even after the end line.
        if (words.empty()) continue;
        switch (part) {
        case Part::Magic: {
            // The test above compares only the beginning and lets "nighthouse replays 1" through;
            // this one compares whole words.
            if (words.size() != 3 || words[0].text + " " + words[1].text != kMagic)
                return failAt(number, "not a replay: it must begin with \"" + magic + "\"");
            auto version = parseInt<int>(words[2].text);
            if (!version || *version != kReplayVersion)
                return failAt(number, "replay version " + quoted(words[2].text) +
                                          ", this game reads version " + std::to_string(kReplayVersion));
            part = Part::Header;
            break;
        }
        case Part::Header:
            if (words.size() == 1 && words[0].text == "frames" && !words[0].quoted) {
                // The other keys may be missing and then keep the values Replay starts with.
                if (!seen.seed || !seen.scene)
                    return failAt(number, "the header needs a seed and a scene before \"frames\"");
                part = Part::Frames;
                break;
            }
            problem = parseHeaderLine(words, r, seen);
            if (!problem.empty()) return failAt(number, problem);
            break;
        case Part::Frames: {
            // Tested before the entry parser, which would take "end" for a script command.
            if (words.size() == 2 && words[1].text == "end") {
                auto frames = parseInt<unsigned long long>(words[0].text);
                if (!frames || *frames > (unsigned long long)kMaxRunFrames)
                    return failAt(number, "expected a frame count from 0 to " +
                                              std::to_string(kMaxRunFrames) + " before \"end\", got " +
                                              quoted(words[0].text));
                // Equal is allowed: an input noted for frame 600 that was then not stepped stands
                // right before "600 end".
                if (*frames < lastFrame) return failAt(number, "the run ends before its last entry");
                r.frames = *frames;
                // A replay runs no longer than a script may: "1e8 frames of an hour" would never end.
                double seconds = 0, dt = kDefaultFrameSeconds;
                unsigned long long from = 0;
                // Each dt entry closes the stretch that ran at the old time. With "0 dt 0.02",
                // "100 dt 0.5" and "160 end", the sum is 0 + 100 * 0.02 + 60 * 0.5 = 32 seconds.
                for (const ReplayEntry& e : r.entries)
                    if (e.kind == Kind::FrameTime) {
                        seconds += double(e.frame - from) * dt;
                        from = e.frame;
                        dt = e.dt;
                    }
                seconds += double(r.frames - from) * dt;
                if (seconds > kMaxRunSeconds + 1)
                    return failAt(number, "the recording runs for more than a day of simulated time");
                part = Part::Ended;
                break;
            }
            ReplayEntry e;
            e.line = number;
            problem = parseEntryLine(words, e, lastFrame);
            if (!problem.empty()) return failAt(number, problem);
            if (r.entries.size() >= size_t(kMaxRunFrames)) return failAt(number, "too many entries");
            lastFrame = e.frame;
            r.entries.push_back(std::move(e));
            break;
        }
        case Part::Ended:
            return failAt(number, "nothing may follow the \"end\" line");
        }
    }
    if (part == Part::Magic) return failAt(number + 1, "empty: not a replay");
    // Without the end line the number of frames is unknown, so a cut recording is refused as a
    // whole.
    if (part != Part::Ended)
        return failAt(number + 1, "the recording stops without its \"end\" line (cut short?)");
    return result;
}

ReplayParse parseReplayFile(const std::string& path) {
    struct stat st {};
    // Some systems open a directory as a stream without complaint and fail only on reading, so it
    // is asked about first.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return {{}, "cannot read replay " + quoted(path) + ": is a directory"};
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, "cannot read replay " + quoted(path)};
    std::ostringstream text;
    text << file.rdbuf();
    // Only a real read error sets bad(). An empty file passes on to parseReplay(), which has its
    // own message for it.
    if (file.bad()) return {{}, "cannot read replay " + quoted(path)};
    return parseReplay(text.str(), path);
}

// Ends with the "frames" line, so entries can be appended directly. What is written here has to
// pass parseHeaderLine().
std::string formatReplayHeader(const Replay& r) {
    std::string out = std::string(kMagic) + " " + std::to_string(kReplayVersion) + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    if (r.sceneFile)
        out += "scene-file " + scriptWord(*r.sceneFile) + "\n";
    else
        out += "scene " + std::to_string(r.scene) + "\n";
    out += "difficulty " + std::to_string(r.difficulty) + "\n";
    out += "lives " + std::to_string(r.lives) + "\n";
    out += "screen " + std::to_string(r.screen.width) + " " + std::to_string(r.screen.height) + "\n";
    out += "clock " + std::to_string(r.clock) + "\n";
    for (const std::string& s : r.settings) {
        std::string w = scriptWord(s);
        // Each setting is written in quotes: a word that scriptWord() returned bare, such as abc,
        // gets them here, and one already quoted isn't quoted twice.
        out += "setting " + (w.front() == '"' ? w : quoted(w)) + "\n";
    }
    return out + "frames\n";
}

// Gives the line without its newline, which write() adds. Finger 0 going down at (640, 360) before
// frame 12 becomes "12 down 0 640 360".
std::string formatReplayEntry(const ReplayEntry& e) {
    std::string out = std::to_string(e.frame) + " ";
    switch (e.kind) {
    case Kind::FrameTime:
        return out + "dt " + formatDouble(e.dt);
    case Kind::Screen:
        return out + "screen " + std::to_string(e.screen.width) + " " + std::to_string(e.screen.height);
    case Kind::Command:
        return out + formatScriptCommand(e.command);
    case Kind::Input:
        break;
    }
    const InputEvent& i = e.input;
    out += inputName(i.kind);
    switch (i.kind) {
    case IK::FingerDown:
    case IK::FingerMove:
        return out + " " + std::to_string(i.finger) + " " + formatFloat(i.position.x) + " " +
               formatFloat(i.position.y);
    case IK::FingerUp:
        return out + " " + std::to_string(i.finger);
    case IK::KeyDown:
    case IK::KeyUp:
        return out + " " + (keyName(i.key) ? keyName(i.key) : "?");
    case IK::PadMove:
    case IK::PadLook:
        return out + " " + formatFloat(i.position.x) + " " + formatFloat(i.position.y);
    case IK::Focus:
        return out + (i.on ? " 1" : " 0");
    case IK::CancelAll:
    case IK::Interact:
    case IK::Pause:
        return out;
    }
    return out;
}

bool ReplayRecorder::open(const std::string& path, const Replay& header) {
    path_ = path;
    // Truncates, so an earlier recording at this path is gone as soon as the new one opens.
    out_ = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*out_) {
        error_ = "cannot write the recording " + quoted(path);
        out_.reset();
        return false;
    }
    *out_ << formatReplayHeader(header);
    return bool(*out_);
}

void ReplayRecorder::write(const ReplayEntry& e) {
    // Needs no check of its own: a stream that has failed stays failed, and finish() sees it at
    // the end.
    if (out_) *out_ << formatReplayEntry(e) << '\n';
}

// Both remembered values start empty, so the first call writes a screen and a dt line whatever
// they are. A run of 1000 frames at one size and one dt needs just those two.
void ReplayRecorder::frame(unsigned long long frame, double dt, ScreenSize screen) {
    if (!lastScreen_ || !(*lastScreen_ == screen)) {
        ReplayEntry e;
        e.frame = frame;
        e.kind = Kind::Screen;
        e.screen = screen;
        write(e);
        lastScreen_ = screen;
    }
    // Compared exactly on purpose, since a difference in the last bit already makes another run.
    if (!lastDt_ || *lastDt_ != dt) {
        ReplayEntry e;
        e.frame = frame;
        e.kind = Kind::FrameTime;
        e.dt = dt;
        write(e);
        lastDt_ = dt;
    }
}

// Written in the order of the calls, so touches and commands before the same frame keep their
// sequence in the replay.
void ReplayRecorder::input(unsigned long long frame, const InputEvent& i) {
    ReplayEntry e;
    e.frame = frame;
    e.kind = Kind::Input;
    e.input = i;
    write(e);
}

void ReplayRecorder::command(unsigned long long frame, const ScriptCommand& c) {
    ReplayEntry e;
    e.frame = frame;
    e.kind = Kind::Command;
    e.command = c;
    write(e);
}

// frames is the number of frames stepped. A second call returns false because the stream is
// already gone.
bool ReplayRecorder::finish(unsigned long long frames) {
    if (!out_) return false;
    *out_ << frames << " end\n";
    // Flushed before the state is read, as a full disk may show only when the buffered text is
    // written out.
    out_->flush();
    bool ok = bool(*out_);
    out_.reset();
    if (!ok) error_ = "cannot write the recording " + quoted(path_);
    return ok;
}

// Call it once for each frame, with rising numbers. With a dt and a down at frame 5 and an up at
// 7, due(5) takes in the dt and returns the down, due(6) returns nothing and due(7) returns the
// up. The pointers lead into the player's own list and last as long as that does.
std::vector<const ReplayEntry*> ReplayPlayer::due(unsigned long long frame) {
    std::vector<const ReplayEntry*> ready;
    const auto& all = replay_.entries;
    while (next_ < all.size() && all[next_].frame <= frame) {
        const ReplayEntry& e = all[next_++];
        // Screen and time entries are absorbed here instead of returned, so the caller has to read
        // both from the player after this call.
        if (e.kind == Kind::FrameTime)
            dt_ = e.dt;
        else if (e.kind == Kind::Screen)
            screen_ = e.screen;
        else
            ready.push_back(&e);
    }
    return ready;
}

} // namespace nh::app
