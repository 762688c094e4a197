// The sound bank's spreads, its first-match lookup and single instance; the music toggle pair
// and its stored setting; the pinned volume and `audioOff`.
#include "game/audio/sound_bank.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/random.h"
#include "core/settings.h"
#include "engine/audio/audio_service.h"
#include "engine/ui/toggle.h"
#include "game/audio/sound_components.h"
#include "game/player/functions.h"
#include "support/world.h"

namespace nh::test {
namespace {

// Checks the sound bank, the pair of music toggles and the volume pin against a small world with
// its own settings and audio service. Objects are built inactive, filled in and then activated, so
// their components come to life with their fields already set. Settings and Functions::audioOff
// are reached through global state, which SetUp installs and TearDown clears so that nothing leaks
// into the next test. Tests then call the components or step the world and read the audio sources'
// volume, pitch, mute and playing state.
class SoundBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerSoundComponents();
        Settings::setCurrent(&settings);
        audio = world.runtime.addService(std::make_unique<AudioService>());
    }
    void TearDown() override {
        Settings::setCurrent(nullptr);
        Functions::audioOff = false;
    }
    AudioManager_Fuse* makeBank(const std::string& name = "Bank") {
        GameObject* o = world.object(name);
        // The bank makes an audio source for each sound when it comes to life, so the list has to
        // be filled before the object is activated.
        o->setActive(false);
        auto* b = o->addComponent<AudioManager_Fuse>();
        Sound s;
        s.name = "creak";
        s.clip = AudioClip::tone("creak", 200, 1.0, 0.5f, 1000);
        b->sounds.push_back(s);
        // The second entry differs in volume and clip, while the first keeps the default volume of
        // 0.75 that the spread test relies on.
        s.volume = 0.2f;
        s.clip = AudioClip::tone("second creak", 200, 1.0, 0.5f, 1000);
        b->sounds.push_back(s); // same name: never reached
        o->setActive(true);
        return b;
    }
    Settings settings;
    // Members are destroyed in reverse order, so the world and its components go before the
    // settings declared above it.
    World world;
    AudioService* audio = nullptr;
};

TEST_F(SoundBankTest, PlaysTheFirstMatchWithinItsSpread) {
    AudioManager_Fuse* bank = makeBank();
    ASSERT_EQ(AudioManager_Fuse::instance, bank);
    ASSERT_TRUE(bank->sounds[0].source && bank->sounds[1].source);
    // A fixed seed makes the 500 draws the same on each run, so the checks that the extremes come
    // near the limits cannot fail by chance.
    Random::seed(9);
    // The starting values lie outside the expected ranges on the far side, so the first sound
    // played replaces all four.
    float lo = 1, hi = 0, plo = 2, phi = 0;
    for (int i = 0; i < 500; ++i) {
        bank->Play("creak");
        const AudioSource& s = *bank->sounds[0].source;
        lo = std::min(lo, s.volume);
        hi = std::max(hi, s.volume);
        plo = std::min(plo, s.pitch);
        phi = std::max(phi, s.pitch);
    }
    // The volume varies by 5 percent around 0.75, from 0.7125 to 0.7875, and the pitch by the same
    // share around 1. The small margin allows for float rounding.
    EXPECT_GE(lo, 0.75f * 0.95f - 1e-6f);
    EXPECT_LE(hi, 0.75f * 1.05f + 1e-6f);
    EXPECT_LT(lo, 0.75f * 0.96f); // the spread is used, not just its middle
    EXPECT_GT(hi, 0.75f * 1.04f);
    EXPECT_GE(plo, 0.95f - 1e-6f);
    EXPECT_LE(phi, 1.05f + 1e-6f);
    EXPECT_TRUE(bank->sounds[0].source->isPlaying());
    EXPECT_FALSE(bank->sounds[1].source->isPlaying());
    bank->StopPlaying("creak");
    EXPECT_FALSE(bank->sounds[0].source->isPlaying());
}

TEST_F(SoundBankTest, AnUnknownNameOnlyWarns) {
    AudioManager_Fuse* bank = makeBank();
    std::vector<std::string> lines;
    auto sink = log::addSink([&](LogLevel, const std::string& s) { lines.push_back(s); });
    // The name differs from the stored "creak" only in its capital, which shows that the lookup is
    // case-sensitive.
    bank->Play("Creak");
    bank->StopPlaying("door");
    // The sink writes into the local lines vector, so it is removed before that vector goes out of
    // scope.
    log::removeSink(sink);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Sound: Creak not found!");
    EXPECT_EQ(lines[1], "Sound: door not found!");
    EXPECT_FALSE(bank->sounds[0].source->isPlaying());
}

