#include "game/audio/sound_manager.h"

#include "core/game_object.h"
#include "core/runtime.h"
#include "core/settings.h"

using namespace nh;

namespace {
bool isLive(const SoundManager* m) {
    return m && !m->destroyed() && !m->gameObject()->destroyed();
}
} // namespace

SoundManager::~SoundManager() {
    if (instance_.raw() == this) instance_.reset();
}

SoundManager* SoundManager::Instance() {
    return instance_.get();
}

nh::AudioSource* SoundManager::AudioSource() {
    if (!audioSource) audioSource = getComponent<nh::AudioSource>();
    return audioSource.get();
}

void SoundManager::Awake() {
    if (isLive(Instance()) && Instance() != this) {
        // Deactivated now so none of its callbacks run before the end-of-frame destruction.
        removed_ = true;
        gameObject()->setActive(false);
        Destroy(gameObject());
        return;
    }
    instance_ = Ref<SoundManager>(this);
    gameObject()->dontDestroyOnLoad();
}

void SoundManager::Start() {
    if (removed_) return;
    SetMute(IsMuted());
}

void SoundManager::OnDestroy() {
    if (instance_.raw() == this) instance_.reset();
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    if (removed_) return;
    startCoroutine(CRPlaySound(sound, autoScaleVolume, maxVolumeScale));
}

Routine SoundManager::CRPlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    if (removed_ || sound.simultaneousPlayCount >= maxSimultaneousSounds) co_return;
    ++sound.simultaneousPlayCount;
    float volumeScale = maxVolumeScale;
    if (autoScaleVolume && sound.simultaneousPlayCount > 0) volumeScale /= float(sound.simultaneousPlayCount);
    if (nh::AudioSource* source = AudioSource()) source->PlayOneShot(sound.clip, volumeScale);
    // A copy stops counting before it ends, so a quick repeat is not cut or quietened.
    co_await seconds(0.7 * (sound.clip ? sound.clip->lengthSeconds() : 0.0));
    --sound.simultaneousPlayCount;
}

void SoundManager::PlayMusic(Sound& music, bool loop) {
    if (removed_ || IsMusicOff()) return;
    nh::AudioSource* source = AudioSource();
    if (!source) return;
    source->clip = music.clip;
    source->loop = loop;
    source->Play();
    musicState = PlayingState::Playing;
}

void SoundManager::PauseMusic() {
    if (removed_ || musicState != PlayingState::Playing) return;
    if (nh::AudioSource* source = AudioSource()) source->Pause();
    musicState = PlayingState::Paused;
}

void SoundManager::ResumeMusic() {
    if (removed_ || musicState != PlayingState::Paused) return;
    if (nh::AudioSource* source = AudioSource()) source->UnPause();
    musicState = PlayingState::Playing;
}

void SoundManager::StopMusic() {
    if (removed_) return;
    if (nh::AudioSource* source = AudioSource()) source->Stop();
    musicState = PlayingState::Stopped;
}

bool SoundManager::IsMuted() const {
    return Settings::current().getInt(MUTE_PREF_KEY, UN_MUTED) == MUTED;
}

bool SoundManager::IsMusicOff() const {
    return Settings::current().getInt(MUSIC_PREF_KEY, MUSIC_ON) == MUSIC_OFF;
}

void SoundManager::ToggleMute() {
    if (removed_) return;
    const bool muted = !IsMuted();
    Settings::current().setInt(MUTE_PREF_KEY, muted ? MUTED : UN_MUTED);
    SetMute(muted);
}

void SoundManager::ToggleMusic() {
    if (removed_) return;
    if (IsMusicOff()) {
        Settings::current().setInt(MUSIC_PREF_KEY, MUSIC_ON);
        if (musicState == PlayingState::Paused) ResumeMusic();
    } else {
        Settings::current().setInt(MUSIC_PREF_KEY, MUSIC_OFF);
        if (musicState == PlayingState::Playing) PauseMusic();
    }
}

void SoundManager::SetMute(bool isMuted) {
    if (removed_) return;
    if (nh::AudioSource* source = AudioSource()) source->mute = isMuted;
}

void SoundManager::Describe(ComponentInfo<SoundManager>& c) {
    c.field("maxSimultaneousSounds", &SoundManager::maxSimultaneousSounds)
        .field("background", &SoundManager::background)
        .field("button", &SoundManager::button)
        .field("chase", &SoundManager::chase)
        .field("error", &SoundManager::error)
        .field("explosion", &SoundManager::explosion)
        .field("preDeath", &SoundManager::preDeath)
        .field("hit", &SoundManager::hit)
        .field("startBell", &SoundManager::startBell)
        .field("objectiveDone", &SoundManager::objectiveDone)
        .field("oilDrip", &SoundManager::oilDrip)
        .field("dial911", &SoundManager::dial911)
        .field("policeSiren", &SoundManager::policeSiren)
        .field("gogo", &SoundManager::gogo)
        .field("carNotStart", &SoundManager::carNotStart)
        .field("evilLaugh", &SoundManager::evilLaugh)
        .field("evilLaughFemale", &SoundManager::evilLaughFemale)
        .field("shhhhh", &SoundManager::shhhhh)
        .field("donotstop", &SoundManager::donotstop)
        .field("poolAmbiance", &SoundManager::poolAmbiance)
        .field("audioSource", &SoundManager::audioSource)
        .field("musicState", &SoundManager::musicState)
        .message("PauseMusic", &SoundManager::PauseMusic)
        .message("ResumeMusic", &SoundManager::ResumeMusic)
        .message("StopMusic", &SoundManager::StopMusic)
        .message("ToggleMute", &SoundManager::ToggleMute)
        .message("ToggleMusic", &SoundManager::ToggleMusic)
        .message("SetMute", &SoundManager::SetMute);
}
