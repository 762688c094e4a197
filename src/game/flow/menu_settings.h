#pragma once
// The menu's settings panel: look sensitivity, music, sound, captions and the frame cap, each
// read from the stored settings when the menu starts and stored (and saved) when changed.
#include <vector>

#include "core/describe.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

class MenuSettings : public nh::Behaviour {
    NH_COMPONENT(MenuSettings);

public:
    // The look sensitivity the player reads when the game starts, 0 to 1.
    static constexpr const char* SENSITIVITY_KEY = "Sensitivity";
    // 30 or 60 frames a second at most; the window follows a change at once.
    static constexpr const char* FRAME_CAP_KEY = "FrameCap";

    nh::Ref<nh::GameObject> panel;
    nh::Ref<nh::Slider> sensitivitySlider;
    nh::Ref<nh::Toggle> musicToggle;
    nh::Ref<nh::Toggle> soundToggle;
    nh::Ref<nh::Toggle> captionsToggle;
    // On: 30 frames a second, to spare the battery.
    nh::Ref<nh::Toggle> frameCapToggle;
    // Music sources of this scene, silenced while the music is off.
    std::vector<nh::Ref<nh::AudioSource>> musicSources;
    // Other sources of this scene (the rain), silenced with the sound manager's while sound is off.
    std::vector<nh::Ref<nh::AudioSource>> soundSources;

    void Start() override;
    void showSettings();
    void hideSettings();

    void OnSensitivity(float value);
    void OnMusic(bool on);
    void OnSound(bool on);
    void OnCaptions(bool on);
    void OnFrameCap(bool capped);

private:
    void applyMusic(bool on);
    void applySound(bool on);

public:
    static void Describe(nh::ComponentInfo<MenuSettings>& c) {
        c.NH_FIELD(panel)
            .NH_FIELD(sensitivitySlider)
            .NH_FIELD(musicToggle)
            .NH_FIELD(soundToggle)
            .NH_FIELD(captionsToggle)
            .NH_FIELD(frameCapToggle)
            .NH_FIELD(musicSources)
            .NH_FIELD(soundSources)
            .NH_MESSAGE(showSettings)
            .NH_MESSAGE(hideSettings);
    }
};
