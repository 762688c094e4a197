/*
 * Connects the slider and toggles of the settings panel to the stored settings. Start puts the
 * stored values into the controls, subscribes the handlers and mutes the listed sources to match;
 * after that each handler stores its new value and saves, and those for music and sound also
 * update the sources at once. SoundManager holds the music and sound state too, so their handlers
 * keep it in step when there is one.
 */
#include "game/flow/menu_settings.h"

#include "core/settings.h"
#include "game/audio/sound_manager.h"
#include "game/flow/captions.h"

using namespace nh;

namespace {

void buttonSound() {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(s->button, true, 0.9f);
}

// Nothing stored means on, and so does any stored value other than MUSIC_OFF.
bool musicOn() {
    return Settings::current().getInt(SoundManager::MUSIC_PREF_KEY, SoundManager::MUSIC_ON) !=
           SoundManager::MUSIC_OFF;
}

bool soundOn() {
    return Settings::current().getInt(SoundManager::MUTE_PREF_KEY, SoundManager::UN_MUTED) !=
           SoundManager::MUTED;
}

} // namespace

void MenuSettings::Start() {
    Settings& s = Settings::current();
    Ref<MenuSettings> self(this);
    if (sensitivitySlider) {
        sensitivitySlider->setValueWithoutNotify(s.getFloat(SENSITIVITY_KEY, 0.5f));
        sensitivitySlider->onValueChanged.add([self](float v) {
            if (self) self->OnSensitivity(v);
        });
    }
    auto bind = [&](Ref<Toggle>& toggle, bool on, void (MenuSettings::*handler)(bool)) {
        if (!toggle) return;
        // Shown without a change event, since the player has not changed anything yet.
        toggle->setIsOnWithoutNotify(on);
        // Copies the handle and the handler, because the variables of bind end with Start while
        // the toggle keeps the listener.
        toggle->onValueChanged.add([self, handler](bool v) {
            if (self) (self.get()->*handler)(v);
        });
    };
    bind(musicToggle, musicOn(), &MenuSettings::OnMusic);
    bind(soundToggle, soundOn(), &MenuSettings::OnSound);
    bind(captionsToggle, Captions::Enabled(), &MenuSettings::OnCaptions);
    // The box is ticked only for a stored 30; nothing stored reads as 60 and leaves it clear.
    bind(frameCapToggle, s.getInt(FRAME_CAP_KEY, 60) == 30, &MenuSettings::OnFrameCap);
    // Applied directly because the silent updates above run no handler, and the sources must match
    // even when a toggle is missing.
    applyMusic(musicOn());
    applySound(soundOn());
}

void MenuSettings::showSettings() {
    buttonSound();
    if (panel) panel->setActive(true);
}

void MenuSettings::hideSettings() {
    buttonSound();
    if (panel) panel->setActive(false);
}

void MenuSettings::OnSensitivity(float value) {
    Settings::current().setFloat(SENSITIVITY_KEY, value);
    Settings::current().save();
}

// IsMusicOff() == on means the manager disagrees with the choice: with on true and its music off,
// one toggle brings it into line. When they already agree a toggle would reverse the choice, so
// the setting is written directly.
void MenuSettings::OnMusic(bool on) {
    Settings& s = Settings::current();
    SoundManager* manager = SoundManager::Instance();
    // Through the manager when there is one, so music it plays pauses or resumes with the choice.
    if (manager && manager->IsMusicOff() == on)
        manager->ToggleMusic();
    else
        s.setInt(SoundManager::MUSIC_PREF_KEY, on ? SoundManager::MUSIC_ON : SoundManager::MUSIC_OFF);
    s.save();
    applyMusic(on);
}

void MenuSettings::OnSound(bool on) {
    Settings& s = Settings::current();
    SoundManager* manager = SoundManager::Instance();
    if (manager && manager->IsMuted() == on)
        manager->ToggleMute();
    else
        s.setInt(SoundManager::MUTE_PREF_KEY, on ? SoundManager::UN_MUTED : SoundManager::MUTED);
    s.save();
    applySound(on);
    buttonSound();
}

void MenuSettings::OnCaptions(bool on) {
    Captions::SetEnabled(on);
    Settings::current().save();
    buttonSound();
}

void MenuSettings::OnFrameCap(bool capped) {
    // Start reads the same two numbers back, 30 as ticked and 60 as clear, so both places must
    // change together.
    Settings::current().setInt(FRAME_CAP_KEY, capped ? 30 : 60);
    Settings::current().save();
    buttonSound();
}

void MenuSettings::applyMusic(bool on) {
    // Mute is the reverse of the choice. The sources are only muted or unmuted; nothing here stops
    // or restarts a clip.
    for (auto& source : musicSources)
        if (source) source->mute = !on;
}

void MenuSettings::applySound(bool on) {
    for (auto& source : soundSources)
        if (source) source->mute = !on;
}
