// A new player's first start, played through the headless runner: the whole narrated intro, the
// menu and the difficulty choice, into the house with that many girls; then a second start,
// which opens the menu at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/game_app.h"
#include "content/narration.h"
#include "content/registry.h"
#include "core/asset.h"
#include "core/menu_statics.h"
#include "engine/audio/audio_clip.h"
#include "run_folder.h"

namespace {

using nlohmann::json;

struct FrontEndTest : nh::test::RunFolderTest {
    FrontEndTest() : RunFolderTest("nh_front_end_") {}
    void SetUp() override {
        RunFolderTest::SetUp();
        nh::content::registerAllComponents();
    }
    // The menu statics outlive each GameApp, and the play-through leaves the difficulty at 3.
    // Putting back 3 lives and difficulty 2 keeps that choice from reaching a later test in the
    // same process.
    void TearDown() override {
        RunFolderTest::TearDown();
        nh::MenuStatics::lives = 3;
        nh::MenuStatics::difficultyIndex = 2;
    }
    // Gives JSON null when the object or the component is absent, so a comparison with a real
    // value fails instead of following a null pointer. The field must exist once the component is
    // found, because a const lookup by key does not handle a missing one.
    static json field(const json* o, const std::string& type, const std::string& name) {
        if (!o) return nullptr;
        for (auto& c : (*o)["components"])
            if (c["type"] == type) return c["fields"][name];
        return nullptr;
    }
    // Each call builds a fresh GameApp, but the calls in one test share settings.txt, which
    // carries saved choices from one start to the next. Returns -1 if preparing fails, otherwise
    // the runner's own result.
    int run(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--headless", "--seed", "3", "--settings", path("settings.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        auto parsed = nh::app::parseOptions(args);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
        if (game.prepare() != 0) return -1;
        return game.runHeadless();
    }
};

TEST_F(FrontEndTest, AFirstStartPlaysTheIntroThenTheMenuLeadsIntoTheHouse) {
    // When each clip starts, from the spoken clips the build made.
    auto lines = nh::content::readNarrationScript(NH_SOURCE_DIR "/scenes/narration/intro.txt");
    // The script below reads starts[11], so fewer than twelve lines must stop the test here.
    ASSERT_GE(lines.size(), 12u);
    std::vector<double> starts;
    double t = 0;
    for (auto& l : lines) {
        auto clip = nh::AssetRegistry::instance().find<nh::AudioClip>(l.name);
        ASSERT_TRUE(clip) << l.name;
        EXPECT_GT(clip->length(), 2.0f) << l.name << " is spoken, not a stand-in";
        starts.push_back(t);
        // Clips are spaced 0.3 s apart: lengths of 3 and 4 s would start the third clip at 3.3 +
        // 4.3 = 7.6 s.
        t += clip->length() + 0.3;
    }
    // `t` already includes the gap after the last clip; the further 0.3 s puts the menu steps past
    // the end of the intro.
    const double menuAt = t + 0.2 + 0.1;

    // The stream is a temporary, so the script is flushed and closed before the run reads it. Menu
    // steps are timed from `menuAt` and so follow the clips if their lengths change. No --seconds
    // is passed; the closing quit ends the run.
    std::ofstream(dir / "play.script")
        << "at 1.0 dump \"" << path("intro.json") << "\"\n"
        << "at " << starts[11] + 5 << " dump \"" << path("girl.json") << "\"\n"
        << "at " << menuAt + 0.5 << " dump \"" << path("menu.json") << "\"\n"
        << "at " << menuAt + 0.6 << " click /Canvas/PrivacyPanel/Box/AcceptButton\n"
        << "at " << menuAt + 0.8 << " click /Canvas/StartPanel/PlayButton\n"
        << "at " << menuAt + 2.0 << " select /Canvas/OptionsPanel/Difficulty 3\n"
        << "at " << menuAt + 2.2 << " click /Canvas/OptionsPanel/ContinueButton\n"
        << "at " << menuAt + 2.5 << " click /Canvas/ObjectivesPanel/LoadButton\n"
        << "at " << menuAt + 4.4 << " dump \"" << path("loading.json") << "\"\n"
        << "at " << menuAt + 5.0 << " dump \"" << path("game.json") << "\"\n"
        << "at " << menuAt + 5.1 << " quit\n";
    ASSERT_EQ(run({"--scene", "0", "--script", path("play.script")}), 0);

    json intro = read("intro.json");
    EXPECT_EQ(intro["scene"], 0);
    EXPECT_EQ(field(object(intro, "/IntroManager"), "IntroManager", "clipIndex"), 0);
    EXPECT_TRUE((*object(intro, "/Canvas/SkipButton"))["activeSelf"]);
    std::string caption = field(object(intro, "/CaptionsCanvas/CaptionBox/CaptionText"), "Text", "text");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(caption.rfind("Midnight.", 0), 0u) << caption;

    json girl = read("girl.json");
    // Five seconds into the twelfth clip, whose index counts from zero.
    EXPECT_EQ(field(object(girl, "/IntroManager"), "IntroManager", "clipIndex"), 11);
    const json* g = object(girl, "/Girl");
    ASSERT_TRUE(g);
    EXPECT_TRUE((*g)["activeSelf"]);
    EXPECT_LT(double((*g)["position"][0]), 6.0);
    EXPECT_GT(double((*g)["position"][0]), -8.0);

    json menu = read("menu.json");
    EXPECT_EQ(menu["scene"], 1);
    EXPECT_EQ(menu["statics"]["mainUi.lives"], 3);
    EXPECT_EQ(menu["statics"]["mainUi.difficultyIndex"], 2);
    EXPECT_TRUE((*object(menu, "/Canvas/PrivacyPanel"))["activeSelf"]) << "a new player is asked";

    // LoadButton is clicked at menuAt + 2.5, so this dump comes 1.9 s later, just before the
    // change of scene, and the game.json dump 2.5 s later, after it.
    EXPECT_EQ(read("loading.json")["scene"], 1) << "two seconds on the loading panel";
    json game = read("game.json");
    EXPECT_EQ(game["scene"], 2);
    EXPECT_EQ(game["statics"]["mainUi.difficultyIndex"], 3);
    EXPECT_EQ(game["statics"]["mainUi.lives"], 3);
    // All five girls must exist in the scene; the difficulty decides only which are active. At 3,
    // girls 1 to 4 are awake and girl 5 is present but inactive.
    for (int i = 1; i <= 5; ++i) {
        const json* o = object(game, "/Enemies/Girl" + std::to_string(i));
        ASSERT_TRUE(o) << i;
        EXPECT_EQ(bool((*o)["activeSelf"]), i <= 4) << "difficulty 3 wakes four girls; girl " << i;
    }

    // The second start: the menu at once, the privacy question answered.
    ASSERT_EQ(run({"--scene", "0", "--seconds", "0.3", "--dump", path("again.json")}), 0);
    // This run lasts 0.3 s, less than any one clip, so reaching scene 1 shows that the intro was
    // skipped rather than played through.
    json again = read("again.json");
    EXPECT_EQ(again["scene"], 1);
    EXPECT_FALSE((*object(again, "/Canvas/PrivacyPanel"))["activeSelf"]);
}

} // namespace
