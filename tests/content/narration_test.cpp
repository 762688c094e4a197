// The intro's spoken clips: the script's lines, the clips the build spoke, and quiet stand-ins
// with one warning when the spoken files are missing.
#include "content/narration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/asset.h"
#include "engine/audio/audio_clip.h"
#include "support/log_recorder.h"

namespace {

using namespace nh;

// Gives each test an empty scratch directory. The process id in its name keeps test processes
// running side by side apart, and clearing it first drops files left by a run that never reached
// TearDown.
struct NarrationTest : ::testing::Test {
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / ("nh_narration_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, so the file is flushed and closed before the path is returned to
    // a reader.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::filesystem::path dir;
};

TEST_F(NarrationTest, ScriptLinesAreNamedWordsAndBadLinesAreSkippedWithWhere) {
    test::LogRecorder log;
    auto lines = content::readNarrationScript(write("s.txt", "# a comment\n\n"
                                                             "one | The first line.\n"
                                                             "Bad Name | Words.\n"
                                                             "no words |\n"
                                                             "two|Tight.  \n"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "one");
    EXPECT_EQ(lines[0].words, "The first line.");
    EXPECT_EQ(lines[1].name, "two");
    EXPECT_EQ(lines[1].words, "Tight.");
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.contains("s.txt:4"));
    EXPECT_TRUE(log.contains("s.txt:5"));
}

TEST_F(NarrationTest, TheBuildSpokeEveryLineOfTheIntro) {
    test::LogRecorder log;
    auto lines = content::readNarrationScript(NH_SOURCE_DIR "/scenes/narration/intro.txt");
    // Stops the test here if the script is shorter, because lines[11] is read further down.
    ASSERT_GE(lines.size(), 12u) << "the girl crosses during the twelfth clip";
    // Every script of the folder is spoken, the endings' lines too.
    size_t all = 0;
    for (const auto& script : std::filesystem::directory_iterator(NH_SOURCE_DIR "/scenes/narration"))
        if (script.path().extension() == ".txt")
            all += content::readNarrationScript(script.path().string()).size();
    // Called without arguments it covers the whole folder, so the count is compared with the sum
    // over every script and not with the intro alone.
    EXPECT_EQ(content::registerNarration(), int(all));
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
    for (auto& l : lines) {
        auto clip = AssetRegistry::instance().find<AudioClip>(l.name);
        ASSERT_TRUE(clip) << l.name;
        EXPECT_GT(clip->length(), 1.0f) << l.name;
    }
    // She crosses in 17 s; her clip gives her about that long.
    EXPECT_GT(AssetRegistry::instance().find<AudioClip>(lines[11].name)->length(), 14.0f);
}

TEST_F(NarrationTest, MissingSpokenFilesGetQuietStandInsAndOneWarning) {
    test::LogRecorder log;
    std::string script = write("s.txt", "lost_a | Five words to say here.\nlost_b | Two words.\n");
    EXPECT_EQ(content::registerNarration(script, (dir / "nowhere").string()), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("lost_a.wav"));
    auto a = AssetRegistry::instance().find<AudioClip>("lost_a");
    auto b = AssetRegistry::instance().find<AudioClip>("lost_b");
    ASSERT_TRUE(a && b);
    EXPECT_GT(a->length(), b->length()) << "as long as the words take";
    EXPECT_GT(b->length(), 0.5f);
}

} // namespace
