/*
 * Turns script text into timed commands, hands them out as run time passes, and writes a command
 * back as text. A line is first cut into words and quoted strings, then a reader consumes those
 * words one at a time according to a table entry that names the command and its arguments. Timed
 * script lines and untimed commands share that second stage and differ only in where reading
 * starts. Errors travel up as message strings, where empty means success, and the script parser
 * adds the file name and line number. Parsed commands are sorted by time, and the player walks
 * them with an index that only moves forward.
 */
#include "apps/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include <sys/stat.h>

namespace nh::app {
namespace {

using Kind = ScriptCommand::Kind;

using Token = ScriptWord;

// Adds no escapes, so it suits error messages; scriptWord is the form that tokenize can read back.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Counting '\r' as space lets files with CRLF line ends parse, since getline leaves that character
// on the line.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words and double-quoted strings; an unquoted '#' ends the line.
std::string tokenize(const std::string& line, std::vector<Token>& tokens) {
    // Words are appended to tokens, which is not cleared here, and those read before an error stay
    // in it. The returned string is empty on success.
    size_t i = 0;
    while (true) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (i == line.size() || line[i] == '#') return {};
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            bool closed = false;
            // When the closing quote is found the loop still runs its ++i before testing closed,
            // so i ends just past the quote, where the check for a following space looks.
            for (++i; i < line.size() && !closed; ++i) {
                if (line[i] == '"') {
                    closed = true;
                } else if (line[i] == '\\') {
                    if (i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                        token.text += line[++i];
                    } else {
                        return "unknown escape in quoted string " + quoted(token.text + line.substr(i, 2));
                    }
                } else {
                    token.text += line[i];
                }
            }
            if (!closed) return "unterminated quoted string " + quoted(token.text);
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#')
                return "expected a space after the quoted string " + quoted(token.text);
        } else {
            const size_t start = i;
            // A '#' ends a word even without a space before it, so "quit#now" yields the word
            // "quit" and the rest is a comment.
            while (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"')
                    return "a quote may only start a word, got " + quoted(line.substr(start, i - start + 1));
                ++i;
            }
            token.text = line.substr(start, i - start);
        }
        // An empty quoted string is pushed too, so "" counts as an argument; methods that need
        // text must reject it themselves.
        tokens.push_back(std::move(token));
    }
}

// Whole-string parses: "12abc", "" or "nan" is not a number.
template <class Number> std::optional<Number> parseNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Checking ptr against end refuses trailing text, and ec catches values that do not fit the
    // type, so an int of 99999999999 gives nullopt instead of a clipped number.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(value)) return std::nullopt;
    // from_chars accepts "inf" and "nan" for floating types. Because those were refused above,
    // callers can compare the result with a range without a NaN slipping through both tests.
    return value;
}

