/*
 * Tests the game's generated sounds by measuring them and the synthesiser's parts by worked
 * numbers. The clips are registered once for the whole suite and then read back by name from the
 * shared asset registry. Two helpers turn a stretch of seconds into a range of samples and give
 * its pitch, as zero crossings, or its loudness, so the sounds can be retuned without stored
 * recordings to compare against. The later tests build their own synthesiser and need no
 * registered clips.
 */
#include "content/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "content/game_sounds.h"
#include "core/asset.h"

namespace nh::content {
namespace {

// Sign changes per second between two times.
double crossingRate(const AudioClip& clip, double from, double to) {
    // Only the end is cut to the clip's length. The start must lie inside the clip, because b - a
    // is unsigned.
    const size_t a = size_t(from * clip.frequency),
                 b = std::min(clip.samples.size(), size_t(to * clip.frequency));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++crossings;
    // A steady tone crosses zero twice a cycle, so 200 Hz reads as about 400. Dividing by the
    // samples really covered keeps the rate right when the clip ends before the window does.
    return crossings / (double(b - a) / clip.frequency);
}

double rms(const AudioClip& clip, double from, double to) {
    const size_t a = size_t(from * clip.frequency),
                 b = std::min(clip.samples.size(), size_t(to * clip.frequency));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(clip.samples[i]) * clip.samples[i];
    // Counting at least one sample makes an empty window give 0 instead of dividing by zero.
    return std::sqrt(sum / double(std::max<size_t>(1, b - a)));
}

std::shared_ptr<AudioClip> registered(const std::string& name) {
    return AssetRegistry::instance().find<AudioClip>(name);
}

class GameSoundsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one, so the tests share these
    // clips and must not change them.
    static void SetUpTestSuite() { registerGameSounds(); }
};

TEST_F(GameSoundsTest, EveryNamedClipIsRegisteredAndSane) {
    struct Case {
        const char* name;
        // The longest the clip may last. The shortest is the same 0.05 seconds for every row.
        double maxSeconds;
    };
    const std::vector<Case> cases = {
        {"background", 4.5},
        {"button", 0.3},
        {"chase", 4.5},
        {"error", 1},
        {"explosion", 3.2},
        {"preDeath", 3},
        {"hit", 1},
        {"startBell", 3.2},
        {"objectiveDone", 3},
        {"oilDrip", 1},
        {"dial911", 1.5},
        {"policeSiren", 4},
        {"gogo", 1},
        {"carNotStart", 3},
        {"evilLaugh", 3},
        {"evilLaughFemale", 3},
        {"shhhhh", 3},
        {"donotstop", 3},
        {"poolAmbiance", 4.5},
        {"ladderStep0", 0.6},
        {"ladderStep1", 0.6},
        {"ladderStep2", 0.6},
        {"ladderStep3", 0.6},
        {"itemMetal", 1.5},
        {"itemWood", 1},
        {"itemPlastic", 1},
        {"itemGlass", 1.5},
        {"itemPaper", 1},
        {"itemCeramic", 1},
        {"itemSmall", 0.5},
        {"doorAjar", 1.2},
        {"doorOpen", 2},
        {"doorClose", 1.2},
        {"doorLocked", 0.8},
        {"doorUnlocked", 0.8},
        {"drawerOpen", 1},
        {"drawerClose", 1},
        {"buttonPress", 0.3},
        {"padlockOpen", 0.5},
        {"keypadBeep", 0.3},
        {"keypadWrong", 0.8},
        {"doorBell", 3},
        {"takeItem", 1},
        {"gameOver", 3.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = registered(c.name);
        // Stops the test at the first missing name, since every check below reads through the
        // pointer.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_TRUE(clip->frequency == 22050 || clip->frequency == 44100) << clip->frequency;
        EXPECT_GE(clip->length(), 0.05f);
        EXPECT_LE(clip->length(), c.maxSeconds);
        EXPECT_LE(peakOf(clip->samples), 1.0f);
        EXPECT_GT(rms(*clip, 0, clip->length()), 0.01);
        // An assert rather than an expect: one bad sample ends the test instead of printing a
        // failure for thousands of them.
        for (float v : clip->samples) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST_F(GameSoundsTest, ClipsAreTheSameEveryTime) {
    auto first = makeGameSounds(), second = makeGameSounds();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->name, second[i]->name);
        // Compared exactly, with no tolerance, so any random choice in a clip has to come from a
        // fixed seed.
        EXPECT_TRUE(first[i]->samples == second[i]->samples) << first[i]->name;
    }
}

// The start-up makes the clips in parts on several threads: the parts together are every clip
// once, the same as made in one go, for any number of parts.
TEST_F(GameSoundsTest, PartsTogetherAreEveryClipOnce) {
    auto whole = makeGameSounds();
    for (size_t parts : {1u, 2u, 4u, 7u, 100u}) {
        SCOPED_TRACE(parts);
        // Keyed by name so that emplace refuses a clip two parts both made. The size check after
        // the loop then catches clips that no part made.
        std::map<std::string, std::shared_ptr<AudioClip>> made;
        for (size_t part = 0; part < parts; ++part)
            for (auto& clip : makeGameSounds(part, parts))
                EXPECT_TRUE(made.emplace(clip->name, clip).second) << clip->name;
        ASSERT_EQ(made.size(), whole.size());
        for (auto& clip : whole) {
            ASSERT_TRUE(made.count(clip->name)) << clip->name;
            EXPECT_TRUE(made[clip->name]->samples == clip->samples) << clip->name;
        }
    }
}

TEST_F(GameSoundsTest, TheBellDiesAway) {
    auto bell = registered("startBell");
    const double len = bell->length();
    EXPECT_GT(rms(*bell, 0, 0.25), 5 * rms(*bell, len - 0.25, len));
}

TEST_F(GameSoundsTest, TheSirenRisesTowardItsMiddle) {
    auto siren = registered("policeSiren");
    const double mid = siren->length() / 2;
    // Both windows last 0.3 seconds, so the two rates are measured equally finely.
    EXPECT_GT(crossingRate(*siren, mid - 0.15, mid + 0.15), 1.5 * crossingRate(*siren, 0, 0.3));
}

TEST_F(GameSoundsTest, TheDoorbellRingsTwoFallingNotes) {
    // The two windows are 0.4 seconds each and keep clear of the half-second mark where the second
    // note comes in.
    auto bell = registered("doorBell");
    // Ding, then the lower dong half a second later.
    EXPECT_GT(crossingRate(*bell, 0.05, 0.45), 1.15 * crossingRate(*bell, 0.65, 1.05));
}

TEST_F(GameSoundsTest, TheThudIsLow) {
    auto hit = registered("hit");
    // For a plain tone, 300 crossings a second would be 150 Hz.
    EXPECT_LT(crossingRate(*hit, 0, hit->length()), 300);
}

TEST_F(GameSoundsTest, LoopsStartAndEndAtRest) {
    for (const char* name : {"background", "chase", "poolAmbiance"}) {
        SCOPED_TRACE(name);
        auto clip = registered(name);
        const auto& s = clip->samples;
        for (size_t i = 0; i < 3; ++i) {
            // A looping clip goes straight from its last sample to its first, and a jump there
            // would be heard as a click.
            EXPECT_LT(std::fabs(s[i]), 0.02f);
            EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.02f);
        }
    }
}

TEST(SoundSynthTest, EnvelopeStages) {
    // Attack 0.1, decay 0.2, sustain level 0.5, release 0.3. In a note of length 1, time 0.2 is
    // halfway down from 1 to 0.5, giving 0.75. The release starts at 0.7, so 0.85 is halfway from
    // 0.5 to 0, giving 0.25. The stages add up to 0.6, so a note of 0.3 halves each: the peak
    // comes at 0.05 and the sustain level at 0.15.
    const Adsr env{0.1, 0.2, 0.5, 0.3};
    struct Case {
        double t, length;
        float gain;
    };
    const std::vector<Case> cases = {
        {0, 1, 0},
        {0.05, 1, 0.5f},
        {0.1, 1, 1},
        {0.2, 1, 0.75f},
        {0.5, 1, 0.5f},
        {0.85, 1, 0.25f},
        {1, 1, 0},
        {1.1, 1, 0},
        {-0.1, 1, 0},
        // Too short for its stages: all of them shrink alike (here to half).
        {0.05, 0.3, 1},
        {0.15, 0.3, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(env.at(c.t, c.length), c.gain, 1e-5) << c.t << " of " << c.length;
}

TEST(SoundSynthTest, NoiseFollowsItsSeed) {
    NoiseSource a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, -1.0f);
        EXPECT_LE(x, 1.0f);
        // The |= does not short-circuit, so c moves on with every pass and stays in step with a
        // even after a difference is found.
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(SoundSynthTest, FiltersKeepTheirBandAndCutTheRest) {
    const SoundSynth synth(22050);
    // No attack, decay or release and a sustain of 1 hold the gain steady, so any change in the
    // peak comes from the filter.
    const Adsr flat{0, 0, 1, 0};
    auto tone = [&](double hz) { return synth.tone(Wave::Sine, hz, 0.5, flat, 1); };
    // Measured after the filter settles.
    auto tail = [&](const Samples& s) {
        float p = 0;
        for (size_t i = s.size() / 2; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
        return p;
    };
    struct Case {
        const char* what;
        // The three filters share one signature, which lets a single table drive them all.
        void (SoundSynth::*filter)(Samples&, double, double) const;
        double cutoff, hz;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"low-pass keeps low", &SoundSynth::lowPass, 1000, 100, true},
        {"low-pass cuts high", &SoundSynth::lowPass, 1000, 8000, false},
        {"high-pass keeps high", &SoundSynth::highPass, 1000, 8000, true},
        {"high-pass cuts low", &SoundSynth::highPass, 1000, 100, false},
        {"band-pass keeps centre", &SoundSynth::bandPass, 1000, 1000, true},
        {"band-pass cuts far", &SoundSynth::bandPass, 1000, 8000, false},
    };
    for (const Case& c : cases) {
        // The filter works on the samples in place, so each case needs a tone of its own.
        Samples s = tone(c.hz);
        (synth.*c.filter)(s, c.cutoff, c.filter == &SoundSynth::bandPass ? 4.0 : 0.707);
        if (c.passes)
            EXPECT_GT(tail(s), 0.9f) << c.what;
        else
            EXPECT_LT(tail(s), 0.1f) << c.what;
    }
}

TEST(SoundSynthTest, MixGrowsAndAddsAtItsOffset) {
    const SoundSynth synth(1000);
    Samples dst(5, 1.0f);
    // At 1000 samples a second, 0.004 seconds is index 4. The last old sample becomes 1 + 0.5 * 1
    // = 1.5, and the list grows by two with 0.5 * 2 = 1 and 0.5 * 3 = 1.5.
    synth.mix(dst, Samples{1, 2, 3}, 0.004, 0.5f);
    EXPECT_EQ(dst, (Samples{1, 1, 1, 1, 1.5f, 1, 1.5f}));
}

TEST(SoundSynthTest, SweepsGlideFromOnePitchToTheOther) {
    const SoundSynth synth(22050);
    auto clip = synth.clip("sweep", synth.sweep(Wave::Sine, 200, 800, 1, Adsr{0, 0, 1, 0}, 1));
    // The glide goes by equal ratios: at 0.05 seconds, the middle of the window, it has reached
    // 200 * 4^0.05, about 214 Hz. Equal steps in hertz would be at 230 Hz there, or 460 crossings,
    // outside the 25 allowed.
    EXPECT_NEAR(crossingRate(*clip, 0, 0.1), 2 * 214, 25);   // ~200 Hz, slightly rising
    EXPECT_NEAR(crossingRate(*clip, 0.9, 1.0), 2 * 750, 60); // near 800 Hz
}

} // namespace
} // namespace nh::content
