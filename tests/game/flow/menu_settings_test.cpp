// The menu's settings panel on the real menu scene: every control starts from what is stored and
// stores (and saves) what the player changes.
#include "game/flow/menu_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "content/registry.h"
#include "content/scene_loader.h"
#include "core/settings.h"
#include "engine/audio/audio_service.h"
#include "engine/ui/ui_commands.h"
#include "game/audio/sound_manager.h"
#include "game/flow/captions.h"
#include "support/world.h"

namespace {

using namespace nh;

// The slash at the end lets a control's name, or a longer path such as the music box row, be
// appended directly.
const std::string kBox = "/Canvas/SettingsPanel/Box/";

// Keeps one settings object through a whole test while the world can be rebuilt. What the controls
// show comes from that object, and what reached the disk is checked separately through a new
// reader.
class MenuSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::registerAllComponents();
        path =
            (std::filesystem::path(::testing::TempDir()) / ("nh_menu_settings_" + std::to_string(::getpid())))
                .string();
        // A file left behind by an earlier run with the same process id would otherwise count as
        // stored choices.
        std::filesystem::remove(path);
        settings = std::make_unique<Settings>(path);
        Settings::setCurrent(settings.get());
    }
    void TearDown() override {
        // Clears the pointer while the settings object still exists; the fixture's own members are
        // destroyed only after this.
        Settings::setCurrent(nullptr);
        std::filesystem::remove(path);
    }
    // Each call stands for a new start of the game: new world, new menu, same settings. It ends
    // with the settings panel open, so the controls can be clicked straight away.
    void openMenu() {
        world.reset(); // one runtime at a time
        world = std::make_unique<test::World>();
        world->runtime.addService(std::make_unique<AudioService>());
        // Loads the real menu for any index, so the paths used in these tests must match the
        // objects in that scene file.
        world->runtime.setSceneLoader([](Runtime& rt, int) {
            content::SceneLoader loader(rt, NH_SOURCE_DIR "/scenes/templates");
            content::LoadErrors errors;
            bool ok = loader.loadFile(NH_SOURCE_DIR "/scenes/menu.json", errors);
            EXPECT_TRUE(ok) << errors.text();
            return ok;
        });
        ASSERT_TRUE(world->runtime.loadSceneNow(1));
        world->step();
        std::string error;
        ASSERT_TRUE(ui::click(world->runtime.findByPath("/Canvas/StartPanel/SettingsButton"), error))
            << error;
    }
    Toggle* toggle(const std::string& name) {
        return world->runtime.findByPath(kBox + name)->getComponent<Toggle>();
    }
    // Goes through a UI click and not through the toggle's value, so the handlers wired in the
    // scene run as they do for a player.
    void flip(const std::string& name) {
        std::string error;
        ASSERT_TRUE(ui::click(world->runtime.findByPath(kBox + name), error)) << error;
    }
    // What a later start of the game reads.
    Settings stored() {
        // Reads the file into a separate object each time. A handler that changed the value in
        // memory but forgot to save would pass through the shared settings and be caught here.
        Settings s(path);
        EXPECT_TRUE(s.load());
        return s;
    }

    std::string path;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<test::World> world;
};

// With no keys stored, each control falls back to its default. The frame cap toggle is the one
// that starts off, since off means 60 and on means 30.
TEST_F(MenuSettingsTest, WithNothingStoredEverythingIsOnAtSixtyFrames) {
    openMenu();
    EXPECT_TRUE(world->runtime.findByPath("/Canvas/SettingsPanel")->activeSelf());
    EXPECT_TRUE(toggle("MusicToggle")->isOn());
    EXPECT_TRUE(toggle("SoundToggle")->isOn());
    EXPECT_TRUE(toggle("CaptionsToggle")->isOn());
    EXPECT_FALSE(toggle("FrameCapToggle")->isOn());
    EXPECT_TRUE(toggle("GrainToggle")->isOn());
    EXPECT_FLOAT_EQ(world->runtime.findByPath(kBox + "SensitivitySlider")->getComponent<Slider>()->value(),
                    0.5f);
}