bool isIntegerLiteral(const std::string& text) {
    // Skips one leading minus. A lone "-" has size 1, which is not greater than digits, so it is
    // not an integer.
    const size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
    return text.size() > digits &&
           std::all_of(text.begin() + digits, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads one line's tokens after "at T"; every failure names the command and what it wanted.
class LineReader {
public:
    // Keeps a reference to the tokens, so the vector must outlive the reader and stay unchanged
    // while pointers from take() or peek() are in use.
    LineReader(const std::vector<Token>& tokens, size_t start) : tokens_(tokens), next_(start) {}

    std::string error;
    std::string command; // for messages, e.g. "touch down"

    // At the end of the line this returns null and leaves next_ alone, so calling it again is
    // harmless.
    const Token* take() { return next_ < tokens_.size() ? &tokens_[next_++] : nullptr; }
    const Token* peek() const { return next_ < tokens_.size() ? &tokens_[next_] : nullptr; }

    // Returns false in every case so that a reading method can report and give up in one
    // statement. A null token is reported as "end of line".
    bool fail(const std::string& expected, const Token* got) {
        error = command + ": expected " + expected + ", got " + (got ? quoted(got->text) : "end of line");
        return false;
    }

    // On failure out keeps its old value. The quoted flag is not looked at, so "3" in quotes also
    // reads as a number.
    bool integer(int& out, int min, const char* what) {
        const Token* token = take();
        auto n = token ? parseNumber<int>(token->text) : std::nullopt;
        if (!n || *n < min) return fail(what, token);
        out = *n;
        return true;
    }

    bool real(float& out, float min, float max, const char* what) {
        const Token* token = take();
        auto n = token ? parseNumber<float>(token->text) : std::nullopt;
        if (!n || *n < min || *n > max) return fail(what, token);
        out = *n;
        return true;
    }

    // With infinite bounds the range test passes every finite float, leaving only the number
    // check.
    bool real(float& out, const char* what) { return real(out, -HUGE_VALF, HUGE_VALF, what); }

    bool path(std::string& out) {
        const Token* token = take();
        if (!token || token->text.rfind('/', 0) != 0)
            return fail("an object path starting with \"/\"", token);
        out = token->text;
        return true;
    }

    bool word(std::string& out, const char* what) {
        const Token* token = take();
        if (!token || token->text.empty()) return fail(what, token);
        out = token->text;
        return true;
    }

    // Picks the argument's type from how it is written, and the order of the tests matters. Quoted
    // text stays a string whatever it holds, so "12" in quotes is a string while a bare 12 is an
    // int. The argument is optional: with no token left, out keeps the value it had and the call
    // succeeds.
    bool argument(MessageArgument& out) {
        const Token* token = take();
        if (!token) return true;
        const std::string& text = token->text;
        if (token->quoted) {
            out = text;
        } else if (text == "true" || text == "false") {
            out = text == "true";
        } else if (isIntegerLiteral(text)) {
            auto n = parseNumber<int>(text);
            // An integer too large for an int is an error, not a fallback to float or string, so a
            // mistyped number does not silently change type.
            if (!n) return fail("an integer argument that fits in an int", token);
            out = *n;
        } else if (text.find_first_of(".eE") != std::string::npos && isDecimalStart(text)) {
            float value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // This test must come before the one on ec, because text that merely begins like a
            // number is a word even if that beginning overflows. So "1e99" is an error, but
            // "1e99x" is a string.
            if (ptr != end) {
                out = text; // "1.2.3" or "2.x" is just a word
            } else {
                if (ec != std::errc{}) return fail("a decimal argument that fits in a float", token);
                out = value;
            }
        } else {
            out = text;
        }
        return true;
    }

    // Run after a command's arguments are read, so leftover words are an error instead of being
    // ignored.
    bool end() {
        if (const Token* extra = peek()) {
            error = command + ": unexpected " + quoted(extra->text) + " at the end of the line";
            return false;
        }
        return true;
    }

private:
    // Keeps words such as "e" or "Exit.Now" from being read as numbers.
    static bool isDecimalStart(const std::string& text) {
        // Accepts a digit, or a point followed by a digit, after an optional minus: "-.5" and
        // "2.x" pass, "." and "e5" do not.
        const size_t i = text.rfind('-', 0) == 0 ? 1 : 0;
        auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
        return digit(i) || (i < text.size() && text[i] == '.' && digit(i + 1));
    }

    const std::vector<Token>& tokens_;
    size_t next_;
};

using ReadArguments = bool (*)(LineReader&, ScriptCommand&);

// One row of the grammar. read consumes the arguments in order and returns false once the reader's
// error is set.
struct CommandSyntax {
    const char* name;
    Kind kind;
    ReadArguments read;
};

// Names are matched exactly, and the touch rows hold two words because parseVerb joins them first.
// The && chains stop at the first bad argument, so the message concerns that one. Rows that read
// nothing rely on reader.end() to refuse extra words.
const CommandSyntax kCommands[] = {
    {"touch down", Kind::TouchDown,
     [](LineReader& r, ScriptCommand& c) {
         return r.integer(c.touchId, 0, "a non-negative finger ID") && r.real(c.x, "an X position") &&
                r.real(c.y, "a Y position");
     }},
    {"touch move", Kind::TouchMove,
     [](LineReader& r, ScriptCommand& c) {
         return r.integer(c.touchId, 0, "a non-negative finger ID") && r.real(c.x, "an X position") &&
                r.real(c.y, "a Y position");
     }},
    {"touch up", Kind::TouchUp,
     [](LineReader& r, ScriptCommand& c) { return r.integer(c.touchId, 0, "a non-negative finger ID"); }},
    {"joystick", Kind::Joystick,
     [](LineReader& r, ScriptCommand& c) {
         return r.real(c.h, -1, 1, "a horizontal axis from -1 to 1") &&
                r.real(c.v, -1, 1, "a vertical axis from -1 to 1");
     }},
    {"click", Kind::Click, [](LineReader& r, ScriptCommand& c) { return r.path(c.path); }},
    {"select", Kind::Select,
     [](LineReader& r, ScriptCommand& c) {
         return r.path(c.path) && r.integer(c.index, 0, "a non-negative option index");
     }},
    {"slide", Kind::Slide,
     [](LineReader& r, ScriptCommand& c) { return r.path(c.path) && r.real(c.value, "a slider value"); }},
    {"send", Kind::Send,
     [](LineReader& r, ScriptCommand& c) {
         return r.path(c.path) && r.word(c.message, "a message name") && r.argument(c.arg);
     }},
    {"dump", Kind::Dump, [](LineReader& r, ScriptCommand& c) { return r.word(c.file, "a file name"); }},
    {"screenshot", Kind::Screenshot,
     [](LineReader& r, ScriptCommand& c) { return r.word(c.file, "a file name"); }},
    {"reload", Kind::Reload, [](LineReader&, ScriptCommand&) { return true; }},
    {"quit", Kind::Quit, [](LineReader&, ScriptCommand&) { return true; }},
};

// Declared early because parseLine passes its remaining words on to it.
std::string parseVerb(const std::vector<Token>& tokens, size_t start, ScriptCommand& command);

// Parses one non-empty line; returns the error message without the file and line.
std::string parseLine(const std::vector<Token>& tokens, ScriptCommand& command) {
    // Needs at least one token; parseScript skips blank and comment lines before calling.
    if (tokens[0].text != "at") return "expected \"at\", got " + quoted(tokens[0].text);
    const Token* time = tokens.size() > 1 ? &tokens[1] : nullptr;
    auto at = time ? parseNumber<double>(time->text) : std::nullopt;
    if (!at) return "expected a number after \"at\", got " + (time ? quoted(time->text) : "end of line");
    if (*at < 0) return "expected a non-negative number after \"at\", got " + quoted(time->text);
    if (*at > kMaxRunSeconds)
        return "expected a time of at most " + std::to_string(int(kMaxRunSeconds)) +
               " seconds after \"at\", got " + quoted(time->text);
    command.at = *at;
    return parseVerb(tokens, 2, command);
}

// start is the index of the command word: 2 after "at T", 0 for a command without a time. In the
// second case command.at is left as it was.
std::string parseVerb(const std::vector<Token>& tokens, size_t start, ScriptCommand& command) {
    LineReader reader(tokens, start);
    const Token* verb = reader.take();
    if (!verb) return "expected a command after the time, got end of line";
    std::string name = verb->text;
    if (name == "touch") {
        const Token* action = reader.take();
        if (!action || (action->text != "down" && action->text != "move" && action->text != "up"))
            return "touch: expected \"down\", \"move\" or \"up\", got " +
                   (action ? quoted(action->text) : "end of line");
        // Joins the two words, so "touch" and "down" become the table name "touch down", which
        // also appears in later messages.
        name += " " + action->text;
    }
    const auto syntax = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const CommandSyntax& s) { return name == s.name; });
    if (syntax == std::end(kCommands)) return "unknown command " + quoted(name);
    command.kind = syntax->kind;
    // Must be set before read runs, since the reader puts this name at the front of its messages.
    reader.command = name;
    if (!syntax->read(reader, command) || !reader.end()) return reader.error;
    return {};
}

