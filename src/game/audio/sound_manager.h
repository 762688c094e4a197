#pragma once
// The game-wide player of named sound effects and one music track, on its own audio source. The
// first manager becomes the single instance and survives scene loads; later copies remove themselves.
#include <memory>

#include "core/describe.h"
#include "core/ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

class SoundManager : public nh::Behaviour {
    NH_COMPONENT(SoundManager);

public:
    // One named sound, and how many copies of it count as playing now.
    struct Sound {
        NH_RECORD(Sound);

        std::shared_ptr<nh::AudioClip> clip;
        int simultaneousPlayCount = 0;

        static void Describe(nh::RecordInfo<Sound>& r) { r.NH_FIELD(clip).NH_FIELD(simultaneousPlayCount); }
    };

    NH_ENUM(PlayingState, Playing, Paused, Stopped);

    static constexpr const char* MUTE_PREF_KEY = "MutePreference";
    static constexpr int MUTED = 1;
    static constexpr int UN_MUTED = 0;
    static constexpr const char* MUSIC_PREF_KEY = "MusicPreference";
    static constexpr int MUSIC_OFF = 0;
    static constexpr int MUSIC_ON = 1;

    int maxSimultaneousSounds = 7;
    Sound background, button, chase, error, explosion, preDeath, hit, startBell, objectiveDone, oilDrip,
        dial911, policeSiren, gogo, carNotStart, evilLaugh, evilLaughFemale, shhhhh, donotstop, poolAmbiance;
    nh::Ref<nh::AudioSource> audioSource;
    PlayingState musicState = PlayingState::Stopped;

    ~SoundManager() override;

    // The live manager, or null before the first one woke.
    static SoundManager* Instance();
    // The audio source on the manager's own object, looked up on first use.
    nh::AudioSource* AudioSource();

    // Plays `sound` once; it has started (or been dropped) when this returns.
    void PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale);
    nh::Routine CRPlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale);

    void PlayMusic(Sound& music, bool loop);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();

    bool IsMuted() const;
    bool IsMusicOff() const;
    void ToggleMute();
    void ToggleMusic();
    // Mutes the source without storing anything.
    void SetMute(bool isMuted);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool removed_ = false; // a later copy that took itself out in Awake

    static inline nh::Ref<SoundManager> instance_;

public:
    static void Describe(nh::ComponentInfo<SoundManager>& c);
};