TEST_F(MenuSettingsTest, EachChangeIsStoredAndSaved) {
    openMenu();
    AudioSource* music = world->runtime.findByPath("/MenuManager")->getComponent<AudioSource>();
    struct Case {
        const char* control;
        const char* key;
        int value;
    };
    // Each control is clicked once from its default, and the stored number does not always follow
    // the toggle: switching the sound off stores a mute value of 1, and switching the frame cap on
    // stores 30.
    const std::vector<Case> cases = {
        {"MusicToggle", "MusicPreference", 0}, {"SoundToggle", "MutePreference", 1},
        {"CaptionsToggle", "Captions", 0},     {"FrameCapToggle", "FrameCap", 30},
        {"GrainToggle", "GrainOn", 0},
    };
    for (const auto& c : cases) {
        flip(c.control);
        // The fallback of -1 is not a value any case expects, so a missing key cannot be mistaken
        // for a stored 0.
        EXPECT_EQ(stored().getInt(c.key, -1), c.value) << c.control;
    }
    // No frame is stepped after the clicks, so the changes have to reach the music, the rain, the
    // sound manager and the captions within the handlers themselves.
    EXPECT_TRUE(music->mute) << "the menu's music is silenced";
    EXPECT_TRUE(world->runtime.findByPath("/Rain")->getComponent<AudioSource>()->mute) << "and the rain";
    EXPECT_TRUE(SoundManager::Instance()->IsMuted());
    EXPECT_FALSE(Captions::Enabled());
    std::string error;
    ASSERT_TRUE(ui::slide(world->runtime.findByPath(kBox + "SensitivitySlider"), 0.8f, error)) << error;
    EXPECT_FLOAT_EQ(stored().getFloat("Sensitivity", -1), 0.8f);

    // The next start shows what was chosen; turning the music back on unmutes it.
    openMenu();
    EXPECT_FALSE(toggle("MusicToggle")->isOn());
    EXPECT_FALSE(toggle("SoundToggle")->isOn());
    EXPECT_FALSE(toggle("CaptionsToggle")->isOn());
    EXPECT_TRUE(toggle("FrameCapToggle")->isOn());
    EXPECT_FALSE(toggle("GrainToggle")->isOn());
    EXPECT_FLOAT_EQ(world->runtime.findByPath(kBox + "SensitivitySlider")->getComponent<Slider>()->value(),
                    0.8f);
    // Fetched again because the earlier pointer belonged to the world that the second start
    // destroyed.
    music = world->runtime.findByPath("/MenuManager")->getComponent<AudioSource>();
    EXPECT_TRUE(music->mute);
    flip("MusicToggle");
    flip("FrameCapToggle");
    flip("GrainToggle");
    EXPECT_FALSE(music->mute);
    EXPECT_EQ(stored().getInt("MusicPreference", -1), 1);
    // Switching the cap off stores 60 rather than removing the key.
    EXPECT_EQ(stored().getInt("FrameCap", -1), 60);
    EXPECT_EQ(stored().getInt("GrainOn", -1), 1);
}

// The music box's pair of toggles: radio buttons over their own stored "MusicOn", apart from the
// menu's music.
TEST_F(MenuSettingsTest, TheMusicBoxPairActsAsRadioButtonsAndRemembers) {
    openMenu();
    const std::string row = "LullabyToggles/";
    AudioSource* box = world->runtime.findByPath("/Corner/DollMusicBox")->getComponent<AudioSource>();
    ASSERT_TRUE(box);
    // Reads the label's own active flag, which tells the two labels apart whether or not the
    // panels around them are shown.
    auto shown = [&](const char* label) {
        return world->runtime.findByPath(kBox + row + label)->activeSelf();
    };
    // Nothing stored: it plays.
    EXPECT_TRUE(toggle(row + "On")->isOn());
    EXPECT_FALSE(toggle(row + "Off")->isOn());
    EXPECT_FALSE(box->mute);
    EXPECT_TRUE(shown("Playing"));
    EXPECT_FALSE(shown("Silent"));

    // Each step: the toggle clicked, then what the pair, the source, the labels and the store show.
    struct Step {
        const char* click;
        bool on, off, muted;
        int stored; // -1: nothing stored yet
    };
    // Only switching a toggle on has an effect: it puts the other one out, sets the mute and
    // stores the choice. Switching a lit one off by hand leaves both dark and the rest as it was,
    // so after the second Off click the box is still muted with 0 stored.
    const Step steps[] = {
        {"On", false, false, false, -1}, // switching the lit one off by hand changes nothing else
        {"Off", false, true, true, 0},   {"Off", false, false, true, 0},
        {"On", true, false, false, 1},   {"Off", false, true, true, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        flip(row + s.click);
        EXPECT_EQ(toggle(row + "On")->isOn(), s.on);
        EXPECT_EQ(toggle(row + "Off")->isOn(), s.off);
        EXPECT_EQ(box->mute, s.muted);
        // While nothing is stored there is no value to compare, so the first step checks only the
        // toggles and the source.
        if (s.stored >= 0) {
            EXPECT_EQ(stored().getInt("MusicOn", -1), s.stored);
            EXPECT_EQ(shown("Playing"), s.stored == 1);
            EXPECT_EQ(shown("Silent"), s.stored == 0);
        }
    }
    // The two settings have separate keys, so muting the music box must neither write the menu's
    // key nor silence its music.
    EXPECT_EQ(stored().getInt("MusicPreference", -1), -1) << "the menu's own music setting is untouched";
    EXPECT_FALSE(world->runtime.findByPath("/MenuManager")->getComponent<AudioSource>()->mute);

    // The next start reads it back.
    openMenu();
    box = world->runtime.findByPath("/Corner/DollMusicBox")->getComponent<AudioSource>();
    // The last step stored 0, so the rebuilt menu must mute the new source at its start, light Off
    // and show the matching label without any click.
    EXPECT_TRUE(box->mute);
    EXPECT_FALSE(toggle(row + "On")->isOn());
    EXPECT_TRUE(toggle(row + "Off")->isOn());
    EXPECT_TRUE(shown("Silent"));
    EXPECT_FALSE(shown("Playing"));
}

} // namespace
