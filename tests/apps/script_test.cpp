/*
 * Pins down the script language from text to playback: how lines become commands, how commands are
 * written back as words, which errors bad input gives, and on which frame a command fires. Small
 * builders make the expected ScriptCommand values, which are compared whole with what the parser
 * returns. Parsing yields either commands sorted by time or one error with its file and line, and
 * the player tests check for success before passing the commands on. ScriptPlayer is then asked
 * with rising times, as a frame loop would do, and releases what has come due.
 */
#include "apps/script.h"
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace nh::app {
namespace {

using Kind = ScriptCommand::Kind;

// Base of the other builders. The line is 1 because the cases compared with these values are
// scripts of a single line.
ScriptCommand command(double at, Kind kind) {
    ScriptCommand c;
    c.at = at;
    c.kind = kind;
    c.line = 1;
    return c;
}

// The position defaults to 0, 0 for "touch up", whose syntax takes a finger ID and no coordinates.
ScriptCommand touch(double at, Kind kind, int id, float x = 0, float y = 0) {
    ScriptCommand c = command(at, kind);
    c.touchId = id;
    c.x = x;
    c.y = y;
    return c;
}

ScriptCommand onPath(double at, Kind kind, std::string path) {
    ScriptCommand c = command(at, kind);
    c.path = std::move(path);
    return c;
}

ScriptCommand withFile(double at, Kind kind, std::string file) {
    ScriptCommand c = command(at, kind);
    c.file = std::move(file);
    return c;
}

ScriptCommand joystick(double at, float h, float v) {
    ScriptCommand c = command(at, Kind::Joystick);
    c.h = h;
    c.v = v;
    return c;
}

ScriptCommand select(double at, std::string path, int index) {
    ScriptCommand c = onPath(at, Kind::Select, std::move(path));
    c.index = index;
    return c;
}

ScriptCommand slide(double at, std::string path, float value) {
    ScriptCommand c = onPath(at, Kind::Slide, std::move(path));
    c.value = value;
    return c;
}

// The default argument is the empty alternative, meaning that the message was sent without one.
// That differs from an argument holding an empty string.
ScriptCommand send(double at, std::string path, std::string message, MessageArgument arg = {}) {
    ScriptCommand c = onPath(at, Kind::Send, std::move(path));
    c.message = std::move(message);
    c.arg = std::move(arg);
    return c;
}

TEST(Script, ValidLinesParseToTheirCommand) {
    struct Case {
        std::string line;
        ScriptCommand expected;
    };
    // Besides one form of each command, the cases fix the lexical rules: runs of spaces and tabs
    // separate words, a # outside quotes starts a comment even right after a word, a quoted # is
    // kept, and a trailing carriage return is ignored.
    const std::vector<Case> cases = {
        {"at 0 touch down 0 100 200", touch(0, Kind::TouchDown, 0, 100, 200)},
        {"at 1.25 touch move 3 -10.5 7e1", touch(1.25, Kind::TouchMove, 3, -10.5f, 70)},
        {"at 2 touch up 3", touch(2, Kind::TouchUp, 3)},
        {"at 0.5 joystick -1 1", joystick(0.5, -1, 1)},
        {"at 0.5 joystick 0.25 -0.75", joystick(0.5, 0.25f, -0.75f)},
        {"at 3 click /Canvas/Menu/Play", onPath(3, Kind::Click, "/Canvas/Menu/Play")},
        {"at 3 click \"/Canvas/Main Menu/Play\"", onPath(3, Kind::Click, "/Canvas/Main Menu/Play")},
        {"at 4 select /Canvas/Settings/Quality 2", select(4, "/Canvas/Settings/Quality", 2)},
        {"at 4 select \"/Canvas/My Settings/Quality\" 0", select(4, "/Canvas/My Settings/Quality", 0)},
        {"at 5 slide /Canvas/Settings/Slider 0.3", slide(5, "/Canvas/Settings/Slider", 0.3f)},
        {"at 6 send /Door Toggle", send(6, "/Door", "Toggle")},
        {"at 6 send /Door SetOpen true", send(6, "/Door", "SetOpen", true)},
        {"at 7 dump state.json", withFile(7, Kind::Dump, "state.json")},
        {"at 7 dump \"out dir/state.json\"", withFile(7, Kind::Dump, "out dir/state.json")},
        {"at 8 screenshot shot.png", withFile(8, Kind::Screenshot, "shot.png")},
        {"at 9 quit", command(9, Kind::Quit)},
        {"at 1e1 quit", command(10, Kind::Quit)},
        {"\tat   9   quit  ", command(9, Kind::Quit)},
        {"at 9 quit # done", command(9, Kind::Quit)},
        {"at 9 quit#done", command(9, Kind::Quit)},
        {"at 9 click \"/A#B\" # the quoted # is part of the path", onPath(9, Kind::Click, "/A#B")},
        {"at 9 quit\r", command(9, Kind::Quit)},
        {"at 9 reload", command(9, Kind::Reload)},
    };
    for (const Case& c : cases) {
        ScriptParse parsed = parseScript(c.line, "s.txt");
        ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error;
        // Stops the test here if the count is wrong, since the next line indexes the first
        // command.
        ASSERT_EQ(parsed.commands.size(), 1u) << c.line;
        EXPECT_TRUE(parsed.commands[0] == c.expected) << c.line;
    }
}

// A recording writes commands back as words; every kind, awkward paths and each argument type must
// read back to the same command.
TEST(Script, FormattedCommandsReadBackUnchanged) {
    // The values are chosen to break a careless writer. 1.0f / 3.0f and 1e-7f need enough digits
    // to return the same float, 2.0f must not shrink to "2" or it reads back as an int, and the
    // strings "true", "12" and "" need quotes to stay strings. Quotes and backslashes inside text
    // need escapes.
    const std::vector<ScriptCommand> commands = {
        touch(0, Kind::TouchDown, 2, 0.1f, 1.0f / 3.0f),
        touch(0, Kind::TouchMove, 2, -7.25f, 1e-7f),
        touch(0, Kind::TouchUp, 2),
        joystick(0, -1, 0.123456789f),
        onPath(0, Kind::Click, "/Canvas/Main Menu/Play"),
        onPath(0, Kind::Click, "/A \"quoted\" \\ #x"),
        select(0, "/Canvas/Drop", 3),
        slide(0, "/Canvas/Slider", 0.3f),
        send(0, "/Door", "Toggle"),
        send(0, "/Door", "SetOpen", false),
        send(0, "/Door", "Wait", -12),
        send(0, "/Door", "Wait", 2.0f),
        send(0, "/Door", "Wait", 1e-20f),
        send(0, "/Door", "Say", std::string("true")),
        send(0, "/Door", "Say", std::string("12")),
        send(0, "/Door", "Say", std::string("")),
        send(0, "/Door", "Say", std::string("two \"words\"")),
        withFile(0, Kind::Dump, "out dir/d.json"),
        command(0, Kind::Reload),
        command(0, Kind::Quit),
    };
    for (const ScriptCommand& c : commands) {
        const std::string text = formatScriptCommand(c);
        std::vector<ScriptWord> words;
        // Both steps return their error text, so an empty string means success.
        ASSERT_EQ(splitScriptLine(text, words), "") << text;
        ScriptCommand back;
        ASSERT_EQ(parseScriptWords(words, back), "") << text;
        // The words carry no line number, so it is copied over before the whole commands are
        // compared.
        back.line = c.line;
        EXPECT_TRUE(back == c) << text;
    }
}

TEST(Script, SendArgumentTakesTheTypeOfItsLiteral) {
    struct Case {
        std::string arg;
        MessageArgument expected;
    };
    // The spelling decides the type: exact lower-case true or false is a bool, plain digits with
    // an optional minus an int, a number with a point or exponent a float. Anything else, and
    // anything in quotes, is a string, so 12 is an int while "12", 12abc and nan are strings. One
    // bad character turns the whole word into text instead of being an error.
    const std::vector<Case> cases = {
        {"", std::monostate{}},
        {"true", true},
        {"false", false},
        {"12", 12},
        {"-3", -3},
        {"0", 0},
        {"1.5", 1.5f},
        {"-0.25", -0.25f},
        {".5", 0.5f},
        {"2.", 2.0f},
        {"1e3", 1000.0f},
        {"-2E-1", -0.2f},
        {"\"hello there\"", std::string("hello there")},
        {"\"12\"", std::string("12")},
        {"\"true\"", std::string("true")},
        {"\"\"", std::string()},
        {R"("say \"hi\" \\ bye")", std::string(R"(say "hi" \ bye)")},
        {"open", std::string("open")},
        {"True", std::string("True")},
        {"12abc", std::string("12abc")},
        {"1.2.3", std::string("1.2.3")},
        {"e5", std::string("e5")},
        {"Exit.Now", std::string("Exit.Now")},
        {"-", std::string("-")},
        {"nan", std::string("nan")},
    };
    for (const Case& c : cases) {
        // An empty case leaves just a trailing space, which must read as no argument, while a pair
        // of quotes gives an empty string.
        const std::string line = "at 1 send /Target Handle " + c.arg;
        ScriptParse parsed = parseScript(line, "s.txt");
        ASSERT_TRUE(parsed.ok()) << line << ": " << parsed.error;
        ASSERT_EQ(parsed.commands.size(), 1u);
        const MessageArgument& arg = parsed.commands[0].arg;
        // Checked apart from the value so that a failure shows whether the type was wrong, such as
        // a string where an int was expected.
        EXPECT_EQ(arg.index(), c.expected.index()) << line;
        EXPECT_TRUE(arg == c.expected) << line;
    }
}

// Each bad line sits on line 3, after a comment and a blank line, so the line number is checked too.
TEST(Script, BadLinesReportFileLineAndReason) {
    struct Case {
        std::string line;
        std::string error;
    };
    // Errors name what was expected and the word found, or "end of line" when the words ran out. A
    // number must fill its whole word, so "1s" fails, and times stop at 86400, with 86400.5 just
    // beyond. A send argument that looks like a number but does not fit is refused instead of
    // becoming a string: 99999999999 exceeds an int and 1e99 exceeds a float.
    const std::vector<Case> cases = {
        {"at 1 jump", "unknown command \"jump\""},
        {"at x quit", "expected a number after \"at\", got \"x\""},
        {"at", "expected a number after \"at\", got end of line"},
        {"at 1s quit", "expected a number after \"at\", got \"1s\""},
        {"at inf quit", "expected a number after \"at\", got \"inf\""},
        {"at -1 quit", "expected a non-negative number after \"at\", got \"-1\""},
        {"at 1e300 quit", "expected a time of at most 86400 seconds after \"at\", got \"1e300\""},
        {"at 86400.5 quit", "expected a time of at most 86400 seconds after \"at\", got \"86400.5\""},
        {"quit", "expected \"at\", got \"quit\""},
        {"1 quit", "expected \"at\", got \"1\""},
        {"at 1", "expected a command after the time, got end of line"},
        {"at 1 touch", "touch: expected \"down\", \"move\" or \"up\", got end of line"},
        {"at 1 touch press 0", "touch: expected \"down\", \"move\" or \"up\", got \"press\""},
        {"at 1 touch down a 1 2", "touch down: expected a non-negative finger ID, got \"a\""},
        {"at 1 touch down -1 1 2", "touch down: expected a non-negative finger ID, got \"-1\""},
        {"at 1 touch down 0 1", "touch down: expected a Y position, got end of line"},
        {"at 1 touch move 0 x 2", "touch move: expected an X position, got \"x\""},
        {"at 1 touch up", "touch up: expected a non-negative finger ID, got end of line"},
        {"at 1 touch up 0 5", "touch up: unexpected \"5\" at the end of the line"},
        {"at 1 joystick 1.5 0", "joystick: expected a horizontal axis from -1 to 1, got \"1.5\""},
        {"at 1 joystick 0 -2", "joystick: expected a vertical axis from -1 to 1, got \"-2\""},
        {"at 1 joystick 0", "joystick: expected a vertical axis from -1 to 1, got end of line"},
        {"at 1 click Canvas/Play", "click: expected an object path starting with \"/\", got \"Canvas/Play\""},
        {"at 1 click", "click: expected an object path starting with \"/\", got end of line"},
        {"at 1 click /Canvas/Main Menu", "click: unexpected \"Menu\" at the end of the line"},
        {"at 1 select /Drop -1", "select: expected a non-negative option index, got \"-1\""},
        {"at 1 select /Drop 1.5", "select: expected a non-negative option index, got \"1.5\""},
        {"at 1 slide /Slider", "slide: expected a slider value, got end of line"},
        {"at 1 slide /Slider loud", "slide: expected a slider value, got \"loud\""},
        {"at 1 send /Door", "send: expected a message name, got end of line"},
        {"at 1 send /Door Open 1 2", "send: unexpected \"2\" at the end of the line"},
        {"at 1 send /Door Open 99999999999",
         "send: expected an integer argument that fits in an int, got \"99999999999\""},
        {"at 1 send /Door Open 1e99", "send: expected a decimal argument that fits in a float, got \"1e99\""},
        {"at 1 dump", "dump: expected a file name, got end of line"},
        {"at 1 screenshot", "screenshot: expected a file name, got end of line"},
        {"at 1 quit now", "quit: unexpected \"now\" at the end of the line"},
        {"at 1 click \"/Canvas/Play", "unterminated quoted string \"/Canvas/Play\""},
        {"at 1 click \"/A\"B", "expected a space after the quoted string \"/A\""},
        {"at 1 click /A\"B\"", "a quote may only start a word, got \"/A\"\""},
        {R"(at 1 send /A M "a\nb")", R"(unknown escape in quoted string "a\n")"},
    };
    for (const Case& c : cases) {
        // A valid line follows the bad one, so the empty command list below shows that a single
        // error discards the whole script.
        ScriptParse parsed = parseScript("# header\n\n" + c.line + "\nat 2 quit\n", "script.txt");
        EXPECT_FALSE(parsed.ok()) << c.line;
        EXPECT_EQ(parsed.error, "script.txt:3: " + c.error);
        EXPECT_TRUE(parsed.commands.empty()) << c.line;
    }
}

TEST(Script, CommentsAndBlankLinesAreSkippedButCounted) {
    const std::string text = "# a scripted walk\n"
                             "\n"
                             "   \t\n"
                             "at 0 joystick 0 1   # forward\n"
                             "    # indented comment\n"
                             "at 2 joystick 0 0\r\n"
                             "at 3 jump\n";
    // The bad command is on the seventh line, so this number is right only if blank lines,
    // comments and the "\r\n" ending each count once.
    ScriptParse parsed = parseScript(text, "walk.txt");
    EXPECT_EQ(parsed.error, "walk.txt:7: unknown command \"jump\"");

    parsed = parseScript(text.substr(0, text.rfind("at 3")), "walk.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].line, 4);
    EXPECT_EQ(parsed.commands[1].line, 6);
}

TEST(Script, EmptyScriptHasNoCommands) {
    for (const char* text : {"", "\n\n", "# nothing\n"}) {
        ScriptParse parsed = parseScript(text, "s.txt");
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_TRUE(parsed.commands.empty());
    }
}

TEST(Script, CommandsAreSortedByTimeKeepingFileOrderForTies) {
    const std::string text = "at 2 click /B\n"
                             "at 1 click /A1\n"
                             "at 3 quit\n"
                             "at 1 click /A2\n"
                             "at 0 click /Start\n"
                             "at 1.0 click /A3\n";
    ScriptParse parsed = parseScript(text, "s.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::vector<std::pair<std::string, int>> order;
    // The line is kept with the path because quit has no path and would otherwise be an empty
    // entry.
    for (const ScriptCommand& c : parsed.commands) order.emplace_back(c.path, c.line);
    const std::vector<std::pair<std::string, int>> expected = {
        {"/Start", 5}, {"/A1", 2}, {"/A2", 4}, {"/A3", 6}, {"/B", 1}, {"", 3},
    };
    EXPECT_EQ(order, expected);
}

TEST(Script, FileIsReadAndNamedInErrors) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("nh_script_test_bad_" + std::to_string(::getpid()) + ".txt");
    {
        // The inner block closes the stream, so the text is on disk before the parser opens the
        // file.
        std::ofstream out(path);
        out << "at 0 quit\nat 1 dance\n";
    }
    ScriptParse parsed = parseScriptFile(path.string());
    EXPECT_EQ(parsed.error, path.string() + ":2: unknown command \"dance\"");
    std::filesystem::remove(path);

    // The same path again after its removal, now as a file that cannot be opened. This error has
    // no line number because no line was read.
    parsed = parseScriptFile(path.string());
    EXPECT_EQ(parsed.error, "cannot read script \"" + path.string() + "\"");

    // A folder exists, yet is no script. It gets its own reason so that it is neither taken for an
    // empty script nor reported as missing.
    const auto dir = std::filesystem::temp_directory_path();
    parsed = parseScriptFile(dir.string());
    EXPECT_EQ(parsed.error, "cannot read script \"" + dir.string() + "\": is a directory");
}

TEST(ScriptPlayer, FiresEachCommandOnceOnTheFrameThatReachesIt) {
    ScriptParse parsed = parseScript("at 0 joystick 0 1\n"
                                     "at 0.5 click /A\n"
                                     "at 1 click /B\n"
                                     "at 1 click /C\n"
                                     "at 2.5 dump s.json\n"
                                     "at 2.51 quit\n",
                                     "s.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptPlayer player(parsed.commands);

    // The runner accumulates the unscaled clock one frame step at a time, as here.
    const double dt = 1.0 / 60.0;
    std::map<int, std::vector<int>> firedLines; // frame -> lines fired on it
    // Repeated addition of 1/60 gathers rounding error, so the sum after 60 steps may miss 1.0 by
    // a tiny amount. The command at 1 must fire on frame 60 all the same, not one frame late.
    double time = 0;
    for (int frame = 0; frame <= 240; ++frame, time += dt)
        for (const ScriptCommand* c : player.due(time)) firedLines[frame].push_back(c->line);

    // At 60 frames a second, 0.5 s is frame 30, 1 s is frame 60 and 2.5 s is frame 150. The time
    // 2.51 lies between frames 150 and 151 (about 2.517), so it waits for the later one. A command
    // fired twice would show as an extra entry.
    const std::map<int, std::vector<int>> expected = {
        {0, {1}}, {30, {2}}, {60, {3, 4}}, {150, {5}}, {151, {6}},
    };
    EXPECT_EQ(firedLines, expected);
    EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, LongFrameReleasesEverythingPassedInOrder) {
    ScriptParse parsed = parseScript("at 0.3 click /B\nat 0.1 click /A\nat 5 quit\n", "s.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptPlayer player(parsed.commands);

    EXPECT_TRUE(player.due(0.05).empty());
    // One jump from 0.05 to 1.0 passes both 0.1 and 0.3. They come out by time, /A before /B,
    // although the script lists /B first.
    std::vector<const ScriptCommand*> due = player.due(1.0);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0]->path, "/A");
    EXPECT_EQ(due[1]->path, "/B");
    // Asking again at the same time gives nothing, as released commands are not repeated. The quit
    // at 5 is still waiting, so the player is not finished.
    EXPECT_TRUE(player.due(1.0).empty());
    EXPECT_FALSE(player.finished());
    // A command is due when the time equals its own, not only once it has passed.
    EXPECT_EQ(player.due(5.0).size(), 1u);
    EXPECT_TRUE(player.finished());
}

} // namespace
} // namespace nh::app