std::string formatFloat(float v) {
    char buf[32];
    // Nine significant digits are enough for any finite float to read back as the same value; 0.1f
    // is written as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

} // namespace

std::string splitScriptLine(const std::string& line, std::vector<ScriptWord>& words) {
    return tokenize(line, words);
}

// Takes words from splitScriptLine, and reads what formatScriptCommand writes, as neither carries
// an "at T".
std::string parseScriptWords(const std::vector<ScriptWord>& words, ScriptCommand& command) {
    if (words.empty()) return "expected a command, got end of line";
    return parseVerb(words, 0, command);
}

std::string scriptWord(const std::string& text) {
    // Lists what tokenize treats specially, plus the empty string, which would vanish without
    // quotes. Plain words stay bare: /Menu/Play is unchanged, while a b becomes "a b".
    bool plain = !text.empty() && text.find_first_of(" \t\r\n\"#\\") == std::string::npos;
    if (plain) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Leaves out the command's time and line number; a caller that needs a time or frame writes it
// separately.
std::string formatScriptCommand(const ScriptCommand& c) {
    const std::string id = std::to_string(c.touchId);
    switch (c.kind) {
    case Kind::TouchDown:
        return "touch down " + id + " " + formatFloat(c.x) + " " + formatFloat(c.y);
    case Kind::TouchMove:
        return "touch move " + id + " " + formatFloat(c.x) + " " + formatFloat(c.y);
    case Kind::TouchUp:
        return "touch up " + id;
    case Kind::Joystick:
        return "joystick " + formatFloat(c.h) + " " + formatFloat(c.v);
    case Kind::Click:
        return "click " + scriptWord(c.path);
    case Kind::Select:
        return "select " + scriptWord(c.path) + " " + std::to_string(c.index);
    case Kind::Slide:
        return "slide " + scriptWord(c.path) + " " + formatFloat(c.value);
    case Kind::Send: {
        std::string out = "send " + scriptWord(c.path) + " " + scriptWord(c.message);
        // At most one of these tests matches, as arg holds one alternative at a time. If it holds
        // none of the four types, nothing is written and the command reads back without an
        // argument.
        if (const bool* b = std::get_if<bool>(&c.arg)) out += *b ? " true" : " false";
        if (const int* i = std::get_if<int>(&c.arg)) out += " " + std::to_string(*i);
        if (const float* f = std::get_if<float>(&c.arg)) {
            // A float must read back as one: "2" would come back an int.
            std::string text = formatFloat(*f);
            // Adds ".0" only when there is neither a point nor an exponent: 2.0f becomes "2.0",
            // while 1e+10 already reads back as a float.
            if (text.find_first_of(".eE") == std::string::npos) text += ".0";
            out += " " + text;
        }
        if (const std::string* t = std::get_if<std::string>(&c.arg)) {
            // Always quoted, so "true" or "12" stays a string.
            std::string q = scriptWord(*t);
            // A word that scriptWord left bare has nothing to escape, so plain quotes around it
            // are enough.
            out += " " + (q.front() == '"' ? q : "\"" + q + "\"");
        }
        return out;
    }
    case Kind::Dump:
        return "dump " + scriptWord(c.file);
    case Kind::Screenshot:
        return "screenshot " + scriptWord(c.file);
    case Kind::Reload:
        return "reload";
    case Kind::Quit:
        return "quit";
    }
    return {};
}

ScriptParse parseScript(const std::string& text, const std::string& fileName) {
    ScriptParse result;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::vector<Token> tokens;
        std::string problem = tokenize(line, tokens);
        // Both tests are needed: a line whose first word is malformed has no tokens yet, but must
        // still be reported.
        if (problem.empty() && tokens.empty()) continue;
        ScriptCommand command;
        command.line = number;
        if (problem.empty()) problem = parseLine(tokens, command);
        // Stops at the first bad line and drops the commands already read, so a failed parse never
        // yields half a script.
        if (!problem.empty()) return {{}, fileName + ":" + std::to_string(number) + ": " + problem};
        result.commands.push_back(std::move(command));
    }
    // Lines may be in any time order. The stable sort keeps file order for equal times, so two
    // commands at 1.5 run as written.
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return result;
}

