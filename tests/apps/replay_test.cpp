// The recording format: every entry reads back as written, and every damaged file is refused with
// its file, its line and what is wrong, never a crash.
#include "apps/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace nh::app {
namespace {

using Kind = ReplayEntry::Kind;
using IK = InputEvent::Kind;

// Fills only what all kinds of entry share. The caller sets the one field that belongs to the
// kind, and the rest keep their defaults.
ReplayEntry entry(unsigned long long frame, Kind kind) {
    ReplayEntry e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

ReplayEntry input(unsigned long long frame, InputEvent i) {
    ReplayEntry e = entry(frame, Kind::Input);
    e.input = i;
    return e;
}

// Goes through the script's own splitter and parser, so the expected command is built just as a
// script line would be. An empty string from either means no error.
ReplayEntry command(unsigned long long frame, const std::string& words) {
    ReplayEntry e = entry(frame, Kind::Command);
    std::vector<ScriptWord> split;
    EXPECT_EQ(splitScriptLine(words, split), "");
    EXPECT_EQ(parseScriptWords(split, e.command), "") << words;
    return e;
}

// A recording with awkward values in nearly every field, used both for the round trip and for the
// player. The order and frame numbers of its entries are counted on by the player test.
Replay everything() {
    Replay r;
    // The largest seed there is: a parser going through a signed or floating type would lose it.
    r.seed = UINT64_MAX;
    // The space and the quotes inside the name force the writer to quote and escape it.
    r.sceneFile = "my scenes/\"odd\" level.json";
    r.difficulty = 4;
    r.lives = 1;
    r.screen = {1920, 1080};
    // One day before 1970, so a negative clock has to be accepted.
    r.clock = -86400;
    // A third as a float needs nine digits to come back the same, and the last setting holds two
    // backslashes and quotes, which must survive being quoted once more.
    r.settings = {"f LookSensitivity=0.333333343", "s intro_already_played=yes", "i FrameCap=30",
                  "s quote\\\\d=a \"b\" c"};
    ReplayEntry dt = entry(0, Kind::FrameTime);
    dt.dt = 1.0 / 60.0;
    ReplayEntry screen = entry(0, Kind::Screen);
    screen.screen = {800, 600};
    ReplayEntry slow = entry(5, Kind::FrameTime);
    slow.dt = 0.1234567890123;
    // The values lean on the edges of the format: a finger id beyond 32 bits, a negative id, a
    // third, which has no exact decimal form, and 1e-8, which may be written with an exponent.
    // Frames never go down from one entry to the next, as the parser demands.
    r.entries = {
        dt,
        screen,
        input(0, InputEvent::fingerDown(int64_t(1) << 40, Vec2(0.1f, 1.0f / 3.0f))),
        input(0, InputEvent::fingerMove(-1, Vec2(-5.5f, 1e-8f))),
        input(1, InputEvent::fingerUp(3)),
        input(1, {IK::CancelAll}),
        input(2, InputEvent::keyDown(Key::Escape)),
        input(2, InputEvent::keyUp(Key::W)),
        input(3, InputEvent::padMove(Vec2(-1, 0.7f))),
        input(3, InputEvent::padLook(Vec2(0.25f, -0.125f))),
        input(3, {IK::Interact}),
        input(3, {IK::Pause}),
        input(4, InputEvent::focus(false)),
        input(4, InputEvent::focus(true)),
        slow,
        command(5, "joystick 0.5 -1"),
        command(5, "click \"/Canvas/Main Menu/Play\""),
        command(6, "select /Drop 2"),
        command(6, "slide /Slider 0.7"),
        command(6, "send /Door Say \"12\""),
        command(6, "send /Door Wait 2.5"),
        command(7, "reload"),
    };
    for (size_t i = 0; i < r.entries.size(); ++i) r.entries[i].line = int(i) + 13;
    // A command carries a line number of its own, which has to agree with that of its entry.
    for (ReplayEntry& e : r.entries)
        if (e.kind == Kind::Command) e.command.line = e.line;
    // Must not be lower than the frame of the last entry, here 7, or the parser refuses the file.
    r.frames = 9;
    return r;
}

// Puts the file together by hand from the header, one line for each entry and the closing count,
// so the format is tested without the recorder or the disk.
std::string text(const Replay& r) {
    std::string out = formatReplayHeader(r);
    for (const ReplayEntry& e : r.entries) out += formatReplayEntry(e) + "\n";
    return out + std::to_string(r.frames) + " end\n";
}

TEST(Replay, EveryEntryReadsBackAsWritten) {
    const Replay r = everything();
    ReplayParse parsed = parseReplay(text(r), "r.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error << "\n" << text(r);
    EXPECT_TRUE(parsed.replay == r) << text(r) << "----\n" << text(parsed.replay);
    // An exact comparison on purpose: 1/60 has no finite binary or decimal form, and a rounded
    // frame time would let a replay drift from its recording.
    EXPECT_EQ(parsed.replay.entries[0].dt, 1.0 / 60.0) << "frame times keep every bit";
}

TEST(Replay, PlayerHandsOutEachFramesInputsAndItsTime) {
    // The calls below depend on their order, since the player moves forward through the entries
    // and its time and screen change as it goes.
    ReplayPlayer player(everything());
    EXPECT_EQ(player.screen(), (ScreenSize{1920, 1080})) << "the header's screen until an entry changes it";
    auto first = player.due(0);
    ASSERT_EQ(first.size(), 2u) << "frame time and screen are taken in, not handed out";
    EXPECT_EQ(first[0]->input.kind, IK::FingerDown);
    EXPECT_EQ(player.dt(), 1.0 / 60.0);
    EXPECT_EQ(player.screen(), (ScreenSize{800, 600}));
    EXPECT_TRUE(player.due(0).empty()) << "each entry once";
    // Frames 1 to 3 were not asked for, so this gives their 2, 2 and 4 entries and the 2 of frame
    // 4.
    EXPECT_EQ(player.due(4).size(), 10u) << "a late call hands out every frame it passed, in order";
    // Frame 5 has three entries, but its frame time is taken in and shows in dt() below.
    EXPECT_EQ(player.due(5).size(), 2u);
    EXPECT_EQ(player.dt(), 0.1234567890123);
    // Nine frames are numbered 0 to 8, so frame 8 is still to be played and 9 is past the end. The
    // frame count decides this, not the entries: those of frames 6 and 7 have not been handed out
    // yet.
    EXPECT_FALSE(player.finished(8));
    EXPECT_TRUE(player.finished(9));
}

TEST(Replay, DamagedFilesNameTheirLineAndWhatIsWrong) {
    const std::string head = "nighthouse replay 1\nseed 7\nscene 2\nframes\n";
    struct Case {
        std::string text;
        std::string error;
    };
    // Some numbers are chosen for how they fail: 184467440737095516160 is ten times 2 to the 64th
    // and would wrap round to frame 0, and 1e39 is too large for a float. 25 frames of 3600 s make
    // 90000 s, over the 86400 of a day. The last text is given its length of 9 because a plain
    // literal would end at the zero byte inside it.
    const std::vector<Case> cases = {
        {"", "r.txt:1: empty: not a replay"},
        {"\n\n", "r.txt:3: empty: not a replay"},
        {"{\"objects\": []}\n", "r.txt:1: not a replay: it must begin with \"nighthouse replay 1\""},
        {"nighthouse replay 2\n", "r.txt:1: replay version \"2\", this game reads version 1"},
        {"nighthouse replay x\n", "r.txt:1: replay version \"x\", this game reads version 1"},
        {"nighthouse replay 1\nframes\n0 end\n",
         "r.txt:2: the header needs a seed and a scene before \"frames\""},
        {"nighthouse replay 1\nseed 7\nseed 8\n", "r.txt:3: \"seed\" given twice"},
        {"nighthouse replay 1\nseed -1\n", "r.txt:2: expected a seed, got \"-1\""},
        {"nighthouse replay 1\nseed 99999999999999999999999\n",
         "r.txt:2: expected a seed, got \"99999999999999999999999\""},
        {"nighthouse replay 1\nseed 1 2\n", "r.txt:2: unexpected \"2\" at the end of the line"},
        {"nighthouse replay 1\nscene 2\nscene-file a.json\n", "r.txt:3: \"scene-file\" given twice"},
        {"nighthouse replay 1\ndifficulty 5\n", "r.txt:2: expected a difficulty from 0 to 4, got \"5\""},
        {"nighthouse replay 1\nlives 0\n", "r.txt:2: expected a number of lives from 1, got \"0\""},
        {"nighthouse replay 1\nscreen 0 10\n", "r.txt:2: expected a screen width from 1 to 16384, got \"0\""},
        {"nighthouse replay 1\nscreen 10 1e9\n",
         "r.txt:2: expected a screen height from 1 to 16384, got \"1e9\""},
        {"nighthouse replay 1\nclock 1e99\n", "r.txt:2: expected seconds since 1970, got \"1e99\""},
        {"nighthouse replay 1\nsetting\n", "r.txt:2: expected a quoted settings line, got end of line"},
        {"nighthouse replay 1\nvolume 3\n", "r.txt:2: unknown header line \"volume\""},
        {"nighthouse replay 1\nseed \"7\n", "r.txt:2: unterminated quoted string \"7\""},
        {head, "r.txt:5: the recording stops without its \"end\" line (cut short?)"},
        {head + "0 dt 0.016\n3 down 1 10", "r.txt:6: expected a Y position, got end of line"},
        {head + "0 dt 0\n", "r.txt:5: expected a frame time above 0, got \"0\""},
        {head + "0 dt nan\n", "r.txt:5: expected a frame time in seconds, up to an hour, got \"nan\""},
        {head + "0 dt 1e300\n", "r.txt:5: expected a frame time in seconds, up to an hour, got \"1e300\""},
        {head + "x dt 1\n", "r.txt:5: expected a frame number from 0 to 100000000, got \"x\""},
        {head + "100000001 up 1\n",
         "r.txt:5: expected a frame number from 0 to 100000000, got \"100000001\""},
        {head + "184467440737095516160 up 1\n",
         "r.txt:5: expected a frame number from 0 to 100000000, got \"184467440737095516160\""},
        {head + "5 up 1\n4 up 1\n", "r.txt:6: frame 4 comes after frame 5"},
        {head + "0\n", "r.txt:5: expected what happened before the frame, got end of line"},
        {head + "0 jump\n", "r.txt:5: unknown command \"jump\""},
        {head + "0 dump d.json\n", "r.txt:5: \"dump\" is not an input a recording holds"},
        {head + "0 quit\n", "r.txt:5: \"quit\" is not an input a recording holds"},
        {head + "0 key-down F5\n",
         "r.txt:5: expected a key name (W, A, S, D, Up, Down, Left, Right, E, Space, Escape), got \"F5\""},
        {head + "0 pad-move 2 0\n", "r.txt:5: expected a stick axis from -1 to 1, got \"2\""},
        {head + "0 down 1 1e39 0\n", "r.txt:5: expected an X position, got \"1e39\""},
        {head + "0 down 99999999999999999999 1 1\n",
         "r.txt:5: expected a finger id, got \"99999999999999999999\""},
        {head + "0 focus 2\n", "r.txt:5: expected 0 or 1, got \"2\""},
        {head + "0 interact now\n", "r.txt:5: unexpected \"now\" at the end of the line"},
        {head + "0 joystick 3 0\n", "r.txt:5: joystick: expected a horizontal axis from -1 to 1, got \"3\""},
        {head + "7 up 1\n6 end\n", "r.txt:6: the run ends before its last entry"},
        {head + "-1 end\n", "r.txt:5: expected a frame count from 0 to 100000000 before \"end\", got \"-1\""},
        {head + "3 end\n4 up 1\n", "r.txt:6: nothing may follow the \"end\" line"},
        {head + "0 dt 3600\n25 end\n", "r.txt:6: the recording runs for more than a day of simulated time"},
        {head + "100000000 end\n", "r.txt:5: the recording runs for more than a day of simulated time"},
        {head + std::string("0 up \0 1\n", 9), "r.txt:5: not a text line"},
    };
    // The checks are not fatal, so one wrong message does not hide the cases after it.
    for (const Case& c : cases) {
        ReplayParse parsed = parseReplay(c.text, "r.txt");
        EXPECT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
        // Nothing of a refused file is kept, not even good entries read before the bad line, such
        // as "5 up 1" ahead of the frame that goes back.
        EXPECT_TRUE(parsed.replay.entries.empty());
    }
}

TEST(Replay, FilesThatCannotBeReadAreNamed) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("nh_replay_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_EQ(parseReplayFile((dir / "missing.txt").string()).error,
              "cannot read replay \"" + (dir / "missing.txt").string() + "\"");
    // Needs a check of its own, because on some systems a directory opens as a stream and fails
    // only when read.
    EXPECT_EQ(parseReplayFile(dir.string()).error,
              "cannot read replay \"" + dir.string() + "\": is a directory");
    // The last line has no line break but is a whole entry, so what is missing is the "end" line,
    // reported one past the five lines that are there.
    std::ofstream(dir / "cut.txt") << "nighthouse replay 1\nseed 1\nscene 0\nframes\n0 dt 0.01";
    EXPECT_EQ(parseReplayFile((dir / "cut.txt").string()).error,
              (dir / "cut.txt").string() + ":6: the recording stops without its \"end\" line (cut short?)");

    ReplayRecorder recorder;
    // The recorder does not create the missing folder: open() returns false and the reason stays
    // in error().
    EXPECT_FALSE(recorder.open((dir / "no folder" / "r.txt").string(), Replay{}));
    EXPECT_EQ(recorder.error(),
              "cannot write the recording \"" + (dir / "no folder" / "r.txt").string() + "\"");
    std::filesystem::remove_all(dir);
}

// The recorder writes a frame time or a screen size only when it changes, and what it writes is a
// replay that reads back.
TEST(Replay, RecorderWritesChangesOnlyAndAReadableFile) {
    const auto file = std::filesystem::path(::testing::TempDir()) / ("nh_rec_" + std::to_string(::getpid()));
    Replay header;
    header.seed = 3;
    header.scene = 1;
    header.settings = {"i FrameCap=60"};
    ReplayRecorder recorder;
    ASSERT_TRUE(recorder.open(file.string(), header));
    // The first frame has nothing before it to compare with, so both its screen and its time are
    // written.
    recorder.frame(0, 0.016, {1280, 720});
    // An input of frame 1 is recorded ahead of the call for frame 1 itself. That call repeats the
    // old time and size, so it adds no line.
    recorder.input(1, InputEvent::keyDown(Key::A));
    recorder.frame(1, 0.016, {1280, 720});
    // Only the time changes here, and only the size in the next call, so each adds one line.
    recorder.frame(2, 0.017, {1280, 720});
    recorder.frame(3, 0.017, {640, 360});
    ScriptCommand click;
    click.kind = ScriptCommand::Kind::Click;
    click.path = "/Play";
    recorder.command(3, click);
    // Has to come before the file is read back: the parser refuses a recording without its closing
    // "end" line, and this call supplies the count of 4.
    ASSERT_TRUE(recorder.finish(4));

    ReplayParse parsed = parseReplayFile(file.string());
    // Removed as soon as it has been parsed, so that a failed assertion below does not leave it
    // behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const Replay& r = parsed.replay;
    EXPECT_EQ(r.seed, 3u);
    EXPECT_EQ(r.scene, 1);
    EXPECT_EQ(r.settings, header.settings);
    EXPECT_EQ(r.frames, 4u);
    std::vector<std::string> lines;
    for (const ReplayEntry& e : r.entries) lines.push_back(formatReplayEntry(e));
    // Seven calls before finish() leave six lines. Within frame 0 the screen comes before the
    // time, and 0.016 is written in its short form, without trailing digits.
    EXPECT_EQ(lines, (std::vector<std::string>{"0 screen 1280 720", "0 dt 0.016", "1 key-down A",
                                               "2 dt 0.017", "3 screen 640 360", "3 click /Play"}));
}

} // namespace
} // namespace nh::app
