/*
 * Plays sounds by name, runs the music on/off switch and holds a few small sound behaviours.
 * AudioManager_Fuse gives each entry of its table an AudioSource in Awake, which Play and
 * StopPlaying then find by name. DualMusicToggleController keeps two opposite toggles, their
 * labels, the music's mute flag and a saved setting in step.
 */
#include "game/audio/sound_bank.h"

#include "core/log.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "engine/physics/collider.h"
#include "engine/ui/toggle.h"
#include "game/audio/sound_manager.h"
#include "game/player/functions.h"
#include "game/player/player_control.h"

using namespace nh;

void AudioManager_Fuse::Awake() {
    // A second manager destroys itself and returns before it adds any sources, so the first one
    // stays in charge across scene loads.
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    gameObject()->dontDestroyOnLoad();
    for (Sound& s : sounds) {
        auto* src = gameObject()->addComponent<AudioSource>();
        src->playOnAwake = false;
        src->clip = s.clip;
        src->loop = s.loop;
        src->outputAudioMixerGroup = mixerGroup;
        s.source = src;
    }
}

void AudioManager_Fuse::OnDestroy() {
    // The check matters when a duplicate is destroyed: it must not clear the pointer to the
    // surviving manager.
    if (instance == this) instance = nullptr;
}

Sound* AudioManager_Fuse::find(const std::string& sound) {
    for (Sound& s : sounds)
        if (s.name == sound) return &s;
    log::warning("Sound: " + sound + " not found!");
    return nullptr;
}

void AudioManager_Fuse::Play(std::string sound) {
    Sound* s = find(sound);
    if (!s || !s->source) return;
    // The variance is the full width of the spread: volume 0.8 with variance 0.2 is multiplied by
    // 0.9 to 1.1, giving 0.72 to 0.88. Pitch works the same way.
    s->source->volume = s->volume * (1 + Random::range(-s->volumeVariance / 2, s->volumeVariance / 2));
    s->source->pitch = s->pitch * (1 + Random::range(-s->pitchVariance / 2, s->pitchVariance / 2));
    s->source->Play();
}

void AudioManager_Fuse::StopPlaying(std::string sound) {
    Sound* s = find(sound);
    if (s && s->source) s->source->Stop();
}

void DualMusicToggleController::Start() {
    // With nothing saved, music counts as on.
    const bool on = Settings::current().getInt(MUSIC_PREF_KEY, 1) == 1;
    if (musicSource) musicSource->mute = !on;
    if (toggleOn) {
        toggleOn->onValueChanged.clear();
        toggleOn->setIsOnWithoutNotify(on);
    }
    if (toggleOff) {
        toggleOff->onValueChanged.clear();
        toggleOff->setIsOnWithoutNotify(!on);
    }
    show(on);
    // Handlers are added only after both toggles have their starting state, so setting that up
    // neither runs them nor writes the setting.
    if (toggleOn) toggleOn->onValueChanged.add([this](bool v) { OnMusicOnToggle(v); });
    if (toggleOff) toggleOff->onValueChanged.add([this](bool v) { OnMusicOffToggle(v); });
}

void DualMusicToggleController::show(bool on) {
    if (labelOn) labelOn->setActive(on);
    if (labelOff) labelOff->setActive(!on);
}

void DualMusicToggleController::OnMusicOnToggle(bool isOn) {
    // Switching one toggle on switches the other off, and this test makes the other's handler
    // ignore that change instead of answering it.
    if (!isOn) return;
    if (toggleOff) toggleOff->setIsOn(false);
    if (musicSource) musicSource->mute = false;
    Settings::current().setInt(MUSIC_PREF_KEY, 1);
    Settings::current().save();
    show(true);
}

void DualMusicToggleController::OnMusicOffToggle(bool isOn) {
    if (!isOn) return;
    if (toggleOn) toggleOn->setIsOn(false);
    if (musicSource) musicSource->mute = true;
    Settings::current().setInt(MUSIC_PREF_KEY, 0);
    Settings::current().save();
    show(false);
}

void Music::Start() {
    if (track.empty()) return;
    // The track count is the upper bound and k is used as an index, so the range must exclude that
    // bound.
    const int k = Random::range(0, int(track.size()));
    if (track[size_t(k)]) track[size_t(k)]->setActive(true);
}

void AudioVolume::Start() {
    source = getComponent<AudioSource>();
}

void AudioVolume::Update() {
    // Written each frame, so a change to audioOff takes effect at once and a volume set elsewhere
    // does not last.
    if (source) source->volume = Functions::audioOff ? 0.0f : maxVolume;
}

void Playsound::Clicky() {
    if (auto* s = getComponent<AudioSource>()) s->Play();
}

void PoolAmbiance::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->compareTag("Player") || !other.getComponent<PlayerControl>()) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySound(sm->poolAmbiance, false, 1);
    // Makes the trigger work once; it goes away even if there was no SoundManager to play the
    // sound.
    Destroy(gameObject());
}
