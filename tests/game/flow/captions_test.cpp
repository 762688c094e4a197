// The caption line: what it shows and for how long, how long texts are cut, the stored switch,
// and that it reads at phone sizes.
#include "game/flow/captions.h"

#include <gtest/gtest.h>

#include "content/registry.h"
#include "core/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "support/world.h"

namespace {

using namespace nh;

// Gives every test its own settings and a world that has run one step. Settings is declared before
// the world, so it is destroyed after it.
class CaptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::registerAllComponents();
        Settings::setCurrent(&settings);
        world.step();
    }
    // The current settings are a bare pointer to a member of this fixture, so it is cleared before
    // the member goes away.
    void TearDown() override { Settings::setCurrent(nullptr); }
    // A box that does not exist counts as not shown, so this works before the first caption too.
    bool boxShown() {
        GameObject* box = world.runtime.findByPath("/CaptionsCanvas/CaptionBox");
        return box && box->activeSelf();
    }
    Settings settings;
    test::World world;
};

TEST_F(CaptionsTest, ALineShowsForItsTimeAndANewerOneReplacesIt) {
    EXPECT_EQ(Captions::Current(), "");
    Captions::Show("Who is there?", 1.0f);
    EXPECT_EQ(Captions::Current(), "Who is there?");
    EXPECT_TRUE(boxShown());
    world.run(0.9);
    EXPECT_EQ(Captions::Current(), "Who is there?");
    Captions::Show("Run.", 0.5f);
    EXPECT_EQ(Captions::Current(), "Run.");
    // 1.2 s after the first line was shown, past its 1.0 s, but only 0.3 s into the second.
    world.run(0.3);
    EXPECT_EQ(Captions::Current(), "Run.") << "the first line's time does not cut the second";
    // Now 0.55 s into the second line, just past its 0.5 s.
    world.run(0.25);
    EXPECT_EQ(Captions::Current(), "");
    EXPECT_FALSE(boxShown());
    Captions::Show("Again.", 5);
    Captions::Hide();
    EXPECT_EQ(Captions::Current(), "");
    EXPECT_FALSE(boxShown());
}

TEST_F(CaptionsTest, LongTextsAreShownInPartsEachForItsShareOfTheTime) {
    const std::string a = "Look. There. One of them is already awake.";                                // 42
    const std::string b = "She walks the rooms at night, listening for footsteps that do not belong."; // 74
    // Together the two exceed the 96 characters a part can hold, so they are divided at a sentence
    // end. The short sentences inside a stay together, because parts are filled and not cut at
    // every full stop.
    auto parts = Captions::SplitIntoParts(a + " " + b);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], a);
    EXPECT_EQ(parts[1], b);
    Captions::Show(a + " " + b, 11.6f); // 0.1 s a character
    // The first part's share is about 4.2 s, so the checks at 4.1 s and 4.3 s fall on either side
    // of the change.
    world.run(4.1);
    EXPECT_EQ(Captions::Current(), a);
    world.run(0.2);
    EXPECT_EQ(Captions::Current(), b);

    struct Case {
        std::string text;
        std::vector<std::string> parts;
    };
    const std::string longSentence = "For years the family in that house has hurt the people of this town, "
                                     "and nobody could ever prove a thing.";
    // The long sentence has 105 characters and is cut at its comma, although more words would fit
    // into 96. With no space or comma at all, the 120 letters are cut hard at 96, leaving 24.
    // Outer spaces are dropped, and an empty text gives no parts.
    const std::vector<Case> cases = {
        {"Short.", {"Short."}},
        {"  Spaces around.  ", {"Spaces around."}},
        {longSentence,
         {"For years the family in that house has hurt the people of this town,",
          "and nobody could ever prove a thing."}},
        {std::string(120, 'x'), {std::string(96, 'x'), std::string(24, 'x')}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Captions::SplitIntoParts(c.text), c.parts) << c.text;
    for (const auto& part : Captions::SplitIntoParts(longSentence + " " + longSentence + " " + a))
        EXPECT_LE(part.size(), Captions::MAX_PART);
}

TEST_F(CaptionsTest, TurnedOffInTheSettingsNothingShows) {
    EXPECT_TRUE(Captions::Enabled()) << "on by default";
    Captions::Show("Before.", 5);
    Captions::SetEnabled(false);
    // The fallback of -1 tells a stored 0 apart from a switch that was never written.
    EXPECT_EQ(settings.getInt(Captions::PREF_KEY, -1), 0);
    EXPECT_EQ(Captions::Current(), "") << "turning them off hides the line showing";
    Captions::Show("Nobody reads this.", 2);
    EXPECT_EQ(Captions::Current(), "");
    Captions::SetEnabled(true);
    Captions::Show("Back.", 2);
    EXPECT_EQ(Captions::Current(), "Back.");
}

TEST_F(CaptionsTest, TheLineIsAtLeast46PixelsHighAt1080pAndDrawnAboveTheFader) {
    Captions::Show("Readable.", 1);
    GameObject* root = world.runtime.findByPath("/CaptionsCanvas");
    ASSERT_TRUE(root);
    auto* canvas = root->getComponent<Canvas>();
    auto* text = world.runtime.findByPath("/CaptionsCanvas/CaptionBox/CaptionText")->getComponent<Text>();
    // The font size is in canvas units, so it is multiplied by the canvas scale for a given screen
    // to get pixels.
    EXPECT_GE(text->fontSize * canvas->scaleFactor(Vec2(1920, 1080)), 46.0f);
    EXPECT_GE(text->fontSize * canvas->scaleFactor(Vec2(1080, 1920)), 40.0f)
        << "held upright, still readable";
    EXPECT_GT(canvas->sortingOrder, 0) << "the fader's canvas is at 0";
    EXPECT_FALSE(root->survivesLoads()) << "a scene change takes the caption away";
}

} // namespace
