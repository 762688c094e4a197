/*
 * Plays effects and music through one shared audio source, so muting that source silences both. An
 * effect runs as a coroutine that counts overlapping copies in its Sound, while music occupies the
 * source's clip and is followed by musicState. The mute and music choices live in Settings and are
 * read afresh on each query. Awake decides which manager is the instance; a later copy sets
 * removed_, and its playing and toggling methods then return at once.
 */
#include "game/audio/sound_manager.h"

#include "core/game_object.h"
#include "core/runtime.h"
#include "core/settings.h"

using namespace nh;

namespace {
// A manager that is itself destroyed, or whose object is, does not count, so the next one to wake
// can take its place.
bool isLive(const SoundManager* m) {
    return m && !m->destroyed() && !m->gameObject()->destroyed();
}
} // namespace

// Clears the shared reference only when it names this object; a surplus copy going away must not
// unseat the real instance.
SoundManager::~SoundManager() {
    if (instance_.raw() == this) instance_.reset();
}

SoundManager* SoundManager::Instance() {
    return instance_.get();
}

nh::AudioSource* SoundManager::AudioSource() {
    // A source already set in audioSource is used as it is. While none is found, each call looks
    // again.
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
    // The stored mute choice is not on the source yet when the scene starts, so it is applied
    // here.
    SetMute(IsMuted());
}

void SoundManager::OnDestroy() {
    if (instance_.raw() == this) instance_.reset();
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    if (removed_) return;
    startCoroutine(CRPlaySound(sound, autoScaleVolume, maxVolumeScale));
}

// Holds the Sound by reference across the wait, so that the count it lowers is the one it raised;
// the Sound must outlive that wait.
Routine SoundManager::CRPlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    // At the limit a request is dropped, not queued: with the default of 7, an eighth overlapping
    // copy is not played.
    if (removed_ || sound.simultaneousPlayCount >= maxSimultaneousSounds) co_return;
    ++sound.simultaneousPlayCount;
    float volumeScale = maxVolumeScale;
    // The count already includes this copy. With a maxVolumeScale of 0.9, the first plays at 0.9,
    // the second at 0.45 and the third at 0.3.
    if (autoScaleVolume && sound.simultaneousPlayCount > 0) volumeScale /= float(sound.simultaneousPlayCount);
    if (nh::AudioSource* source = AudioSource()) source->PlayOneShot(sound.clip, volumeScale);
    // A copy stops counting before it ends, so a quick repeat is not cut or quietened.
    co_await seconds(0.7 * (sound.clip ? sound.clip->lengthSeconds() : 0.0));
    // A 2 s clip leaves the count after 1.4 s. Without a clip the wait is 0 s, and the count still
    // comes back down.
    --sound.simultaneousPlayCount;
}

void SoundManager::PlayMusic(Sound& music, bool loop) {
    // With music off the request is forgotten rather than kept for later, so switching music on
    // does not start this track.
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
    // Only a paused track resumes; after StopMusic it takes a new PlayMusic to hear music again.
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
    // With nothing stored the default is un-muted, and a stored value other than MUTED reads as
    // un-muted too.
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
        // A stopped track stays stopped: the toggle only moves music between playing and paused.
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
    c.NH_FIELD(maxSimultaneousSounds)
        .NH_FIELD(background)
        .NH_FIELD(button)
        .NH_FIELD(chase)
        .NH_FIELD(error)
        .NH_FIELD(explosion)
        .NH_FIELD(preDeath)
        .NH_FIELD(hit)
        .NH_FIELD(startBell)
        .NH_FIELD(objectiveDone)
        .NH_FIELD(oilDrip)
        .NH_FIELD(dial911)
        .NH_FIELD(policeSiren)
        .NH_FIELD(gogo)
        .NH_FIELD(carNotStart)
        .NH_FIELD(evilLaugh)
        .NH_FIELD(evilLaughFemale)
        .NH_FIELD(shhhhh)
        .NH_FIELD(donotstop)
        .NH_FIELD(poolAmbiance)
        .NH_FIELD(audioSource)
        .NH_FIELD(musicState)
        .NH_MESSAGE(PauseMusic)
        .NH_MESSAGE(ResumeMusic)
        .NH_MESSAGE(StopMusic)
        .NH_MESSAGE(ToggleMute)
        .NH_MESSAGE(ToggleMusic)
        .NH_MESSAGE(SetMute);
}