TEST_F(SoundBankTest, ASecondBankGivesWayAndTheFirstSurvivesLoads) {
    AudioManager_Fuse* first = makeBank("Bank");
    GameObject* secondObject = makeBank("Bank 2")->gameObject();
    // Weakly: the object is freed once destroyed.
    Ref<GameObject> second(secondObject, secondObject->lifetime().token());
    EXPECT_EQ(AudioManager_Fuse::instance, first);
    // The second bank's object is gone after this step, while the instance already pointed at the
    // first bank before it.
    world.step();
    EXPECT_FALSE(second);
    EXPECT_FALSE(first->gameObject()->destroyed());
    Destroy(first->gameObject());
    world.step();
    // Destroying the bank that holds the instance clears the pointer, so callers can find it null
    // and must check.
    EXPECT_EQ(AudioManager_Fuse::instance, nullptr);
}

// Plain pointers to objects that belong to the world passed to makeToggles; they must not be used
// after that world is gone.
struct Toggles {
    Toggle* on;
    Toggle* off;
    GameObject* labelOn;
    GameObject* labelOff;
    AudioSource* music;
    DualMusicToggleController* controller;
};

Toggles makeToggles(World& world) {
    Toggles t{};
    GameObject* root = world.object("Music toggles");
    // The root is inactive while the controller's fields are filled in, so the controller first
    // runs with both toggles, labels and the music source in place.
    root->setActive(false);
    t.on = world.object("On", root)->addComponent<Toggle>();
    t.off = world.object("Off", root)->addComponent<Toggle>();
    t.labelOn = world.object("Label on", root);
    t.labelOff = world.object("Label off", root);
    t.music = root->addComponent<AudioSource>();
    t.controller = root->addComponent<DualMusicToggleController>();
    t.controller->toggleOn = t.on;
    t.controller->toggleOff = t.off;
    t.controller->labelOn = t.labelOn;
    t.controller->labelOff = t.labelOff;
    t.controller->musicSource = t.music;
    root->setActive(true);
    world.step();
    return t;
}

TEST_F(SoundBankTest, MusicTogglesActAsARadioPairAndStoreTheSetting) {
    Toggles t = makeToggles(world);
    // Nothing stored: on.
    EXPECT_TRUE(t.on->isOn());
    EXPECT_FALSE(t.off->isOn());
    EXPECT_TRUE(t.labelOn->activeSelf());
    EXPECT_FALSE(t.labelOff->activeSelf());
    EXPECT_FALSE(t.music->mute);

    t.off->setIsOn(true);
    // The default passed is the opposite of the expected value, so a setting that was not stored
    // would fail the check. The read after switching on does the same with 0.
    EXPECT_EQ(settings.getInt("MusicOn", 1), 0);
    EXPECT_TRUE(t.music->mute);
    EXPECT_FALSE(t.on->isOn());
    EXPECT_FALSE(t.labelOn->activeSelf());
    EXPECT_TRUE(t.labelOff->activeSelf());
    // Off again by hand: still muted.
    t.off->setIsOn(false);
    EXPECT_TRUE(t.music->mute);
    EXPECT_EQ(settings.getInt("MusicOn", 1), 0);

    t.on->setIsOn(true);
    EXPECT_EQ(settings.getInt("MusicOn", 0), 1);
    EXPECT_FALSE(t.music->mute);
}

TEST_F(SoundBankTest, AStoredValueOtherThanOneIsOff) {
    for (int stored : {0, 2, -1}) {
        SCOPED_TRACE(stored);
        // The value is stored before the toggles are built, because the controller takes its
        // starting state from it when it comes to life.
        settings.setInt("MusicOn", stored);
        World w;
        Toggles t = makeToggles(w);
        // Only a stored 1 means on: 2 and -1 mute the music just as 0 does, though a test for
        // non-zero would take them as on.
        EXPECT_TRUE(t.music->mute);
        EXPECT_FALSE(t.on->isOn());
        EXPECT_TRUE(t.off->isOn());
        EXPECT_TRUE(t.labelOff->activeSelf());
    }
}

TEST_F(SoundBankTest, AudioVolumePinsTheVolumeAndHonoursAudioOff) {
    GameObject* o = world.object("Hum");
    o->setActive(false);
    auto* src = o->addComponent<AudioSource>();
    o->addComponent<AudioVolume>()->maxVolume = 0.4f;
    o->setActive(true);
    world.step();
    EXPECT_FLOAT_EQ(src->volume, 0.4f);
    src->volume = 1;
    // The volume is written again on each step, so the 1 set from outside lasts until the next one
    // and falls back to 0.4.
    world.step();
    EXPECT_FLOAT_EQ(src->volume, 0.4f);
    // The flag is read while the component runs, not just at its start, so one step after it
    // changes the volume is 0.
    Functions::audioOff = true;
    world.step();
    EXPECT_FLOAT_EQ(src->volume, 0);
}

} // namespace
} // namespace nh::test