ScriptParse parseScriptFile(const std::string& path) {
    // An ifstream opens a folder and reads it as an empty script.
    struct stat st {};
    // If stat itself fails, as for a missing path, control falls through and opening the file
    // reports the error.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return {{}, "cannot read script " + quoted(path) + ": is a directory"};
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, "cannot read script " + quoted(path)};
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return {{}, "cannot read script " + quoted(path)};
    return parseScript(text.str(), path);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {
    // Sorts again because due() stops at the first command that is not ready; with unsorted input,
    // a late one would hold back earlier ones behind it.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
}

std::vector<const ScriptCommand*> ScriptPlayer::due(double unscaledTime) {
    // Run time is a sum of frame steps: thirty steps of 1/60 land a hair below 0.5.
    constexpr double kEpsilon = 1e-9;
    std::vector<const ScriptCommand*> ready;
    // Hands out each command once, as next_ moves past it. A long frame returns everything it
    // skipped over, in order: going from 1.0 to 2.0 yields commands at 1.2 and 1.8 together. The
    // pointers refer into commands_, so they hold only while that vector is unchanged.
    while (next_ < commands_.size() && unscaledTime + kEpsilon >= commands_[next_].at)
        ready.push_back(&commands_[next_++]);
    return ready;
}

} // namespace nh::app
